#pragma once
// TypeRegistry: the component and data types that scene files may name, registered explicitly
// module by module (RegisterEngineTypes, RegisterBoardTypes, ...), never by static initialisers.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace engine {

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    bool abstract = false;
    bool wantsUpdate = false;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<void(SceneObject&)> addRequired;
    std::function<bool(const Component*)> isInstance;
    // Scene-control methods, gathered from the first instance asked about.
    mutable bool methodsBuilt = false;
    mutable std::vector<MethodInfo> methods;
    /// sizeof the type; with `layout`, made on the first copy of the type (CopyFields): its
    /// reflected fields as places from the component (0: not made yet, 1: made, -1: the type
    /// lists fields outside itself or differently per instance and is reflected for each copy).
    size_t size = 0;
    mutable int layoutState = 0;
    mutable std::vector<FieldSlot> layout;
};

/// A data type loaded from a data asset file (for example a mission list).
struct DataTypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::shared_ptr<Asset>(const Json& fields, LoadContext& ctx)> load;
};

class TypeRegistry {
  public:
    template <typename T>
    TypeInfo& Add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        info->abstract = std::is_abstract_v<T>;
        info->size = sizeof(T);
        info->wantsUpdate = detail::OverridesUpdate<T>();
        if constexpr (!std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        info->addRequired = [](SceneObject& o) {
            if constexpr (requires { typename T::Requires; }) T::Requires::AddTo(o);
        };
        info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        TypeInfo& ref = *info;
        byType_[info->type] = info.get();
        byName_[name] = info.get();
        types_.push_back(std::move(info));
        return ref;
    }

    /// Registers a data asset type: a record (with Reflect) that derives from Asset.
    template <typename T>
    void AddData(const std::string& name) {
        static_assert(std::is_base_of_v<Asset, T>);
        auto info = std::make_unique<DataTypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        info->load = [](const Json& fields, LoadContext& ctx) -> std::shared_ptr<Asset> {
            auto data = std::make_shared<T>();
            std::vector<FieldInfo> list;
            Reflector r(&list, nullptr);
            data->Reflect(r);
            detail::LoadRecordFields(list, fields, ctx);
            return data;
        };
        dataByType_[info->type] = info.get();
        dataByName_[name] = info.get();
        dataTypes_.push_back(std::move(info));
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Get() const {
        return Find(std::type_index(typeid(T)));
    }
    const DataTypeInfo* FindData(const std::string& name) const;
    const DataTypeInfo* FindData(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types_; }

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::vector<std::unique_ptr<DataTypeInfo>> dataTypes_;
    std::unordered_map<std::type_index, DataTypeInfo*> dataByType_;
    std::unordered_map<std::string, DataTypeInfo*> dataByName_;
};

}  // namespace engine
