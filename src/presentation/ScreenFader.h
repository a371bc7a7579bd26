#pragma once
// ScreenFader: fades the graphic on its object (a full-screen cover, parts of the timer) to solid
// or to clear, after a delay in game time, over a duration in real time. Fades are not cancelled:
// the graphic follows the last one asked for.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

class ScreenFader : public engine::Component {
  public:
    float solidAlpha = 1;
    float clearAlpha = 0;
    /// Seconds of game time before each fade starts.
    float delay = 0;
    /// Seconds of real time a fade takes.
    float timeFade = 1;

    void Reflect(engine::Reflector& r) override;
    /// First activation: takes the graphic and fades it towards clearAlpha.
    void OnStart() override;

    /// Fades towards solidAlpha.
    void FadeOn();
    /// Fades towards clearAlpha.
    void FadeOff();

  private:
    void StartFade(float alpha);
    engine::Routine FadeRoutine(float alpha);

    engine::Ref<engine::Graphic> m_graphic;
};
