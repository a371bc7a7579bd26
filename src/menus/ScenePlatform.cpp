/*
 * Scene loads do nothing here and the queries report no loadable scene, a count of zero, index 0
 * and an empty name; only QuitGame reaches the engine.
 */
#include "menus/ScenePlatform.h"

#include "engine/core/World.h"

namespace LevelManagement::detail {

bool CanLoadScene(const std::string&) {
    return false;
}
void LoadScene(const std::string&) {}
void LoadScene(int) {}
int SceneCount() {
    return 0;
}
int ActiveSceneIndex() {
    return 0;
}
std::string ActiveSceneName() {
    return "";
}
void QuitGame() {
    engine::World::Current().Quit();
}

}  // namespace LevelManagement::detail

namespace LevelManagement::detail {
AsyncLoad LoadSceneAsync(int) {
    return {};
}
}  // namespace LevelManagement::detail
