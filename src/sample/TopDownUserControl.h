#pragma once
// TopDownUserControl: the player's input for the sample's walking character. Arrow keys or WASD
// walk in their direction; a press on the scene (not on a user-interface element) walks toward
// the pressed point, following it while held, and stops there (a press counts from the first
// frame in which it is held). Disabling it stops the character.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "sample/TopDownCharacter.h"

namespace SampleGame {

class TopDownUserControl : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<TopDownCharacter>;

    /// Distance (world units) at which a walk toward a pressed point ends.
    float arriveDistance = 0.05f;

    void Reflect(engine::Reflector& r) override;
    /// Every frame: turns the keys or the pressed point into the character's motion.
    void OnUpdate() override;
    /// Stops the character and forgets the point walked to.
    void OnDisable() override;

    bool HasTarget() const { return hasTarget_; }
    engine::Vec2 Target() const { return target_; }

  private:
    bool hasTarget_ = false;
    bool wasHeld_ = false;
    bool pressOnScene_ = false;
    engine::Vec2 target_;
};

}  // namespace SampleGame
