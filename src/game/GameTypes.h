#pragma once
// Registration of the level-play types (game manager, goals, score, timer, boosters).

namespace engine {
class TypeRegistry;
}

/// Registers the level-play components and enumerations under their class names.
void RegisterGameTypes(engine::TypeRegistry& registry);
