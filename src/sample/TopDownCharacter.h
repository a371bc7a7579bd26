#pragma once
// TopDownCharacter: the sample's walking character, seen from above. Move() turns a motion vector
// (length up to 1) into the velocity of the body on the same object; crouching walks slower, and
// a jump does nothing on flat ground. With a walkable area set, the character never walks out of
// it: a step that would cross its edge stops on the edge.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace SampleGame {

class TopDownCharacter : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<engine::Rigidbody2D>;

    /// Walking speed in world units per second.
    float moveSpeed = 4;
    /// Fraction of the speed kept while crouching.
    float crouchSpeedFactor = 0.5f;
    /// Lower-left and upper-right corners (world units) of the area the character's position
    /// stays in; none while `walkableMax` is not above and right of `walkableMin` (the default).
    engine::Vec2 walkableMin{0, 0};
    engine::Vec2 walkableMax{0, 0};

    void Reflect(engine::Reflector& r) override;
    /// Every frame: keeps the body's velocity from carrying it out of the walkable area.
    void OnUpdate() override { KeepInside(); }
    /// Walks along `motion` (longer vectors are cut to length 1) from now on.
    void Move(engine::Vec2 motion, bool crouch, bool jump);
    /// The body whose velocity Move sets.
    engine::Rigidbody2D* Body() const { return GetComponent<engine::Rigidbody2D>(); }
    /// The last direction walked in (for drawing the character's facing).
    engine::Vec2 Facing() const { return facing_; }

  private:
    /// Cuts the body's velocity so that this frame's step ends inside the walkable area.
    void KeepInside();

    engine::Vec2 facing_{0, -1};
};

}  // namespace SampleGame
