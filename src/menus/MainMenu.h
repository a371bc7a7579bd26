#pragma once
// MainMenu: the first screen. Shows and edits the player's name (kept by the DataManager), opens the
// level selection, settings and credits; its back action quits the game.

#include <string>

#include "engine/ui/InputField.h"
#include "menus/Menu.h"
#include "persistence/DataManager.h"

namespace LevelManagement {

class MainMenu : public Menu<MainMenu> {
  public:
    /// On creation: the singleton step, then finds the scene's DataManager.
    void OnCreate() override;
    /// On first activation: shows the stored name.
    void OnStart() override;
    void Reflect(engine::Reflector& r) override;

    /// Every change of the name field: the new name goes to the DataManager.
    void OnPlayerNameValueChanged(std::string name);
    /// End of editing the name: the save file is written.
    void OnPlayerNameEndEdit();
    void OnPlayPressed();
    void OnSettingsPressed();
    void OnCreditsPressed();
    /// Quits the game; the menu stack is not touched.
    void OnBackPressed() override;

  private:
    void LoadData();

    engine::Ref<Data::DataManager> _dataManager;
    engine::Ref<engine::InputField> _inputField;
};

}  // namespace LevelManagement
