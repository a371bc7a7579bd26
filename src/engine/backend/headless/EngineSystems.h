#pragma once
// What every world gets at construction, headless or not: the event system (input routing), the
// physics step, the particle system type, and the loaders of sprites, materials, fonts and audio
// clips (reading assets/sprites/ and assets/sounds/ on first use). The SDL backend adds drawing
// and sound output on top.

#include <string>

namespace engine {

class World;

/// Installs the engine's systems and asset loaders into a new world (World's constructor calls it).
void InstallEngineSystems(World& world);
/// The assets folder the loaders read by default: assets/ of the source tree.
std::string DefaultAssetsFolder();
/// Points a world's sprite, material, font and clip loaders at another assets folder.
void UseAssetsFolder(World& world, const std::string& folder);

}  // namespace engine
