#pragma once
// TransitionFader1: a self-running, self-destroying full-screen fade that screens play when they
// change scenes: clear for a delay, fade on, solid for a while, fade off, gone after its lifetime.

#include "engine/routine/Routine.h"
#include "menus/ScreenFader1.h"

namespace LevelManagement {

class TransitionFader1 : public ScreenFader1 {
  public:
    TransitionFader1();

    /// On creation: keeps the lifetime between the sum of the fades and the delay, and 10 s.
    void OnCreate() override;
    void Reflect(engine::Reflector& r) override;

    /// The clear time before the fade on.
    float Delay() const { return _delay; }
    /// The time from the start of play to the transition's destruction.
    float Lifetime() const { return _lifetime; }
    /// Plays this transition.
    void Play();
    /// Makes a copy of `transitionPrefab` at the world origin and plays it; nothing without one.
    static void PlayTransition(TransitionFader1* transitionPrefab);

  private:
    engine::Routine PlayRoutine();

    float _lifetime = 1;
    float _delay = 0.3f;
};

}  // namespace LevelManagement
