/*
 * Keeps a scene node's links, transform and component list, and hands changes of activity to the
 * world, which runs the hooks. World positions and scales are worked out from the parent chain at
 * each call, so moving a parent moves its descendants at once with nothing to refresh.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

SceneObject::SceneObject(World* world, std::string name, bool isTemplate)
    : world_(world), answers_(&world->kindAnswers_), name_(std::move(name)), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() {
    // Killing the token first makes the remaining Refs read as empty; the token itself stays until
    // the last of them releases it.
    life_->Kill();
    life_->Release();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (isTemplate_) return;
    // Under an inactive parent only activeSelf_ changes; the hooks wait until the parent is
    // activated and Activate() reaches this object.
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    if (active && parentActive && !activeInHierarchy_) world_->Activate(this);
    if (!active && activeInHierarchy_) world_->Deactivate(this);
}

Vec3 SceneObject::Position() const {
    if (!parent_) return localPosition_;
    const Vec3 s = parent_->WorldScale();
    const Vec3 p = parent_->Position();
    // A parent at x = 10 with world scale 2 puts a child with local x = 3 at 16.
    return {p.x + localPosition_.x * s.x, p.y + localPosition_.y * s.y, p.z + localPosition_.z * s.z};
}

void SceneObject::SetPosition(Vec3 worldPosition) {
    if (!parent_) {
        localPosition_ = worldPosition;
        return;
    }
    const Vec3 s = parent_->WorldScale();
    const Vec3 p = parent_->Position();
    // Under a zero scale no local value can produce the offset, so it is stored undivided instead
    // of as an infinity.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localPosition_ = {div(worldPosition.x - p.x, s.x), div(worldPosition.y - p.y, s.y),
                      div(worldPosition.z - p.z, s.z)};
}

Vec3 SceneObject::WorldScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        s.x *= o->localScale_.x;
        s.y *= o->localScale_.y;
        s.z *= o->localScale_.z;
    }
    return s;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsDescendantOf(this)) return;  // would make a cycle
    // Both values are read before the links change, since afterwards they could no longer be told
    // from the new parent's effect.
    const Vec3 world = Position();
    const bool wasActive = activeInHierarchy_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++world_->hierarchyGeneration_;
    if (keepWorldPosition) SetPosition(world);
    if (isTemplate_) return;
    const bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (nowActive && !wasActive) world_->Activate(this);
    if (!nowActive && wasActive) world_->Deactivate(this);
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::MarkSurviveLoads() {
    // The flag sits on the root of this moment, while SurvivesLoads() asks the current root, so an
    // object moved later follows its new root.
    Root()->surviveLoads_ = true;
}

bool SceneObject::SurvivesLoads() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->surviveLoads_;
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> component, const TypeInfo* type) {
    Component* raw = component.get();
    // Owner, type and kind must be set before OnAttach() and RegisterComponent(), because
    // registering may run OnCreate at once, and that hook may look components up.
    raw->object_ = this;
    raw->type_ = type;
    raw->kind_ = world_->KindOf(typeid(*raw));
    if (type && type->wantsUpdate) raw->wantsUpdate_ = true;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    raw->OnAttach();
    if (!isTemplate_) world_->RegisterComponent(raw);
    return raw;
}

}  // namespace engine
