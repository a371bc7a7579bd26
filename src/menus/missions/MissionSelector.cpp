#include "menus/missions/MissionSelector.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace LevelManagement::Missions {

void MissionSelector::Reflect(engine::Reflector& r) {
    r.Field("_missionList", _missionList);
    r.Method("IncrementIndex", &MissionSelector::IncrementIndex);
    r.Method("DecrementIndex", &MissionSelector::DecrementIndex);
    r.Method("SetIndex", &MissionSelector::SetIndex);
}

void MissionSelector::ClampIndex() {
    const int total = _missionList ? _missionList->TotalMissions() : 0;
    if (total == 0) {
        engine::Log::Warning("MISSION SELECTOR ClampINdex: missing mission setup!");
        // With no mission there is no last one to wrap to: the index stays at 0.
        _currentIndex = 0;
        return;
    }
    if (_currentIndex >= total) {
        _currentIndex = 0;
    } else if (_currentIndex < 0) {
        _currentIndex = total - 1;
    }
}

void MissionSelector::SetIndex(int index) {
    _currentIndex = index;
    ClampIndex();
}

void MissionSelector::IncrementIndex() {
    ++_currentIndex;
    ClampIndex();
}

void MissionSelector::DecrementIndex() {
    --_currentIndex;
    ClampIndex();
}

const MissionSpecs* MissionSelector::GetMission(int index) const {
    return _missionList ? _missionList->GetMission(index) : nullptr;
}

const MissionSpecs* MissionSelector::GetCurrentMission() const {
    return GetMission(_currentIndex);
}

}  // namespace LevelManagement::Missions
