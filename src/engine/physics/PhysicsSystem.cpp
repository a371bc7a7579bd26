#include "engine/physics/PhysicsSystem.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
void SendTrigger(Collider2D* receiver, Collider2D* other) {
    SceneObject& o = receiver->Object();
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

void PhysicsSystem::OnPhysics(World& world) {
    const float dt = world.GetClock().deltaTime;
    for (Rigidbody2D* body : world.FindObjectsOfType<Rigidbody2D>())
        if (body->Enabled()) body->Integrate(dt);

    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> triggers;
    for (Collider2D* c : world.FindObjectsOfType<Collider2D>()) {
        if (!c->Enabled()) continue;
        colliders.push_back(c);
        if (c->isTrigger) triggers.push_back(c);
    }
    if (triggers.empty()) {
        contacts_.clear();
        return;
    }
    std::set<std::pair<const Component*, const Component*>> now;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entered;
    for (Collider2D* t : triggers) {
        for (Collider2D* o : colliders) {
            if (o == t || &o->Object() == &t->Object() || !t->Overlaps(*o)) continue;
            auto key = std::make_pair<const Component*, const Component*>(t, o);
            now.insert(key);
            if (!contacts_.count(key)) entered.emplace_back(t, o);
        }
    }
    contacts_ = std::move(now);
    for (auto& [t, o] : entered) {
        if (!t || !o) continue;
        SendTrigger(t.Get(), o.Get());
        if (o && t && !o->isTrigger) SendTrigger(o.Get(), t.Get());
    }
}

void PhysicsSystem::OnComponentDestroyed(Component& component) {
    std::erase_if(contacts_, [&](const auto& p) { return p.first == &component || p.second == &component; });
}

}  // namespace engine
