#pragma once
// Registration of the persistence types (the save file's component and the level progression).

namespace engine {
class TypeRegistry;
}

/// Registers the component types of src/persistence under their scene names.
void RegisterPersistenceTypes(engine::TypeRegistry& registry);
