#include "menus/GameMenu.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "menus/PauseMenu.h"

namespace LevelManagement {

void GameMenu::OnStart() {
    _started = true;
    Object().SetActive(false);
}

void GameMenu::OnOpened() {
    if (_started) Object().SetActive(false);
}

void GameMenu::Reflect(engine::Reflector& r) {
    Menu<GameMenu>::Reflect(r);
    r.Method("Aparece", &GameMenu::Aparece);
    r.Method("OnPausePressed", &GameMenu::OnPausePressed);
}

void GameMenu::Aparece() {
    Object().SetActive(true);
}

void GameMenu::OnPausePressed() {
    engine::Time::SetTimeScale(0);
    PauseMenu::Open();
}

}  // namespace LevelManagement
