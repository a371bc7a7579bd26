#include "menus/missions/MissionSpecs.h"

#include "engine/reflect/Reflect.h"

namespace LevelManagement::Missions {

void MissionSpecs::Reflect(engine::Reflector& r) {
    r.Field("_name", _name);
    r.Field("_description", _description);
    r.Field("_sceneName", _sceneName);
    r.Field("_id", _id);
    r.Field("_image", _image);
    r.Field("_unlockKey", _unlockKey);
    r.Field("_level", _level);
    r.Field("_boardPreview", _boardPreview);
}

}  // namespace LevelManagement::Missions
