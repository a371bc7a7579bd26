/*
 * Fades the splash on at start; FadeAndLoad then starts a routine that waits, fades off, asks for
 * the main menu scene and destroys the object it runs on.
 */
#include "menus/SplashScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "menus/LevelLoader.h"

namespace LevelManagement {

void SplashScreen::OnCreate() {
    _screenFader = engine::Ref<ScreenFader1>(GetComponent<ScreenFader1>());
}

void SplashScreen::OnStart() {
    if (_screenFader) _screenFader->FadeOn();
}

void SplashScreen::Reflect(engine::Reflector& r) {
    r.Field("delay", delay);
    r.Method("FadeAndLoad", &SplashScreen::FadeAndLoad);
}

void SplashScreen::FadeAndLoad() {
    StartRoutine(FadeAndLoadRoutine());
}

engine::Routine SplashScreen::FadeAndLoadRoutine() {
    co_await engine::WaitForSeconds{delay};
    if (_screenFader) _screenFader->FadeOff();
    LevelLoader::LoadMainMenuLevel();
    // Leaves the fade off its time before the object goes; without a fader the wait is 0.
    co_await engine::WaitForSeconds{_screenFader ? _screenFader->FadeOffDuration() : 0};
    engine::Destroy(&Object());
}

}  // namespace LevelManagement
