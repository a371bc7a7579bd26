/*
 * Routes scene changes by name or by build index. Loads by name, reloads included, switch directly
 * after a CanLoad check. Loads by index, used for the next level and the main menu, look for a
 * LevelLoader in the current world and hand the work to its routine, which holds back activation
 * while the progress bar fills. With no loader present they load directly.
 */
#include "menus/LevelLoader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "menus/MainMenu.h"

namespace LevelManagement {

namespace {
// The bar's value at which the background load may finish.
constexpr float kBarDone = 0.9f;
}  // namespace

void LevelLoader::Reflect(engine::Reflector& r) {
    r.Field("_loadProgressBarPrefab", _loadProgressBarPrefab);
    r.Method("OpenMainMenu", &LevelLoader::OpenMainMenu);
    r.Method("LoadLevel", &LevelLoader::LoadLevelControl);
    r.Method("ReloadLevel", &LevelLoader::ReloadLevelControl);
    r.Method("LoadNextLevel", &LevelLoader::LoadNextLevelControl);
    r.Method("LoadMainMenuLevel", &LevelLoader::LoadMainMenuLevelControl);
}

void LevelLoader::LoadLevel(const std::string& levelName) {
    if (engine::SceneManager::CanLoad(levelName)) {
        engine::SceneManager::LoadScene(levelName);
        return;
    }
    engine::Log::Warning("GAMEMANAGER LoadLevel Error: invalid scene specified!");
    engine::Log::Warning("GAMEMANAGER LoadLevel: no scene named '" + levelName +
                         "' in the build list (build.json); the running scene stays");
}

void LevelLoader::LoadLevel(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= engine::SceneManager::SceneCount()) {
        engine::Log::Warning("LEVELLOADER LoadLevel Error: invalid scene specified!");
        return;
    }
    if (levelIndex == mainMenuIndex) MainMenu::Open();
    LevelLoader* loader = engine::World::Current().FindObjectOfType<LevelLoader>();
    if (!loader) {
        engine::SceneManager::LoadScene(levelIndex);
        return;
    }
    loader->LoadLevelAsync(levelIndex);
    engine::Log::Info("Load Level " + std::to_string(levelIndex));
}

void LevelLoader::ReloadLevel() {
    LoadLevel(engine::SceneManager::ActiveSceneName());
}

void LevelLoader::LoadNextLevel() {
    const int count = engine::SceneManager::SceneCount();
    // With 5 scenes, index 2 leads to 3, while index 4 wraps to 0 and is raised to 1, the main
    // menu. An empty build list also ends at 1, which LoadLevel then rejects with a warning.
    int next = count > 0 ? (engine::SceneManager::ActiveSceneIndex() + 1) % count : 0;
    if (next < 1) next = 1;
    LoadLevel(next);
}

void LevelLoader::LoadMainMenuLevel() {
    LoadLevel(mainMenuIndex);
}

void LevelLoader::LoadLevelAsync(int levelIndex) {
    if (_loadProgressBarPrefab) {
        _loadProgressBar = engine::Ref<LoadProgressBar>(
            engine::Instantiate(*_loadProgressBarPrefab.Get(), engine::Vec3{0, 0, 0}));
        // Starts the bar from zero, since the routine waits on this value and would skip the wait
        // if the prefab held 0.9 or more.
        if (_loadProgressBar) _loadProgressBar->sliderValue = 0;
    }
    StartRoutine(LoadLevelAsyncRoutine(levelIndex));
}

engine::Routine LevelLoader::LoadLevelAsyncRoutine(int levelIndex) {
    const std::shared_ptr<engine::AsyncLoad> load = engine::SceneManager::LoadSceneAsync(levelIndex);
    // Keeps the new scene from taking over as soon as it is loaded, which would cut the progress
    // bar short.
    load->SetAllowActivation(false);
    // A bar without a slider that can reach 0.9 would hold the load for ever: it is not waited on.
    if (_loadProgressBar && _loadProgressBar->CanReach(kBarDone)) {
        // The reference is tested on each pass, so a bar destroyed during the load ends the wait
        // instead of being dereferenced.
        while (_loadProgressBar && _loadProgressBar->sliderValue < kBarDone) {
            _loadProgressBar->UpdateProgress(load->Progress());
            co_await engine::NextFrame{};
        }
    }
    // Leaves one more frame before the switch, so the bar's last value can be drawn; without a bar
    // this is the only wait.
    co_await engine::NextFrame{};
    load->SetAllowActivation(true);
}

}  // namespace LevelManagement
