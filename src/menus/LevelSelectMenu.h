#pragma once
// LevelSelectMenu: steps through the mission list (name, description, preview picture) and starts
// the chosen mission: a transition, the load of its scene and, a moment later, the in-game menu.
// The description's names in braces show the values of the mission's scene (MissionText.h); a
// mission whose unlock key is not stored as 1 shows as locked and cannot be started. A mission that
// names its level shows that level's best score and best stars on the card, and one that asks for
// it previews its scene's own board (BoardPicture) instead of its picture.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/Menu.h"
#include "menus/TransitionFader1.h"
#include "menus/missions/MissionSelector.h"

namespace LevelManagement {

class LevelSelectMenu : public Menu<LevelSelectMenu> {
  public:
    /// On creation: the singleton step, finds the selector on the same object, shows the mission.
    void OnCreate() override;
    /// Whenever enabled (every opening): shows the current mission.
    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;

    /// Shows the current mission's name, description (filled from its scene) and untinted
    /// picture; a locked mission shows its lock and a play button that cannot be pressed. An
    /// empty list shows an empty menu.
    void UpdateInfo();
    void OnNextPressed();
    void OnPreviousPressed();
    /// Starts the mission shown; nothing when there is none or it is locked.
    void OnPlayPressed();
    /// Whether a mission is locked: it has an unlock key and the stored setting does not hold 1.
    static bool IsLocked(const Missions::MissionSpecs& mission);

    /// The mission shown, or nullptr.
    const Missions::MissionSpecs* CurrentMission() const {
        return _currentMission ? &*_currentMission : nullptr;
    }

  private:
    engine::Routine PlayMissionRoutine(std::string sceneName);
    /// Fills the record row for a mission (or empties it).
    void ShowRecord(const Missions::MissionSpecs* mission);
    /// The picture the card shows for a mission: its board drawn from its scene when it asks for
    /// that and the scene holds a board (made once per scene), else its own picture.
    engine::AssetRef<engine::Sprite> PreviewOf(const Missions::MissionSpecs& mission);

    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Image> _previewImage;
    float _playDelay = 0.5f;
    engine::Ref<TransitionFader1> _playTransitionPrefab;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::SceneObject> _lockedMark;
    /// The card's record row: "Best: " and the level's best score, and its stars (hidden for a
    /// mission that names no level).
    engine::Ref<engine::Text> _bestText;
    std::vector<engine::Ref<engine::Image>> _bestStars;
    engine::AssetRef<engine::Sprite> _litStar;
    engine::AssetRef<engine::Sprite> _dimStar;
    /// The strip the record row stands on; hidden with the row for a mission that names no level.
    engine::Ref<engine::SceneObject> _recordStrip;
    engine::Ref<Missions::MissionSelector> _missionSelector;
    std::optional<Missions::MissionSpecs> _currentMission;
    std::vector<std::string> _reported;  // texts whose unfilled names were warned about
    std::map<std::string, engine::AssetRef<engine::Sprite>> _boardPictures;  // by scene; null: none
};

}  // namespace LevelManagement
