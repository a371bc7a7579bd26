#pragma once
// Shared by the tools' tests: the test assets (tests/tools/assets: tile, piece and bomb templates,
// a UI scene, a small build list), a board scene written from rows of tokens, and a runner on a
// quiet world that reads those assets.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"
#include "tools/ScenarioRunner.h"

namespace tools_test {

inline std::string AssetsRoot() {
    return std::string(M3_SOURCE_DIR) + "/tests/tools/assets";
}

struct BoardOptions {
    /// Rows of tile tokens, top row first: . normal, # obstacle, 1-3 breakable (empty: all normal).
    std::vector<std::string> tiles;
    int fillYOffset = 0;
    float fillMoveTime = 0.5f;
    float chanceForCollectible = 0;
    /// More objects for the scene, as JSON object texts.
    std::vector<std::string> objects;
};

/// A scene with a camera and a board whose starting pieces are `rows` (top row first, tokens as
/// the board dump writes them; "." leaves the cell to the random fill).
std::string BoardScene(const std::vector<std::string>& rows, const BoardOptions& options = {});

/// A quiet world with the game's types reading the test assets, and a runner printing to `out`.
struct Runner {
    engine::test::TempFolder folder;
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    engine::World& world = testWorld.GetWorld();
    std::ostringstream out;
    ScenarioRunner runner{world, out};

    explicit Runner(uint32_t seed = 7) {
        world.GetRandom().Seed(seed);
        engine::SceneLoader::Of(world).SetAssetsRoot(AssetsRoot());
        runner.SetScriptFolder(folder.Path());
    }
    /// Writes a file next to the scripts (loadFile paths are relative to that folder).
    void Write(const std::string& relative, const std::string& text) { folder.Write(relative, text); }
    int Run(const std::string& script) { return runner.RunText(script); }
    /// The dump lines printed so far, parsed.
    std::vector<engine::Json> Dumps() const {
        std::vector<engine::Json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(engine::ParseJson(line));
        return lines;
    }
};

}  // namespace tools_test
