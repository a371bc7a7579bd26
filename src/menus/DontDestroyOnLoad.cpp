/*
 * Detaches its object from its parent, then marks it to outlive scene loads.
 */
#include "menus/DontDestroyOnLoad.h"

#include "engine/core/SceneObject.h"

namespace LevelManagement {

void DontDestroyOnLoad::OnCreate() {
    Object().SetParent(nullptr, true);
    Object().MarkSurviveLoads();
}

}  // namespace LevelManagement
