// The scenario runner on the game's own scenes: the main menu's buttons, the mission's Play, the
// level's Start and a swap on the shipped Level1, all through the pointer.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "tools/MoveFinder.h"
#include "tools/ScenarioRunner.h"
#include "tools/ToolWorld.h"

namespace {

std::vector<engine::Json> Lines(const std::string& text) {
    std::vector<engine::Json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(engine::ParseJson(line));
    return lines;
}

// Walks from the main menu into Level1 by the pointer (tests/tools/scripts/level1.json) and
// returns the script's dumps; the output is emptied for the next script.
std::vector<engine::Json> WalkIntoLevel1(ScenarioRunner& runner, std::ostringstream& out) {
    EXPECT_EQ(runner.RunFile(std::string(M3_SOURCE_DIR) + "/tests/tools/scripts/level1.json"),
              ScenarioRunner::kOk)
        << runner.Error();
    std::vector<engine::Json> dumps = Lines(out.str());
    out.str("");
    return dumps;
}

}  // namespace

TEST(ShippedScenes, AScriptWalksFromTheMainMenuIntoLevel1AndMakesASwap) {
    auto world = MakeToolWorld({});
    std::ostringstream out;
    ScenarioRunner runner(*world, out);
    std::vector<engine::Json> dumps = WalkIntoLevel1(runner, out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["game"]["scene"], "Level1");
    EXPECT_EQ(dumps[0]["menus"]["stack"].back(), "LevelManagement.GameMenu");
    const engine::Json board = dumps[1]["board"];
    ASSERT_TRUE(board.is_object()) << dumps[1].dump();
    EXPECT_TRUE(board["inputEnabled"].get<bool>());
    const int moves = dumps[1]["game"]["movesLeft"].get<int>();

    // The best swap the board shows, made with the pointer, is one move and scores.
    const auto best = MoveFinder::Best(BoardView::FromRows(board["pieces"].get<std::vector<std::string>>()));
    ASSERT_TRUE(best);
    const std::string swap = "{\"steps\": [{\"swap\": [[" + std::to_string(best->x1) + ", " +
                             std::to_string(best->y1) + "], [" + std::to_string(best->x2) + ", " +
                             std::to_string(best->y2) +
                             "]]}, {\"untilIdle\": 1200}, {\"dump\": [\"board\", \"game\", \"log\"]}]}";
    ASSERT_EQ(runner.RunText(swap), ScenarioRunner::kOk) << runner.Error();
    dumps = Lines(out.str());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["game"]["movesLeft"], moves - 1);
    EXPECT_GT(dumps[0]["game"]["score"].get<int>(), 0);
    EXPECT_NE(dumps[0]["board"]["pieces"], board["pieces"]);
    for (const engine::Json& line : dumps[0]["log"]) EXPECT_EQ(line["level"], "info") << line.dump();
}

// The shipped levels take taps: the same best swap made as two taps is one move and scores, and
// the board dump shows the selection the first tap made.
TEST(ShippedScenes, TwoTapsOnLevel1SwapAsTheDragDoes) {
    auto world = MakeToolWorld({});
    std::ostringstream out;
    ScenarioRunner runner(*world, out);
    std::vector<engine::Json> dumps = WalkIntoLevel1(runner, out);
    ASSERT_EQ(dumps.size(), 2u);
    const engine::Json board = dumps[1]["board"];
    ASSERT_TRUE(board.contains("selected")) << board.dump();
    EXPECT_TRUE(board["selected"].is_null());
    const int moves = dumps[1]["game"]["movesLeft"].get<int>();
    const auto best = MoveFinder::Best(BoardView::FromRows(board["pieces"].get<std::vector<std::string>>()));
    ASSERT_TRUE(best);
    auto cell = [](int x, int y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; };
    const std::string taps = "{\"steps\": [{\"tap\": " + cell(best->x1, best->y1) +
                             "}, {\"dump\": [\"board\", \"game\"]}, {\"tap\": " + cell(best->x2, best->y2) +
                             "}, {\"untilIdle\": 1200}, {\"dump\": [\"board\", \"game\", \"log\"]}]}";
    ASSERT_EQ(runner.RunText(taps), ScenarioRunner::kOk) << runner.Error();
    dumps = Lines(out.str());
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["board"]["selected"], engine::Json::array({best->x1, best->y1}));
    EXPECT_EQ(dumps[0]["game"]["movesLeft"], moves);
    EXPECT_EQ(dumps[0]["board"]["pieces"], board["pieces"]);
    EXPECT_TRUE(dumps[1]["board"]["selected"].is_null());
    EXPECT_EQ(dumps[1]["game"]["movesLeft"], moves - 1);
    EXPECT_GT(dumps[1]["game"]["score"].get<int>(), 0);
    for (const engine::Json& line : dumps[1]["log"]) EXPECT_EQ(line["level"], "info") << line.dump();
}
