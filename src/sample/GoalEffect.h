#pragma once
// GoalEffect: the particle effect played at the sample's goal when the level is won: after its
// delay it restarts every active particle system under its effect root, in hierarchy order.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"

namespace SampleGame {

class GoalEffect : public engine::Component {
  public:
    void Reflect(engine::Reflector& r) override;
    /// Plays the effect after the delay.
    void PlayEffect();

  private:
    engine::Routine PlayEffectRoutine();

    /// Root of the particle systems to play.
    engine::Ref<engine::SceneObject> _particleEffectXform;
    /// Seconds before the effect plays.
    float _delay = 1;
};

}  // namespace SampleGame
