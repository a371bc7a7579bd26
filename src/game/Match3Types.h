#pragma once
// Registration of every game type (components and data assets) into a world's type registry.
// Each subsystem folder registers its own types; this calls them all.

namespace engine {
class TypeRegistry;
}

/// Registers the game's component and data types of every subsystem.
void RegisterMatch3Types(engine::TypeRegistry& registry);
