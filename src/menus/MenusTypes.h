#pragma once
// Registration of the menu framework's types (namespace LevelManagement and its Missions).

namespace engine {
class TypeRegistry;
}

/// Registers the menu components and the mission list data type under their scene names.
void RegisterMenusTypes(engine::TypeRegistry& registry);
