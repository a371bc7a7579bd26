#pragma once
// Registration of the in-game presentation types (UI manager, windows, effects, sound).

namespace engine {
class TypeRegistry;
}

/// Registers the presentation components under their class names.
void RegisterPresentationTypes(engine::TypeRegistry& registry);
