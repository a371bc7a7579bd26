/*
 * Equips a world with its event and physics systems, the particle type and its asset loaders.
 * InstallEngineSystems finishes through UseAssetsFolder, which can also be called by itself to
 * change folders.
 */
#include "engine/backend/headless/EngineSystems.h"

#include "engine/audio/SoundArt.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteArt.h"
#include "engine/ui/EventSystem.h"

#ifndef M3_SOURCE_DIR
// Without a definition from the build, the default assets folder is relative to the working
// directory.
#define M3_SOURCE_DIR "."
#endif

namespace engine {

std::string DefaultAssetsFolder() {
    return std::string(M3_SOURCE_DIR) + "/assets";
}

void UseAssetsFolder(World& world, const std::string& folder) {
    world.GetAssets().Clear();
    RegisterRenderAssets(world.GetAssets(), folder + "/sprites");
    RegisterAudioAssets(world.GetAssets(), folder + "/sounds");
}

void InstallEngineSystems(World& world) {
    world.AddSystem(std::make_unique<EventSystem>());
    world.AddSystem(std::make_unique<PhysicsSystem>());
    world.Types().Add<ParticleSystem>("ParticleSystem");
    UseAssetsFolder(world, DefaultAssetsFolder());
}

}  // namespace engine
