#pragma once
// TestWorld: a headless world set up for tests: a fresh temporary data folder, a fixed frame
// time, a seeded random generator and quiet captured logs. Build objects in code or load scene
// files (from the source tree's assets/ or from files a test writes), step frames, read logs.
// Input helpers (pointer presses and drags at world or screen points) belong beside this one in
// src/engine/testing and take a TestWorld&.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/testing/TempFolder.h"

namespace engine {
class TypeRegistry;
}

namespace engine::test {

struct WorldOptions {
    float frameTime = 1.0f / 60.0f;
    uint32_t seed = 12345;
    /// Echo log lines to stderr as well (quiet by default; failures print the captured lines).
    bool echoLogs = false;
    /// Where scene, template and data files are read from; empty: the source tree's assets/.
    std::string assetsRoot = {};
    /// The data folder (stored settings, save file); empty: a fresh one removed with the world.
    /// Two worlds given the same folder see each other's files (a restart of the game).
    std::string dataFolder = {};
    /// Registers the types beyond the engine's own that the test's scenes and templates name
    /// (the game's: `{.registerTypes = RegisterMatch3Types}`); none when empty.
    void (*registerTypes)(TypeRegistry&) = nullptr;
};

class TestWorld {
  public:
    explicit TestWorld(WorldOptions options = {});
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;
    ~TestWorld();

    World& GetWorld() { return *world_; }
    operator World&() { return *world_; }
    World* operator->() { return world_.get(); }
    float FrameTime() const { return options_.frameTime; }

    // Objects -----------------------------------------------------------------------------------
    /// An active object at the scene root (or under `parent`).
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    /// An object carrying one new component; returns the component.
    template <typename T, typename... Args>
    T* Create(const std::string& name, Args&&... args) {
        return CreateObject(name)->AddComponent<T>(std::forward<Args>(args)...);
    }

    // Files and scenes --------------------------------------------------------------------------
    /// Writes a file under a temporary assets folder (made on first use, and then the folder
    /// this world reads scenes from): WriteAsset("scenes/Test.json", "{...}"). Files read before
    /// are read again on their next use.
    std::string WriteAsset(const std::string& relative, const std::string& text);
    /// Loads through the scene manager and steps one frame so the load has taken effect
    /// (the new scene's OnCreate has run; OnStart comes with the next frame). False when refused.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    bool LoadSceneText(const std::string& name, const std::string& json);
    bool LoadSceneFile(const std::string& path);
    std::string DataFolder();

    // Frames ------------------------------------------------------------------------------------
    void Step(int frames = 1);
    /// Steps frames until at least `seconds` of real time have passed.
    void StepSeconds(float seconds);
    /// Steps until `done` holds (checked before each frame); false after `maxFrames` frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    // Logs --------------------------------------------------------------------------------------
    const std::vector<LogLine>& Logs() const { return world_->Logs().Lines(); }
    bool LogContains(const std::string& fragment) const { return world_->Logs().Contains(fragment); }
    /// The texts of the lines at this level, in order.
    std::vector<std::string> LogTexts(LogLevel level) const;
    int CountLogs(LogLevel level) const;
    void ClearLogs() { world_->Logs().Clear(); }
    /// Every captured line, one per line with its level (for failure messages).
    std::string LogDump() const;

  private:
    WorldOptions options_;
    std::unique_ptr<TempFolder> assets_;
    std::unique_ptr<World> world_;
};

}  // namespace engine::test
