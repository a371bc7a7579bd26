/*
 * Turns the buttons into LevelLoader requests. The next-level and restart actions close the menu
 * before they ask for a scene, while the main menu action asks for its scene first and then opens
 * MainMenu over whatever is showing.
 */
#include "menus/WinScreen.h"

#include "engine/reflect/Reflect.h"
#include "menus/LevelLoader.h"
#include "menus/MainMenu.h"

namespace LevelManagement {

void WinScreen::Reflect(engine::Reflector& r) {
    Menu<WinScreen>::Reflect(r);
    r.Method("OnNextLevelPressed", &WinScreen::OnNextLevelPressed);
    r.Method("OnRestartPressed", &WinScreen::OnRestartPressed);
    r.Method("OnMainMenuPressed", &WinScreen::OnMainMenuPressed);
}

void WinScreen::OnNextLevelPressed() {
    Menu<WinScreen>::OnBackPressed();
    LevelLoader::LoadNextLevel();
}

void WinScreen::OnRestartPressed() {
    Menu<WinScreen>::OnBackPressed();
    LevelLoader::ReloadLevel();
}

void WinScreen::OnMainMenuPressed() {
    LevelLoader::LoadMainMenuLevel();
    MainMenu::Open();
}

}  // namespace LevelManagement
