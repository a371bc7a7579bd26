/*
 * Runs a world's physics step over lists of raw pointers that components join and leave
 * themselves. Bodies move first, then triggers are tested against the registered colliders, and
 * the pairs found are compared with the previous step's contacts to pick out new ones.
 * Notifications come last, through Refs, because a handler may change the very objects being
 * walked.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
void SendTrigger(Collider2D* receiver, Collider2D* other) {
    SceneObject& o = receiver->Object();
    // Handlers may add, disable or destroy components, so the receivers are gathered first and
    // both sides are checked again before each call.
    std::vector<Ref<Component>> targets;
    for (auto& c : o.Components())
        if (c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    Ref<Collider2D> otherRef(other);
    for (auto& ref : targets) {
        Component* c = ref.Get();
        Collider2D* partner = otherRef.Get();
        if (!c || !partner || !c->IsActiveAndEnabled()) continue;
        GuardHook(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*partner); });
    }
}
}  // namespace

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* p = world.GetSystem<PhysicsSystem>()) return *p;
    return *world.AddSystem(std::make_unique<PhysicsSystem>());
}

void PhysicsSystem::Add(Collider2D* c) {
    // Registering twice has no effect; a duplicate would be integrated or tested twice per step.
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void PhysicsSystem::Remove(Collider2D* c) {
    std::erase(colliders_, c);
}
void PhysicsSystem::Add(Rigidbody2D* b) {
    if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}
void PhysicsSystem::Remove(Rigidbody2D* b) {
    std::erase(bodies_, b);
}

void PhysicsSystem::OnPhysics(World& world) {
    const float dt = world.GetClock().deltaTime;
    // Bodies move before the overlap tests, which read object positions, so contacts reflect this
    // step's movement. The copy keeps the loop valid if bodies_ changes meanwhile.
    if (!bodies_.empty()) {
        std::vector<Ref<Rigidbody2D>> bodies(bodies_.begin(), bodies_.end());
        for (auto& b : bodies)
            if (Rigidbody2D* body = b.Get(); body && body->IsActiveAndEnabled()) body->Integrate(dt);
    }
    std::vector<Collider2D*> triggers;
    for (Collider2D* c : colliders_)
        if (c->isTrigger && c->IsActiveAndEnabled()) triggers.push_back(c);
    if (triggers.empty()) {
        // Forgetting the contacts lets a pair report again once a trigger is active again.
        contacts_.clear();
        return;
    }
    const std::vector<Collider2D*> colliders = colliders_;
    std::set<std::pair<const Component*, const Component*>> now;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entered;
    for (Collider2D* t : triggers) {
        for (Collider2D* o : colliders) {
            // Colliders on the same object do not trigger one another.
            if (o == t || &o->Object() == &t->Object() || !t->Overlaps(*o)) continue;
            // The key is ordered, trigger first. Two overlapping triggers A and B therefore hold
            // two contacts, (A,B) and (B,A).
            auto key = std::make_pair<const Component*, const Component*>(t, o);
            now.insert(key);
            if (!contacts_.count(key)) entered.emplace_back(t, o);
        }
    }
    // The new set is stored before any handler runs, so OnComponentDestroyed can erase from it;
    // storing it afterwards could bring back a destroyed component's pointer.
    contacts_ = std::move(now);
    for (auto& [t, o] : entered) {
        if (!t || !o) continue;
        SendTrigger(t.Get(), o.Get());
        // When both are triggers, the reversed pair notifies the other side itself. The Refs are
        // tested again because the first call may have destroyed either one.
        if (o && t && !o->isTrigger) SendTrigger(o.Get(), t.Get());
    }
}

void PhysicsSystem::OnComponentDestroyed(Component& component) {
    const Component* gone = &component;
    std::erase_if(colliders_, [gone](Collider2D* c) { return static_cast<const Component*>(c) == gone; });
    std::erase_if(bodies_, [gone](Rigidbody2D* b) { return static_cast<const Component*>(b) == gone; });
    std::erase_if(contacts_, [&](const auto& p) { return p.first == &component || p.second == &component; });
}

}  // namespace engine
