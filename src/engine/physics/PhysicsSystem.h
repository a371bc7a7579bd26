#pragma once
// PhysicsSystem: the physics step of the frame (step 5). Moves every active Rigidbody2D by its
// velocity, then tests trigger volumes: when a collider starts to overlap an active trigger
// collider, the trigger's object gets OnTriggerEnter(other) and the other's object gets
// OnTriggerEnter(trigger) (unless it is a trigger too, which gets its own call). A pair that stays
// overlapping reports once; after it separates (or one side is deactivated) it can enter again.

#include <set>
#include <utility>

#include "engine/core/World.h"

namespace engine {

class Collider2D;

class PhysicsSystem : public System {
  public:
    void OnPhysics(World& world) override;
    void OnComponentDestroyed(Component& component) override;
    /// Number of trigger contacts currently held (tests).
    size_t ContactCount() const { return contacts_.size(); }

  private:
    std::set<std::pair<const Component*, const Component*>> contacts_;  // (trigger, other)
};

}  // namespace engine
