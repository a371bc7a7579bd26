/*
 * Runs each fade in two steps, a snap to the opposite opacity and then a timed cross-fade, so a
 * new fade starts from the same opacity whatever an earlier one left behind.
 */
#include "menus/ScreenFader1.h"

#include "engine/reflect/Reflect.h"

namespace LevelManagement {

void ScreenFader1::Reflect(engine::Reflector& r) {
    r.Field("_solidAlpha", _solidAlpha);
    r.Field("_clearAlpha", _clearAlpha);
    r.Field("_fadeOnDuration", _fadeOnDuration);
    r.Field("_fadeOffDuration", _fadeOffDuration);
    r.Field("graphicsToFade", graphicsToFade);
    r.Method("FadeOn", &ScreenFader1::FadeOn);
    r.Method("FadeOff", &ScreenFader1::FadeOff);
}

void ScreenFader1::SetAlpha(float alpha) {
    for (const auto& graphic : graphicsToFade)
        if (engine::Graphic* g = graphic.Get()) g->CrossFadeAlpha(alpha, 0, true);
}

void ScreenFader1::Fade(float targetAplha, float duration) {
    for (const auto& graphic : graphicsToFade)
        if (engine::Graphic* g = graphic.Get()) g->CrossFadeAlpha(targetAplha, duration, true);
}

void ScreenFader1::FadeOn() {
    // The snap has to come first: Fade starts from the current opacity, so graphics that are
    // already solid would show no fade.
    SetAlpha(_clearAlpha);
    Fade(_solidAlpha, _fadeOnDuration);
}

void ScreenFader1::FadeOff() {
    SetAlpha(_solidAlpha);
    Fade(_clearAlpha, _fadeOffDuration);
}

}  // namespace LevelManagement
