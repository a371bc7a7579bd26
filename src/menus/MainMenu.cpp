/*
 * Carries the player's name between the input field and the DataManager, and turns button presses
 * into Open calls on the other screens. Typing updates the manager at each change, and the end of
 * editing saves it.
 */
#include "menus/MainMenu.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "menus/CreditsScreen.h"
#include "menus/LevelSelectMenu.h"
#include "menus/SettingsMenu.h"

namespace LevelManagement {

void MainMenu::OnCreate() {
    Menu<MainMenu>::OnCreate();
    // Stays empty when the world has no DataManager; the name handlers check for that and then do
    // nothing.
    _dataManager = engine::Ref<Data::DataManager>(GetWorld().FindObjectOfType<Data::DataManager>());
}

void MainMenu::OnStart() {
    LoadData();
}

void MainMenu::Reflect(engine::Reflector& r) {
    Menu<MainMenu>::Reflect(r);
    r.Field("_inputField", _inputField);
    r.Method("OnPlayerNameValueChanged", &MainMenu::OnPlayerNameValueChanged);
    r.Method("OnPlayerNameEndEdit", &MainMenu::OnPlayerNameEndEdit);
    r.Method("OnPlayPressed", &MainMenu::OnPlayPressed);
    r.Method("OnSettingsPressed", &MainMenu::OnSettingsPressed);
    r.Method("OnCreditsPressed", &MainMenu::OnCreditsPressed);
}

void MainMenu::LoadData() {
    if (!_dataManager || !_inputField) return;
    // Load has to come first, or the field would show the name the manager held before loading.
    _dataManager->Load();
    _inputField->SetText(_dataManager->PlayerName());
}

void MainMenu::OnPlayerNameValueChanged(std::string name) {
    if (_dataManager) _dataManager->SetPlayerName(name);
}

void MainMenu::OnPlayerNameEndEdit() {
    if (_dataManager) _dataManager->Save();
}

void MainMenu::OnPlayPressed() {
    LevelSelectMenu::Open();
}

void MainMenu::OnSettingsPressed() {
    SettingsMenu::Open();
}

void MainMenu::OnCreditsPressed() {
    CreditsScreen::Open();
}

void MainMenu::OnBackPressed() {
    // The default back action would pop this menu and, with nothing beneath it, leave no menu on
    // screen.
    engine::SceneManager::Quit();
}

}  // namespace LevelManagement
