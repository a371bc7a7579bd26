// Whole bot games of the test levels (moves, timer, collection): they end, their figures agree
// with the game's own state, and a seed gives the same game every time.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ToolsFixture.h"
#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/core/World.h"
#include "game/LevelGoal.h"
#include "tools/Bot.h"
#include "tools/BotGame.h"
#include "tools/StateDump.h"
#include "tools/ToolWorld.h"

namespace {

/// Plays one game; `windows` receives the message windows on screen at its end, `movesLeft` the
/// goal's moves left then.
BotGameResult PlayTestLevel(const std::string& level, uint32_t seed, engine::Json* windows = nullptr,
                            int* movesLeft = nullptr) {
    ToolWorldOptions options;
    options.assetsRoot = tools_test::AssetsRoot();
    options.seed = seed;
    auto world = MakeToolWorld(options);
    BotGameResult result = BotGame::Play(*world, level, seed);
    if (windows) *windows = engine::Json::parse(StateDump(*world).Ui()["messageWindows"].dump());
    if (const LevelGoal* goal = world->FindObjectOfType<LevelGoal>(); goal && movesLeft)
        *movesLeft = goal->movesLeft;
    for (const auto& line : world->Logs().Lines())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << level << ": " << line.text;
    return result;
}

}  // namespace

TEST(BotGame, PlaysEachKindOfLevelToItsEndWithFiguresThatAgreeWithTheGoal) {
    struct Case {
        const char* level;
        const char* counter;
        int moves;               // the level's moves (0 on the timed level)
        std::vector<int> goals;  // its score goals
    };
    // clang-format off
    const Case cases[] = {
        {"Level1", "Moves", 20, {1500, 3000, 4500}},
        {"Level2", "Timer", 0, {2000, 3500, 5000}},
        {"Level3", "Moves", 25, {800, 1600, 2400}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Json windows;
        int movesLeft = -1;
        const BotGameResult r = PlayTestLevel(c.level, 4, &windows, &movesLeft);
        ASSERT_TRUE(r.finished) << r.problem;
        // The game ends with the result window on screen: the win window, or the goal window
        // showing the loss.
        EXPECT_EQ(windows, engine::Json{r.won ? "WinWindow" : "MessageWindow"});
        EXPECT_EQ(r.counter, c.counter);
        EXPECT_GT(r.movesUsed, 3);
        EXPECT_GT(r.score, 0);
        EXPECT_GT(r.frames, r.seconds * 60);
        int reached = 0;
        for (int goal : c.goals) reached += r.score >= goal;
        EXPECT_EQ(r.stars, reached);
        // A moves level ends when its moves run out, or earlier at its last goal; the bot counts
        // the moves the game took, the one still clearing at the end included.
        if (c.moves) {
            EXPECT_TRUE(r.movesUsed == c.moves || r.score >= c.goals.back()) << r.ToJson().dump();
            EXPECT_EQ(r.movesUsed, c.moves - movesLeft) << r.ToJson().dump();
        } else {
            EXPECT_NEAR(r.seconds, 45, 0.5);
        }
        const engine::Json line = engine::Json::parse(r.ToJson().dump());
        EXPECT_EQ(line["scene"], c.level);
        EXPECT_EQ(line["seed"], 4);
        for (const char* key : {"won", "score", "stars", "movesUsed", "seconds", "frames"})
            EXPECT_TRUE(line.contains(key)) << key;
        EXPECT_FALSE(line.contains("problem"));
    }
}

TEST(BotGame, ASeedGivesTheSameGameEveryTime) {
    const std::string first = PlayTestLevel("Level1", 9).ToJson().dump();
    EXPECT_EQ(PlayTestLevel("Level1", 9).ToJson().dump(), first);
    EXPECT_NE(PlayTestLevel("Level1", 10).ToJson().dump(), first);
}

TEST(BotGame, AGameThatCannotBePlayedSaysWhy) {
    struct Case {
        const char* scene;
        const char* problem;
    };
    // clang-format off
    const Case cases[] = {
        {"../scenes/Level1", "no scene named '../scenes/Level1' in the build list"},
        {"ToolsUi", "the scene has no board to play"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ToolWorldOptions options;
        options.assetsRoot = tools_test::AssetsRoot();
        auto world = MakeToolWorld(options);
        BotGameOptions game;
        game.maxFrames = 600;
        const BotGameResult r = BotGame::Play(*world, c.scene, 1, game);
        EXPECT_FALSE(r.finished);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.ToJson()["problem"], r.problem);
    }
}

TEST(BotGame, AStuckBoardIsNamedInTheProblem) {
    struct Case {
        const char* what;
        std::function<void(Board&)> spoil;  // done to the board every frame of play
        const char* problem;
    };
    // clang-format off
    const Case cases[] = {
        {"busy", [](Board& b) { b.isSwiping = true; }, " frames (refilling no, swapping yes, input on)"},
        {"broken", [](Board& b) {if (GamePiece* piece = b.PieceAt(0, 0)) piece->xIndex = 5;}, "; the board's grids are broken: the piece in cell (0, 0) records (5, 0)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWorldOptions options;
        options.assetsRoot = tools_test::AssetsRoot();
        auto world = MakeToolWorld(options);
        BotGameOptions game;
        game.maxFrames = 1500;
        const BotGameResult r = BotGame::Play(*world, "Level1", 3, game, [&](const Bot& bot) {
            if (bot.GetPhase() != Bot::Phase::Playing) return;
            if (Board* board = world->FindObjectOfType<Board>()) c.spoil(*board);
        });
        EXPECT_FALSE(r.finished);
        EXPECT_NE(r.problem.find("the level did not end within 1500 frames"), std::string::npos) << r.problem;
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
    }
}
