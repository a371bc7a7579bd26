#pragma once
// PhysicsSystem: the physics step of the frame (step 5). Moves every active Rigidbody2D by its
// velocity, then tests trigger volumes: when a collider starts to overlap an active trigger
// collider, the trigger's object gets OnTriggerEnter(other) and the other's object gets
// OnTriggerEnter(trigger) (unless it is a trigger too, which gets its own call). A pair that stays
// overlapping reports once; after it separates (or one side is deactivated) it can enter again.

#include <set>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsSystem : public System {
  public:
    /// The physics system of a world (every world has one).
    static PhysicsSystem& Of(World& world);

    /// Active, enabled colliders and bodies join and leave through these (their OnEnable and
    /// OnDisable), so the step never searches the whole world.
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    /// The active, enabled colliders in the order they became so.
    const std::vector<Collider2D*>& Colliders() const { return colliders_; }

    void OnPhysics(World& world) override;
    void OnComponentDestroyed(Component& component) override;
    /// Number of trigger contacts currently held (tests).
    size_t ContactCount() const { return contacts_.size(); }

  private:
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::set<std::pair<const Component*, const Component*>> contacts_;  // (trigger, other)
};

}  // namespace engine
