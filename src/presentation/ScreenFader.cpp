/*
 * Fades a graphic between two alpha values. OnStart, FadeOn and FadeOff all go through StartFade,
 * which runs a routine that waits and then hands the change to the graphic.
 */
#include "presentation/ScreenFader.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

void ScreenFader::Reflect(Reflector& r) {
    r.Field("solidAlpha", solidAlpha);
    r.Field("clearAlpha", clearAlpha);
    r.Field("delay", delay);
    r.Field("timeFade", timeFade);
    r.Method("FadeOn", &ScreenFader::FadeOn);
    r.Method("FadeOff", &ScreenFader::FadeOff);
}

void ScreenFader::OnStart() {
    // The graphic must be stored before StartFade, since the routine reads it.
    m_graphic = Ref<Graphic>(Object().GetComponent<Graphic>());
    StartFade(clearAlpha);
}

void ScreenFader::FadeOn() {
    StartFade(solidAlpha);
}

void ScreenFader::FadeOff() {
    StartFade(clearAlpha);
}

void ScreenFader::StartFade(float alpha) {
    // An inactive fader has nothing to fade (its routine could not run); it is quietly skipped.
    if (!Object().ActiveInHierarchy()) return;
    StartRoutine(FadeRoutine(alpha));
}

Routine ScreenFader::FadeRoutine(float alpha) {
    co_await WaitForSeconds{delay};
    // The reference is read after the wait, not before it, and without a graphic the routine
    // simply ends.
    if (Graphic* graphic = m_graphic.Get()) graphic->CrossFadeAlpha(alpha, timeFade, true);
}
