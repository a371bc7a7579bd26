#pragma once
// SceneManager: loads the scenes of the build list (assets/build.json) by name or build index,
// at once or in the background with held activation, tells subscribers when a scene has loaded,
// and quits. A load takes effect at the end of the frame (step 7 of World): every object that
// does not survive loads is destroyed with its routines, then the scene's objects are made and
// get OnCreate in file order. A scene file that is refused leaves the running scene as it is.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
class World;
struct SceneData;

/// A loaded scene as game code sees it.
struct Scene {
    std::string name;
    int buildIndex = -1;  // -1: not from the build list (or nothing loaded yet)
    std::string file;     // as messages name it: "scenes/Level1.json"
    bool IsValid() const { return !name.empty(); }
};

enum class LoadSceneMode { Single };

/// A background load. The scene file is read and checked at once; the scene replaces the running
/// one in the frame activation is allowed (allowed from the start unless the caller holds it).
class AsyncLoad : public std::enable_shared_from_this<AsyncLoad> {
  public:
    /// 0.9 once the scene is ready while activation is held, 1 once it has replaced the old one
    /// (also 1 for a refused load, which is done without changing anything).
    float Progress() const;
    bool IsDone() const { return done_; }
    /// The load was refused (an unknown scene or a bad file); nothing changes.
    bool Failed() const { return failed_; }
    bool AllowActivation() const { return allowActivation_; }
    /// Holding (false) keeps the old scene; allowing lets the scene replace it at the end of
    /// this frame.
    void SetAllowActivation(bool allow);
    const std::string& SceneName() const { return name_; }
    int BuildIndex() const { return buildIndex_; }

  private:
    friend class SceneManager;
    World* world_ = nullptr;
    std::shared_ptr<const SceneData> scene_;
    std::string name_;
    int buildIndex_ = -1;
    bool allowActivation_ = true;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
  public:
    using SceneLoadedFn = std::function<void(const Scene& scene, LoadSceneMode mode)>;

    /// Loads a scene of the build list by name; an unknown name or a refused file logs why and
    /// returns false, keeping the running scene.
    static bool LoadScene(const std::string& name);
    /// Loads the scene at this build index (0 .. SceneCount() - 1).
    static bool LoadScene(int buildIndex);
    /// Loads a scene file that is not in the build list (test scenes, scripted runs).
    static bool LoadSceneFile(const std::string& path);
    /// Loads a scene given as JSON text; `name` names it and stands for the file in messages.
    static bool LoadSceneText(const std::string& name, const std::string& text);
    /// Starts a background load; never null (a refused one reports Failed()).
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);

    /// Whether a scene of this name is in the build list.
    static bool CanLoad(const std::string& name);
    /// Number of scenes in the build list.
    static int SceneCount();
    /// The scene name at a build index, or "" out of range.
    static std::string SceneNameAt(int buildIndex);
    static Scene ActiveScene();
    static std::string ActiveSceneName() { return ActiveScene().name; }
    static int ActiveSceneIndex() { return ActiveScene().buildIndex; }

    /// Calls `fn` after each scene load, once the new scene's objects have had OnCreate. The
    /// subscription ends when `subscriber` is destroyed (never, for nullptr) or is removed.
    static uint64_t SubscribeSceneLoaded(Component* subscriber, SceneLoadedFn fn);
    static void Unsubscribe(uint64_t subscription);

    /// Asks the application to quit after this frame.
    static void Quit();

  private:
    static bool Request(World& world, std::shared_ptr<const SceneData> scene, int buildIndex);
    static void Activate(World& world, const std::shared_ptr<const SceneData>& scene, int buildIndex);
    static void QueueAsync(const std::shared_ptr<AsyncLoad>& load);
    friend class AsyncLoad;
};

}  // namespace engine
