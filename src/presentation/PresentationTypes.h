#pragma once
// Registration of the in-game presentation types (UI manager, windows, effects, sound).

#include "engine/reflect/TypeRegistry.h"

/// Registers the presentation components under their class names.
void RegisterPresentationTypes(engine::TypeRegistry& registry);
