#pragma once
// Provisional: the scene-manager calls the menus make, until the engine's scene manager lands.

#include <string>

namespace LevelManagement::detail {

bool CanLoadScene(const std::string& name);
void LoadScene(const std::string& name);
void LoadScene(int index);
int SceneCount();
int ActiveSceneIndex();
std::string ActiveSceneName();
void QuitGame();

}  // namespace LevelManagement::detail

namespace LevelManagement::detail {
/// A background load with its activation held back.
struct AsyncLoad {
    float Progress() const { return 0.9f; }
    void AllowActivation() {}
};
AsyncLoad LoadSceneAsync(int index);
}  // namespace LevelManagement::detail
