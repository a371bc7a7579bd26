/*
 * Looks up registered component and data types by name or by C++ type, with null as the answer for
 * one that was never registered.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/World.h"

namespace engine {

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    // Add overwrites the map entry, so of two types registered under one name the later one is
    // found.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const DataTypeInfo* TypeRegistry::FindData(const std::string& name) const {
    auto it = dataByName_.find(name);
    return it == dataByName_.end() ? nullptr : it->second;
}

const DataTypeInfo* TypeRegistry::FindData(std::type_index type) const {
    auto it = dataByType_.find(type);
    return it == dataByType_.end() ? nullptr : it->second;
}

namespace detail {
const TypeInfo* LookupType(World& world, const std::type_info& type) {
    return world.Types().Find(std::type_index(type));
}
}  // namespace detail

}  // namespace engine
