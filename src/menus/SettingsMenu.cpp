/*
 * Connects the sliders to the DataManager and the switch to the stored preference. OnCreate looks
 * up the DataManager, which OnStart then needs to fill the sliders. Later slider changes go to the
 * DataManager, which is told to save in OnBackPressed, whereas the switch writes its preference as
 * soon as it is pressed.
 */
#include "menus/SettingsMenu.h"

#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"

namespace LevelManagement {

void SettingsMenu::OnCreate() {
    Menu<SettingsMenu>::OnCreate();
    _dataManager = engine::Ref<Data::DataManager>(GetWorld().FindObjectOfType<Data::DataManager>());
}

void SettingsMenu::OnStart() {
    LoadData();
    // Kept apart from LoadData, which may return early, so the label is right even when a slider
    // is missing.
    ShowReduceMotion();
}

void SettingsMenu::Reflect(engine::Reflector& r) {
    Menu<SettingsMenu>::Reflect(r);
    r.Field("_masterVolumeSlider", _masterVolumeSlider);
    r.Field("_sfxVolumeSlider", _sfxVolumeSlider);
    r.Field("_musicVolumeSlider", _musicVolumeSlider);
    r.Field("_reduceMotionText", _reduceMotionText);
    r.Method("LoadData", &SettingsMenu::LoadData);
    r.Method("OnMasterVolumeChanged", &SettingsMenu::OnMasterVolumeChanged);
    r.Method("OnSFXVolumeChanged", &SettingsMenu::OnSFXVolumeChanged);
    r.Method("OnMusicVolumeChanged", &SettingsMenu::OnMusicVolumeChanged);
    r.Method("ToggleReduceMotion", &SettingsMenu::ToggleReduceMotion);
}

void SettingsMenu::LoadData() {
    // All four references are checked before the file is read: with one slider missing, the other
    // two are left as they are too.
    if (!_dataManager || !_masterVolumeSlider || !_sfxVolumeSlider || !_musicVolumeSlider) return;
    _dataManager->Load();
    _masterVolumeSlider->SetValue(_dataManager->MasterVolume());
    _sfxVolumeSlider->SetValue(_dataManager->SfxVolume());
    _musicVolumeSlider->SetValue(_dataManager->MusicVolume());
}

void SettingsMenu::OnMasterVolumeChanged(float volume) {
    if (_dataManager) _dataManager->SetMasterVolume(volume);
}

void SettingsMenu::OnSFXVolumeChanged(float volume) {
    if (_dataManager) _dataManager->SetSfxVolume(volume);
}

void SettingsMenu::OnMusicVolumeChanged(float volume) {
    if (_dataManager) _dataManager->SetMusicVolume(volume);
}

void SettingsMenu::ToggleReduceMotion() {
    // An absent key reads as 0, so the first toggle stores 1; any non-zero value goes back to 0.
    engine::Prefs::SetInt(kReduceMotionKey, engine::Prefs::GetInt(kReduceMotionKey, 0) != 0 ? 0 : 1);
    ShowReduceMotion();
}

void SettingsMenu::ShowReduceMotion() {
    if (engine::Text* label = _reduceMotionText.Get())
        label->text =
            engine::Prefs::GetInt(kReduceMotionKey, 0) != 0 ? "Reduce motion: On" : "Reduce motion: Off";
}

void SettingsMenu::OnBackPressed() {
    Menu<SettingsMenu>::OnBackPressed();
    if (_dataManager) _dataManager->Save();
}

}  // namespace LevelManagement
