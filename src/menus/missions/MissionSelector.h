#pragma once
// MissionSelector: the current position in a mission list, stepping with wrap-around (past the last
// mission comes the first, before the first the last).

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "menus/missions/MissionList.h"

namespace LevelManagement::Missions {

class MissionSelector : public engine::Component {
  public:
    void Reflect(engine::Reflector& r) override;

    int CurrentIndex() const { return _currentIndex; }
    /// Brings the index back into the list: past the end gives 0, below 0 the last mission.
    void ClampIndex();
    void SetIndex(int index);
    void IncrementIndex();
    void DecrementIndex();
    /// The mission at `index`, or nullptr when there is none.
    const MissionSpecs* GetMission(int index) const;
    /// The mission at the current index, or nullptr when the list is empty.
    const MissionSpecs* GetCurrentMission() const;

  private:
    engine::AssetRef<MissionList> _missionList;
    int _currentIndex = 0;
};

}  // namespace LevelManagement::Missions
