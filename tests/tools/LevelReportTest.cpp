// The level report's sums per level and how it prints them.

#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "tools/LevelReport.h"

namespace {
// Builds a result with the scene and counter fixed, so the games of one test belong to one level;
// a game counts as finished unless the last argument says otherwise.
BotGameResult Game(bool won, int score, int stars, int moves, double seconds, bool finished = true) {
    BotGameResult g;
    g.scene = "Level4";
    g.counter = "Moves";
    g.finished = finished;
    g.won = won;
    g.score = score;
    g.stars = stars;
    g.movesUsed = moves;
    g.seconds = seconds;
    return g;
}
}  // namespace

// The fourth game is unfinished yet enters every figure: the score mean is (3000 + 1000 + 2000 +
// 2000) / 4 = 2000, the moves mean (18 + 20 + 20 + 20) / 4 = 19.5 and the win rate 2 / 4.
TEST(LevelReport, SumsUpWinsScoresStarsAndMovesPerLevel) {
    const LevelStats s =
        LevelStats::Of("Level4", {Game(true, 3000, 3, 18, 40), Game(false, 1000, 0, 20, 50),
                                  Game(true, 2000, 1, 20, 45), Game(false, 2000, 1, 20, 44, false)});
    EXPECT_EQ(s.counter, "Moves");
    EXPECT_EQ(s.games, 4);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.unfinished, 1);
    EXPECT_DOUBLE_EQ(s.WinRate(), 0.5);
    EXPECT_DOUBLE_EQ(s.scoreMean, 2000);
    EXPECT_NEAR(s.scoreSpread, 707.1, 0.1);  // sqrt((1e6 + 1e6 + 0 + 0) / 4)
    EXPECT_EQ(s.scoreMin, 1000);
    EXPECT_EQ(s.scoreMax, 3000);
    // The index is the number of stars: one game with none, two with one, none with two and one
    // with three.
    EXPECT_EQ(s.stars, (std::array<int, 4>{1, 2, 0, 1}));
    EXPECT_DOUBLE_EQ(s.movesMean, 19.5);

    const std::string table = LevelReport::Table({s});
    // The row rounds the spread of 707.1 to 707, and the score range is joined by an en dash, not
    // a hyphen.
    EXPECT_NE(table.find("| Level4 | Moves | 4 (1 unfinished) | 50% | 2000 | 707 | 1000–3000 | 1 | 2 | 0 | 1 "
                         "| 19.5 moves |"),
              std::string::npos)
        << table;
    const engine::Json json = engine::Json::parse(LevelReport::ToJson({s}).dump());
    EXPECT_EQ(json[0]["winRate"], 0.5);
    EXPECT_EQ(json[0]["stars"], (engine::Json{1, 2, 0, 1}));
    // Without games there is no result to take the scene from, so it must come from the name
    // passed in.
    EXPECT_TRUE(LevelStats::Of("Level9", {}).scene == "Level9");
}

TEST(LevelReport, FindsTheLevelScenesOfTheBuildListInOrderAndThoseWithoutAFile) {
    // The test build list also names Level4, which has no scene file.
    EXPECT_EQ(LevelReport::Levels(tools_test::AssetsRoot()),
              (std::vector<std::string>{"Level1", "Level2", "Level3"}));
    EXPECT_EQ(LevelReport::MissingLevels(tools_test::AssetsRoot()), std::vector<std::string>{"Level4"});
}

// One unfinished game among finished ones is enough to make a level incomplete, and so is one
// missing level beside a complete one. An empty report is not complete either, even with nothing
// missing.
TEST(LevelReport, IsCompleteOnlyWithEveryLevelPresentAndEveryGameFinished) {
    const LevelStats done = LevelStats::Of("Level1", {Game(true, 3000, 3, 18, 40)});
    const LevelStats stuck =
        LevelStats::Of("Level2", {Game(true, 3000, 3, 18, 40), Game(false, 0, 0, 2, 600, false)});
    struct Case {
        std::vector<LevelStats> levels;
        std::vector<std::string> missing;
        bool complete;
    };
    // clang-format off
    const Case cases[] = {
        {{done}, {}, true},
        {{done, stuck}, {}, false},
        {{done}, {"Level5"}, false},
        {{}, {}, false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(LevelReport::Complete(c.levels, c.missing), c.complete)
            << c.levels.size() << " levels, " << c.missing.size() << " missing";
}
