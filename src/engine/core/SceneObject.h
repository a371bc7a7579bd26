#pragma once
// SceneObject: a named, tagged node of a scene with a transform, children and components.
// Owned by the World; destroyed through Destroy(), never by hand.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

namespace detail {
/// A dense number for each type that lookups ask for, the same in every world of the process.
size_t NewLookupSlot();
template <typename T>
size_t LookupSlot() {
    static const size_t slot = NewLookupSlot();
    return slot;
}
/// What a world knows of whether components of a C++ type (Component::Kind) are of a type that
/// lookups ask for (by its LookupSlot): 1 yes, -1 no, 0 not asked yet.
struct KindAnswers {
    std::vector<std::vector<int8_t>> bySlot;
    int8_t Known(size_t slot, uint32_t kind) const {
        return slot < bySlot.size() && kind < bySlot[slot].size() ? bySlot[slot][kind] : 0;
    }
    /// Notes the answer found; returns it as Known will.
    int8_t Learn(size_t slot, uint32_t kind, bool isA);
};
/// The component seen as a T, or nullptr. The C++ type is asked (dynamic_cast) once per kind of
/// component and type asked for in a world; after that it is one table read.
template <typename T>
T* ComponentAs(KindAnswers& answers, Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        const uint32_t kind = c->Kind();
        if (kind == UINT32_MAX) return dynamic_cast<T*>(c);
        const size_t slot = LookupSlot<std::remove_cv_t<T>>();
        int8_t known = answers.Known(slot, kind);
        if (known == 0) known = answers.Learn(slot, kind, dynamic_cast<T*>(c) != nullptr);
        if (known < 0) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

class SceneObject {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; its components get OnCreate/OnEnable or OnDisable.
    void SetActive(bool active);

    // Transform (no rotation; positions in world units, scale multiplies down the hierarchy).
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 WorldScale() const;

    SceneObject* Parent() const { return parent_; }
    /// Moves the object under `parent` (or to the root). With keepWorldPosition the object stays
    /// where it is on screen; otherwise its local position is kept.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// The direct child with this name, or nullptr.
    SceneObject* FindChild(const std::string& name) const;
    /// Whether `ancestor` is this object or above it.
    bool IsDescendantOf(const SceneObject* ancestor) const;
    SceneObject* Root();

    // Components. ------------------------------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    /// Adds a component made elsewhere (by the type registry); runs its requirements and hooks.
    Component* AddComponentInstance(std::unique_ptr<Component> component, const TypeInfo* type);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = detail::ComponentAs<T>(*answers_, c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = detail::ComponentAs<T>(*answers_, c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first from this object: the first T on an active object (or any, with includeInactive).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Depth-first, in hierarchy order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The user-interface rectangle of this object, when it has one.
    RectTransform* Rect() const { return rect_; }

    // Life. ------------------------------------------------------------------------------------
    World& GetWorld() const { return *world_; }
    LifeToken* Life() const { return life_; }
    uint64_t Id() const { return id_; }
    /// Template objects live outside every scene: they never start, update or show in lookups.
    bool IsTemplate() const { return isTemplate_; }
    /// Marks the object's root to survive scene loads.
    void MarkSurviveLoads();
    bool SurvivesLoads() const;
    /// Destroy() was asked for (the object goes at the end of the frame).
    bool DestroyRequested() const { return destroyRequested_; }
    /// Changes whenever a component is added to this object or leaves it: an answer of
    /// GetComponent holds while this stays the same and the component found is not being destroyed.
    uint64_t ComponentsVersion() const { return componentsVersion_; }

  private:
    friend class World;
    friend class Component;
    friend class RectTransform;
    SceneObject(World* world, std::string name, bool isTemplate);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = detail::ComponentAs<T>(*answers_, c.get())) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    template <typename T>
    void AddRequired();

    World* world_;
    detail::KindAnswers* answers_;  // the world's
    std::string name_;
    std::string tag_ = "Untagged";
    LifeToken* life_ = LifeToken::Create();
    uint64_t id_ = 0;
    size_t index_ = SIZE_MAX;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool surviveLoads_ = false;
    bool destroyRequested_ = false;
    uint64_t componentsVersion_ = 0;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
};

template <typename... Ts>
struct RequiredComponents {
    static void AddTo(SceneObject& object) {
        (
            [&] {
                if (!object.GetComponent<Ts>()) object.AddComponent<Ts>();
            }(),
            ...);
    }
};

template <typename T>
void SceneObject::AddRequired() {
    if constexpr (requires { typename T::Requires; }) T::Requires::AddTo(*this);
}

namespace detail {
const TypeInfo* LookupType(World& world, const std::type_info& type);
template <typename T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::OnUpdate), decltype(&Component::OnUpdate)>;
}
}  // namespace detail

template <typename T, typename... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    AddRequired<T>();
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->wantsUpdate_ = detail::OverridesUpdate<T>();
    T* raw = component.get();
    AddComponentInstance(std::move(component), detail::LookupType(*world_, typeid(T)));
    return raw;
}

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
