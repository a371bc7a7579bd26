#pragma once
// TimedEvent: runs its scene calls once, a number of real seconds after its object first becomes
// active (the splash screen leaves by itself with it). Deactivating the object first cancels it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Event.h"
#include "engine/routine/Routine.h"

namespace LevelManagement {

class TimedEvent : public engine::Component {
  public:
    /// On first activation: starts the wait.
    void OnStart() override;
    void Reflect(engine::Reflector& r) override;

    /// Real seconds from the first activation to the calls (0: the next frame).
    float seconds = 1;
    /// The calls made when the time is up.
    engine::Event onElapsed;

  private:
    engine::Routine WaitRoutine();
};

}  // namespace LevelManagement
