#pragma once
// SettingsMenu: three volume sliders (master, effects, music) kept by the DataManager; closing the
// menu through its back action writes the save file. Where the screen has its label, a switch for
// the stored "ReduceMotion" setting, which the levels' clear feedback reads.

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/Menu.h"
#include "persistence/DataManager.h"

namespace LevelManagement {

class SettingsMenu : public Menu<SettingsMenu> {
  public:
    /// The stored setting (1 on, 0 or absent off) that keeps the levels' camera and pop-ups still.
    static constexpr const char* kReduceMotionKey = "ReduceMotion";

    /// On creation: the singleton step, then finds the scene's DataManager.
    void OnCreate() override;
    /// On first activation: shows the stored volumes.
    void OnStart() override;
    void Reflect(engine::Reflector& r) override;

    /// Reads the save file and sets the three sliders; nothing when a slider or the DataManager is
    /// missing.
    void LoadData();
    void OnMasterVolumeChanged(float volume);
    void OnSFXVolumeChanged(float volume);
    void OnMusicVolumeChanged(float volume);
    /// Turns the stored "ReduceMotion" setting over and shows it on the switch.
    void ToggleReduceMotion();
    /// Shows the stored "ReduceMotion" setting on the switch's label (when the screen has one).
    void ShowReduceMotion();
    /// Closes the top menu, then writes the save file.
    void OnBackPressed() override;

  private:
    engine::Ref<engine::Slider> _masterVolumeSlider;
    engine::Ref<engine::Slider> _sfxVolumeSlider;
    engine::Ref<engine::Slider> _musicVolumeSlider;
    engine::Ref<engine::Text> _reduceMotionText;
    engine::Ref<Data::DataManager> _dataManager;
};

}  // namespace LevelManagement
