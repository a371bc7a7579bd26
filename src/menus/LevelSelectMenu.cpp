/*
 * Draws the selector's current mission on the card and starts it on request. Creation, enabling
 * and both step buttons all end in UpdateInfo, which copies the mission into _currentMission, and
 * the play handler later reads that copy. Locks and best results are looked up on each redraw,
 * while board pictures are kept once made. A start runs as a routine: transition, load, wait, then
 * the in-game menu.
 */
#include "menus/LevelSelectMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "menus/GameMenu.h"
#include "menus/LevelLoader.h"
#include "menus/missions/BoardPicture.h"
#include "menus/missions/MissionText.h"
#include "persistence/LevelRecord.h"

namespace LevelManagement {

void LevelSelectMenu::OnCreate() {
    Menu<LevelSelectMenu>::OnCreate();
    // Must come before UpdateInfo, which treats a null selector as "no mission" and would draw an
    // empty card.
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
    r.Field("_playButton", _playButton);
    r.Field("_lockedMark", _lockedMark);
    r.Field("_bestText", _bestText);
    r.Field("_bestStars", _bestStars);
    r.Field("_litStar", _litStar);
    r.Field("_dimStar", _dimStar);
    r.Field("_recordStrip", _recordStrip);
    r.Method("UpdateInfo", &LevelSelectMenu::UpdateInfo);
    r.Method("OnNextPressed", &LevelSelectMenu::OnNextPressed);
    r.Method("OnPreviousPressed", &LevelSelectMenu::OnPreviousPressed);
    r.Method("OnPlayPressed", &LevelSelectMenu::OnPlayPressed);
}

void LevelSelectMenu::UpdateInfo() {
    const Missions::MissionSpecs* mission =
        _missionSelector ? _missionSelector->GetCurrentMission() : nullptr;
    if (mission) {
        // A copy, so the play handler does not depend on the selector's object staying in place. A
        // pointer from CurrentMission() points into this copy, and the next UpdateInfo overwrites
        // or ends it.
        _currentMission = *mission;
    } else {
        _currentMission.reset();
    }
    const bool locked = mission && IsLocked(*mission);
    if (_nameText) _nameText->text = mission ? mission->Name() : "";
    if (_descriptionText) {
        Missions::FilledText filled;
        if (mission) filled = Missions::FillMissionText(mission->Description(), mission->SceneName());
        _descriptionText->text = filled.text;
        // Name and description together identify a text already warned about. Without this check,
        // every step through the list or reopening of the menu would log the same warning again.
        const std::string report = mission ? mission->Name() + "|" + mission->Description() : "";
        if (!filled.missing.empty() &&
            std::find(_reported.begin(), _reported.end(), report) == _reported.end()) {
            _reported.push_back(report);
            std::string names;
            // Builds the list for the warning: missing names "goal" and "time" give "{goal},
            // {time}".
            for (const std::string& name : filled.missing)
                names += (names.empty() ? "{" : ", {") + name + "}";
            engine::Log::Warning("LEVELSELECTMENU mission \"" + mission->Name() + "\": the scene \"" +
                                 mission->SceneName() + "\" has no value for " + names);
        }
    }
    if (_previewImage) {
        _previewImage->sprite = mission ? PreviewOf(*mission) : nullptr;
        // Untinted when there is a picture (dimmed while locked); nothing drawn when there is none.
        _previewImage->color = !mission ? engine::Color::Clear()
                               : locked ? engine::Color{0.55f, 0.55f, 0.55f, 1}
                                        : engine::Color::White();
    }
    // With no mission `locked` is false, so the button stays pressable; OnPlayPressed then ignores
    // the press because _currentMission is empty.
    if (_playButton) _playButton->SetInteractable(!locked);
    if (_lockedMark) _lockedMark->SetActive(locked);
    ShowRecord(mission);
}

void LevelSelectMenu::ShowRecord(const Missions::MissionSpecs* mission) {
    // A level of 0 or less counts as "names no level": the row is hidden and LevelRecord is not
    // asked.
    const int level = mission ? mission->Level() : 0;
    const bool shown = level > 0;
    if (_recordStrip) _recordStrip->SetActive(shown);
    if (_bestText) _bestText->text = shown ? "Best: " + std::to_string(LevelRecord::Best(level)) : "";
    const int stars = shown ? LevelRecord::Stars(level) : 0;
    // With three images and 2 stars, indexes 0 and 1 are lit and 2 is dim. An unset entry is
    // skipped but still uses up its index, so the remaining images keep their meaning.
    for (size_t i = 0; i < _bestStars.size(); ++i) {
        engine::Image* star = _bestStars[i].Get();
        if (!star) continue;
        star->SetEnabled(shown);
        star->sprite = static_cast<int>(i) < stars ? _litStar : _dimStar;
    }
}

engine::AssetRef<engine::Sprite> LevelSelectMenu::PreviewOf(const Missions::MissionSpecs& mission) {
    if (!mission.BoardPreview()) return mission.Image();
    auto it = _boardPictures.find(mission.SceneName());
    // A null result is stored too, so a scene without a board is tried and warned about once, not
    // on every redraw. Missions that share a scene share its picture.
    if (it == _boardPictures.end()) {
        it = _boardPictures.emplace(mission.SceneName(), Missions::BoardPicture::Of(mission.SceneName()))
                 .first;
        if (!it->second)
            engine::Log::Warning("LEVELSELECTMENU mission \"" + mission.Name() + "\": the scene \"" +
                                 mission.SceneName() + "\" holds no board to draw; showing its picture");
    }
    return it->second ? it->second : mission.Image();
}

bool LevelSelectMenu::IsLocked(const Missions::MissionSpecs& mission) {
    // An empty key means the mission has no lock, and the settings are not read. Otherwise just
    // the value 1 unlocks; a stored 2 still counts as locked.
    return !mission.UnlockKey().empty() && engine::Prefs::GetInt(mission.UnlockKey()) != 1;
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
    // The lock is read again at the press, so the rule holds even if the button's state is out of
    // date or the method is called another way.
    if (!_currentMission || IsLocked(*_currentMission)) return;
    StartRoutine(PlayMissionRoutine(_currentMission->SceneName()));
}

// The name is taken by value because the routine outlives the call that starts it; a reference
// could dangle once the routine is suspended.
engine::Routine LevelSelectMenu::PlayMissionRoutine(std::string sceneName) {
    TransitionFader1::PlayTransition(_playTransitionPrefab.Get());
    LevelLoader::LoadLevel(sceneName);
    // The load is requested before the wait, so the delay counts from that request. Opening the
    // in-game menu hides the menus on the stack, which is why it comes last.
    co_await engine::WaitForSeconds{_playDelay};
    GameMenu::Open();
}

}  // namespace LevelManagement
