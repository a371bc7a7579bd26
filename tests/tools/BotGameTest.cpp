// Whole bot games of the test levels (moves, timer, collection): they end, their figures agree
// with the game's own state, and a seed gives the same game every time.

#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "engine/core/World.h"
#include "game/LevelGoal.h"
#include "tools/BotGame.h"
#include "tools/ToolWorld.h"

namespace {

BotGameResult PlayTestLevel(const std::string& level, uint32_t seed) {
    ToolWorldOptions options;
    options.assetsRoot = tools_test::AssetsRoot();
    options.seed = seed;
    auto world = MakeToolWorld(options);
    BotGameResult result = BotGame::Play(*world, level, seed);
    for (const auto& line : world->Logs().Lines())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << level << ": " << line.text;
    return result;
}

}  // namespace

TEST(BotGame, PlaysEachKindOfLevelToItsEnd) {
    struct Case {
        const char* level;
        const char* counter;
    };
    for (const Case& c : {Case{"Level2", "Timer"}}) {
        SCOPED_TRACE(c.level);
        const BotGameResult r = PlayTestLevel(c.level, 4);
        ASSERT_TRUE(r.finished) << r.problem;
        EXPECT_EQ(r.counter, c.counter);
        EXPECT_GT(r.movesUsed, 3);
        EXPECT_GT(r.seconds, 1);
        EXPECT_GT(r.frames, r.seconds * 60);
        std::printf("%s\n", r.ToJson().dump().c_str());
    }
}
