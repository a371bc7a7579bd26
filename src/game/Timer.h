#pragma once
// Timer: the seconds left of a timed level, as a number and a clock picture that empties as time
// runs out; in the last seconds every update flashes the clock and beeps. The level goal drives
// it; the game manager fades and pauses it when the level ends.

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Timer : public engine::Component {
  public:
    engine::Ref<engine::Text> timeLeftText;
    engine::Ref<engine::Image> clockImage;
    /// While true, updates change nothing (set when the level ends).
    bool paused = false;
    /// At or below this many seconds every update flashes and beeps.
    int flashTimeLimit = 10;
    engine::AssetRef<engine::AudioClip> flashBeep;
    /// Seconds one flash lasts.
    float flashInterval = 1;
    engine::Color flashColor{1, 0, 0, 1};

    void Reflect(engine::Reflector& r) override;

    /// Sets up a full clock for a level of `maxTime` seconds (a radial fill from the top).
    void InitTimer(int maxTime = 60);
    /// Shows the time; within the flash limit it also flashes the clock and beeps.
    void UpdateTimer(int currentTime);
    /// Stops the flash started last and fades the timer's faders off.
    void FadeOff();

    int MaxTime() const { return m_maxTime; }

  private:
    engine::Routine FlashRoutine(engine::Ref<engine::Image> image, engine::Color targetColor, float interval);

    int m_maxTime = 60;
    engine::RoutineHandle m_flashRoutine;
};
