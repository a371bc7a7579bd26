#include "menus/PauseMenu.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "menus/LevelLoader.h"
#include "menus/MainMenu.h"
#include "menus/MenuManager.h"

namespace LevelManagement {

namespace {

// Shared by the pause menu and the pause panel. The image is set with each button, so with no
// buttons only the time scale changes.
void TogglePause(const std::vector<engine::Ref<engine::Button>>& buttons,
                 const engine::Ref<engine::Image>& img) {
    bool show;
    if (engine::Time::TimeScale() == 1) {
        engine::Time::SetTimeScale(0);
        show = true;
    } else if (engine::Time::TimeScale() == 0) {
        engine::Time::SetTimeScale(1);
        show = false;
    } else {
        return;
    }
    for (const auto& button : buttons) {
        if (button) button->Object().SetActive(show);
        if (img) img->Object().SetActive(show);
    }
}

void ReloadActiveScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

// The pause panel is not a menu of the stack, so on resume it closes only a pause menu left on
// top; any other menu there (the hidden in-game menu, the main menu) belongs to the flow that
// started the level and must not be popped over the running game.
void ClosePauseMenuOnTop() {
    MenuManager* manager = MenuManager::Instance();
    if (!manager) return;
    auto stack = manager->MenuStack();
    if (!stack.empty() && PauseMenu::Instance() && stack.back() == PauseMenu::Instance())
        manager->CloseMenu();
}

}  // namespace

void PauseMenu::Reflect(engine::Reflector& r) {
    Menu<PauseMenu>::Reflect(r);
    r.Field("buttons", buttons);
    r.Field("img", img);
    r.Method("Pause", &PauseMenu::Pause);
    r.Method("OnResumePressed", &PauseMenu::OnResumePressed);
    r.Method("OnRestartPressed", &PauseMenu::OnRestartPressed);
    r.Method("OnMainMenuPressed", &PauseMenu::OnMainMenuPressed);
    r.Method("OnQuitPressed", &PauseMenu::OnQuitPressed);
}

void PauseMenu::Pause() {
    TogglePause(buttons, img);
}

void PauseMenu::OnResumePressed() {
    engine::Time::SetTimeScale(1);
    Menu<PauseMenu>::OnBackPressed();
}

void PauseMenu::OnRestartPressed() {
    engine::Time::SetTimeScale(1);
    ReloadActiveScene();
    Menu<PauseMenu>::OnBackPressed();
}

void PauseMenu::OnMainMenuPressed() {
    engine::Time::SetTimeScale(1);
    LevelLoader::LoadMainMenuLevel();
    MainMenu::Open();
}

void PauseMenu::OnQuitPressed() {
    engine::SceneManager::Quit();
}

void Pause2::Reflect(engine::Reflector& r) {
    r.Field("buttons", buttons);
    r.Field("img", img);
    r.Field("pauseControl", pauseControl);
    r.Method("Pause", &Pause2::Pause);
    r.Method("OnResumePressed", &Pause2::OnResumePressed);
    r.Method("OnRestartPressed", &Pause2::OnRestartPressed);
    r.Method("OnQuitPressed", &Pause2::OnQuitPressed);
}

void Pause2::OnCreate() {
    engine::EventSystem::Of(GetWorld()).AddBackListener(this, [this] {
        MenuManager* manager = MenuManager::Instance();
        if (manager && manager->TopVisibleMenu()) return false;
        if (!Object().ActiveInHierarchy()) return false;
        const bool paused = engine::Time::TimeScale() == 0;
        if (!paused && pauseControl && !pauseControl->ActiveInHierarchy()) return false;
        Pause();
        return true;
    });
}

void Pause2::Pause() {
    TogglePause(buttons, img);
}

void Pause2::OnResumePressed() {
    engine::Time::SetTimeScale(1);
    ClosePauseMenuOnTop();
}

void Pause2::OnRestartPressed() {
    engine::Time::SetTimeScale(1);
    ReloadActiveScene();
    ClosePauseMenuOnTop();
}

void Pause2::OnQuitPressed() {
    engine::SceneManager::Quit();
}

}  // namespace LevelManagement
