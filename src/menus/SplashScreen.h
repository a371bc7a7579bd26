#pragma once
// SplashScreen: the start-up screen. Its graphics fade on at first activation; FadeAndLoad (a scene
// control) fades them off while the main menu scene loads, then removes the splash.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "menus/ScreenFader1.h"
#include "presentation/ScreenFader.h"

namespace LevelManagement {

class SplashScreen : public engine::Component {
  public:
    // The in-game fader is a required companion that the splash itself does not use.
    using Requires = engine::RequiredComponents<ScreenFader>;

    /// On creation: takes the ScreenFader1 on the same object.
    void OnCreate() override;
    /// On first activation: the splash graphics fade from clear to solid.
    void OnStart() override;
    void Reflect(engine::Reflector& r) override;

    /// Leaves the splash: after `delay` seconds the graphics fade off and the main menu scene loads.
    void FadeAndLoad();

    /// Seconds between the request to leave and the start of the fade off.
    float delay = 1;

  private:
    engine::Routine FadeAndLoadRoutine();

    engine::Ref<ScreenFader1> _screenFader;
};

}  // namespace LevelManagement
