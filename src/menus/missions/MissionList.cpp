#include "menus/missions/MissionList.h"

#include "engine/reflect/Reflect.h"

namespace LevelManagement::Missions {

void MissionList::Reflect(engine::Reflector& r) {
    r.Field("_missions", _missions);
}

}  // namespace LevelManagement::Missions
