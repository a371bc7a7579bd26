#pragma once
// MissionList: the authored, ordered list of missions, a data asset read from a file under
// assets/data/ (format in docs/missions.md).

#include <vector>

#include "engine/core/Assets.h"
#include "menus/missions/MissionSpecs.h"

namespace LevelManagement::Missions {

class MissionList : public engine::Asset {
  public:
    MissionList() = default;
    explicit MissionList(std::vector<MissionSpecs> missions) : _missions(std::move(missions)) {}

    /// The number of missions.
    int TotalMissions() const { return static_cast<int>(_missions.size()); }
    /// The mission at `index` (0 to TotalMissions() - 1), or nullptr outside the list.
    const MissionSpecs* GetMission(int index) const {
        if (index < 0 || index >= TotalMissions()) return nullptr;
        return &_missions[static_cast<size_t>(index)];
    }

    void Reflect(engine::Reflector& r);

  private:
    std::vector<MissionSpecs> _missions;
};

}  // namespace LevelManagement::Missions
