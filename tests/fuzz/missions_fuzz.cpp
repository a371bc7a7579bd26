// Fuzzes mission list data files through the real loader: any bytes are read as
// data/FuzzMissions.json of a mission list. An accepted list is walked by a mission selector in a
// scene, and each mission's scene is asked for by name, as the mission menu does: a name outside
// the build list (a path, "..", anything) is refused with a warning and nothing loads. A refused
// file gets one error line naming it.

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TempFolder.h"
#include "game/Match3Types.h"
#include "menus/missions/MissionList.h"
#include "menus/missions/MissionSelector.h"

using engine::LogLevel;
using LevelManagement::Missions::MissionList;
using LevelManagement::Missions::MissionSelector;

namespace {

/// An assets folder with a build list of two scenes, and the mission list file.
const engine::test::TempFolder& Assets() {
    static const engine::test::TempFolder assets;
    static const bool written = [] {
        assets.Write("build.json", R"({"scenes": ["Splash", "Level1"]})");
        assets.Write("scenes/Splash.json", R"({"objects": [{"name": "Splash"}]})");
        assets.Write("scenes/Level1.json", R"({"objects": [{"name": "Level1"}]})");
        return true;
    }();
    (void)written;
    return assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    {
        std::filesystem::create_directories(Assets() / "data");
        std::ofstream out(Assets() / "data/FuzzMissions.json", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const fuzz::DataFolder folder;
    fuzz::QuietWorld world(folder);
    RegisterMatch3Types(world->Types());
    auto& loader = engine::SceneLoader::Of(*world);
    loader.SetAssetsRoot(Assets().Path());

    const std::shared_ptr<MissionList> list = loader.Data<MissionList>("FuzzMissions");
    if (!list) {
        fuzz::Check(world.Count(LogLevel::Error) == 1,
                    "a refused file gets one error line:\n" + world.Lines());
        fuzz::Check(world.Lines().find("data/FuzzMissions.json") != std::string::npos,
                    "the error names the file:\n" + world.Lines());
        return 0;
    }
    fuzz::Check(
        engine::SceneManager::LoadSceneText(
            "Missions",
            R"({"objects": [{"name": "Selector", "components": [{"type": )"
            R"("LevelManagement.Missions.MissionSelector", "fields": {"_missionList": "FuzzMissions"}}]}]})"),
        "a selector of an accepted list loads:\n" + world.Lines());
    world->StepFrames(1, 1 / 60.f);
    auto* selector = world->FindObjectOfType<MissionSelector>();
    fuzz::Check(selector != nullptr, "the selector is in the scene");
    const int total = list->TotalMissions();
    for (int step = 0; step < total + 2 && step < 40; ++step) {
        const auto* mission = selector->GetCurrentMission();
        fuzz::Check((mission != nullptr) == (total > 0), "a mission is current exactly when there are any");
        if (mission) {
            const std::string& name = mission->SceneName();
            const bool known = name == "Splash" || name == "Level1";
            fuzz::Check(engine::SceneManager::CanLoad(name) == known, "only build list scenes can be loaded");
            if (!known) fuzz::Check(!engine::SceneManager::LoadScene(name), "'" + name + "' is refused");
        }
        step % 3 == 2 ? selector->DecrementIndex() : selector->IncrementIndex();
    }
    world->StepFrames(1, 1 / 60.f);
    fuzz::Check(world.Count(LogLevel::Error) == 0,
                "walking the missions is free of errors:\n" + world.Lines());
    return 0;
}
