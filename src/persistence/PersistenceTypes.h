#pragma once
// Registration of the persistence types (the save file's component and the level progression).

#include "engine/reflect/TypeRegistry.h"

/// Registers the component types of src/persistence under their scene names.
void RegisterPersistenceTypes(engine::TypeRegistry& registry);
