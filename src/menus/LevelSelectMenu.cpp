#include "menus/LevelSelectMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "menus/GameMenu.h"
#include "menus/LevelLoader.h"

namespace LevelManagement {

void LevelSelectMenu::OnCreate() {
    Menu<LevelSelectMenu>::OnCreate();
    _missionSelector = engine::Ref<Missions::MissionSelector>(GetComponent<Missions::MissionSelector>());
    UpdateInfo();
}

void LevelSelectMenu::OnEnable() {
    UpdateInfo();
}

void LevelSelectMenu::Reflect(engine::Reflector& r) {
    Menu<LevelSelectMenu>::Reflect(r);
    r.Field("_nameText", _nameText);
    r.Field("_descriptionText", _descriptionText);
    r.Field("_previewImage", _previewImage);
    r.Field("_playDelay", _playDelay);
    r.Field("_playTransitionPrefab", _playTransitionPrefab);
    r.Method("UpdateInfo", &LevelSelectMenu::UpdateInfo);
    r.Method("OnNextPressed", &LevelSelectMenu::OnNextPressed);
    r.Method("OnPreviousPressed", &LevelSelectMenu::OnPreviousPressed);
    r.Method("OnPlayPressed", &LevelSelectMenu::OnPlayPressed);
}

void LevelSelectMenu::UpdateInfo() {
    const Missions::MissionSpecs* mission =
        _missionSelector ? _missionSelector->GetCurrentMission() : nullptr;
    if (mission) {
        _currentMission = *mission;
    } else {
        _currentMission.reset();
    }
    if (_nameText) _nameText->text = mission ? mission->Name() : "";
    if (_descriptionText) _descriptionText->text = mission ? mission->Description() : "";
    if (_previewImage) {
        _previewImage->sprite = mission ? mission->Image() : nullptr;
        // Untinted when there is a picture; nothing drawn when there is none.
        _previewImage->color = mission ? engine::Color::White() : engine::Color::Clear();
    }
}

void LevelSelectMenu::OnNextPressed() {
    if (_missionSelector) _missionSelector->IncrementIndex();
    UpdateInfo();
}

void LevelSelectMenu::OnPreviousPressed() {
    if (_missionSelector) _missionSelector->DecrementIndex();
    UpdateInfo();
}

void LevelSelectMenu::OnPlayPressed() {
    if (!_currentMission) return;
    StartRoutine(PlayMissionRoutine(_currentMission->SceneName()));
}

engine::Routine LevelSelectMenu::PlayMissionRoutine(std::string sceneName) {
    TransitionFader1::PlayTransition(_playTransitionPrefab.Get());
    LevelLoader::LoadLevel(sceneName);
    co_await engine::WaitForSeconds{_playDelay};
    GameMenu::Open();
}

}  // namespace LevelManagement
