/*
 * Shows the remaining seconds as text and as the fill of a radial clock. InitTimer sets the full
 * time that UpdateTimer divides by, and each update within the flash limit starts a new flash
 * routine and may beep. FadeOff stops the latest of these routines before the faders run.
 */
#include "game/Timer.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "presentation/ScreenFader.h"
#include "presentation/SoundManager.h"

using namespace engine;

void Timer::Reflect(Reflector& r) {
    r.Field("timeLeftText", timeLeftText);
    r.Field("clockImage", clockImage);
    r.Field("paused", paused);
    r.Field("flashTimeLimit", flashTimeLimit);
    r.Field("flashBeep", flashBeep);
    r.Field("flashInterval", flashInterval);
    r.Field("flashColor", flashColor);
    r.Method("InitTimer", &Timer::InitTimer);
    r.Method("UpdateTimer", &Timer::UpdateTimer);
    r.Method("FadeOff", &Timer::FadeOff);
}

void Timer::InitTimer(int maxTime) {
    m_maxTime = maxTime;
    if (Image* clock = clockImage.Get()) {
        clock->type = Image::Type::Filled;
        clock->fillMethod = Image::FillMethod::Radial360;
        clock->fillOrigin = static_cast<int>(Image::Origin360::Top);
        clock->fillAmount = 1;
    }
    if (Text* text = timeLeftText.Get()) text->text = std::to_string(maxTime);
}

void Timer::UpdateTimer(int currentTime) {
    if (paused) return;
    if (Image* clock = clockImage.Get()) {
        // The casts avoid integer division: 15 of 60 seconds gives 0.25, not 0. A full time of 0
        // or less shows an empty clock.
        clock->fillAmount =
            m_maxTime > 0 ? static_cast<float>(currentTime) / static_cast<float>(m_maxTime) : 0.0f;
        // A hidden timer (a level limited by moves) neither flashes nor beeps.
        if (currentTime <= flashTimeLimit && Object().ActiveInHierarchy()) {
            // The handle is replaced on each flash, so FadeOff can stop only the newest one.
            m_flashRoutine = StartRoutine(FlashRoutine(clockImage, flashColor, flashInterval));
            if (flashBeep) {
                SoundManager* sounds = SoundManager::Instance();
                sounds->PlayClipAtPoint(flashBeep, Vec3{}, sounds->fxVolume, false, true);
            }
        }
    }
    if (Text* text = timeLeftText.Get()) text->text = std::to_string(currentTime);
}

// With an interval of 1 the clock fades to the target for 0.3 seconds, starts back at 0.5 and the
// routine ends at 1. The image is tested again after the wait because it may have been destroyed
// meanwhile.
Routine Timer::FlashRoutine(Ref<Image> image, Color targetColor, float interval) {
    if (!image) co_return;
    const Color start = image->Tint();
    image->CrossFadeColor(targetColor, interval * 0.3f, true, true);
    co_await WaitForSeconds{interval * 0.5f};
    if (!image) co_return;
    image->CrossFadeColor(start, interval * 0.3f, true, true);
    co_await WaitForSeconds{interval * 0.5f};
}

void Timer::FadeOff() {
    if (m_flashRoutine) StopRoutine(m_flashRoutine);
    for (ScreenFader* fader : Object().GetComponentsInChildren<ScreenFader>()) fader->FadeOff();
}
