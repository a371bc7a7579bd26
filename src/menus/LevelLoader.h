#pragma once
// LevelLoader: the one way the menus change scenes. Loads by name only check that the scene exists;
// loads by build index are bounds-checked, open the main menu when they go to the main menu scene
// and, when the current scene holds a LevelLoader, run in the background behind a progress bar.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "menus/LoadProgressBar.h"

namespace LevelManagement {

class LevelLoader : public engine::Component {
  public:
    /// Build index of the main menu scene.
    static constexpr int mainMenuIndex = 1;

    void Reflect(engine::Reflector& r) override;

    /// Loads the scene of this name; warns and stays when the build has none.
    static void LoadLevel(const std::string& levelName);
    /// Loads the scene at this build index (in the background when a loader is in the scene).
    static void LoadLevel(int levelIndex);
    /// Loads the active scene again, by name.
    static void ReloadLevel();
    /// Loads the next scene of the build list; after the last comes the main menu, never index 0.
    static void LoadNextLevel();
    static void LoadMainMenuLevel();
    /// Scene control: back to the main menu (a back button of a scene that has no menus).
    void OpenMainMenu() { LoadMainMenuLevel(); }

  private:
    // The static loads as scene controls of a loader ("LoadLevel" takes a scene name).
    void LoadLevelControl(std::string levelName) { LoadLevel(levelName); }
    void ReloadLevelControl() { ReloadLevel(); }
    void LoadNextLevelControl() { LoadNextLevel(); }
    void LoadMainMenuLevelControl() { LoadMainMenuLevel(); }

    void LoadLevelAsync(int levelIndex);
    engine::Routine LoadLevelAsyncRoutine(int levelIndex);

    engine::Ref<LoadProgressBar> _loadProgressBarPrefab;
    engine::Ref<LoadProgressBar> _loadProgressBar;
};

}  // namespace LevelManagement
