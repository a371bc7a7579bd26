#include "menus/GameMenu.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "menus/PauseMenu.h"

namespace LevelManagement {

void GameMenu::OnStart() {
    // A first activation that was no opening (an opening has hidden it already, in its frame).
    if (!_hidden) Object().SetActive(false);
    _hidden = true;
}

void GameMenu::OnOpened() {
    // Hidden at once, the first opening too: the frame that opens it is drawn before any OnStart.
    _hidden = true;
    Object().SetActive(false);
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
