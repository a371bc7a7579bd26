// Level1 as shipped: the scene loads without a message and is played to its result window only
// through pointer input (the bot presses Start and makes real swaps).

#include <gtest/gtest.h>

#include "board/Board.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/GameManager.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"
#include "presentation/UIManager.h"
#include "tools/Bot.h"

TEST(Level1, LoadsAndIsPlayedThroughInputToTheResultWindow) {
    engine::test::WorldOptions options;
    options.seed = 7;
    engine::test::TestWorld test(options);
    engine::World& world = test.GetWorld();
    RegisterMatch3Types(world.Types());
    ASSERT_TRUE(test.LoadScene("Level1"));
    for (const auto& line : world.Logs().Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    Board* board = world.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 7);
    ASSERT_NE(world.FindObjectOfType<GameManager>(), nullptr);
    ASSERT_NE(world.FindWithTag("ParticleManager"), nullptr);
    ASSERT_NE(world.FindObject("SOM"), nullptr);

    Bot bot(world);
    for (int frame = 0; frame < 60 * 600 && !bot.Done(); ++frame) {
        bot.Update();
        test.Step();
    }
    EXPECT_TRUE(bot.Done()) << "phase " << static_cast<int>(bot.GetPhase()) << ", Start presses " << bot.StartPresses();
    EXPECT_GE(bot.ClearingSwaps(), 3);
    EXPECT_TRUE(world.FindObjectOfType<GameManager>()->IsGameOver());
    test.Step(180);
    // The result window has moved on screen.
    engine::SceneObject* window = world.FindObject("MessageWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->ActiveInHierarchy());
}
