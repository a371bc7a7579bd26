// Level1 as shipped: the scene loads without a message, holds the objects a level needs, and a
// click on Start sets up its 7 x 7 board.

#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"
#include "presentation/UIManager.h"

TEST(Level1, LoadsWithItsObjectsAndStartSetsUpTheBoard) {
    engine::test::TestWorld test({.seed = 7, .registerTypes = RegisterMatch3Types});
    engine::World& world = test.GetWorld();
    ASSERT_TRUE(test.LoadScene("Level1"));
    for (const auto& line : world.Logs().Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    Board* board = world.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 7);
    ASSERT_NE(world.FindObjectOfType<GameManager>(), nullptr);
    ASSERT_NE(world.FindWithTag("ParticleManager"), nullptr);
    ASSERT_NE(world.FindObject("SOM"), nullptr);

    test.Step(60);
    world.FindObject("StartButton")->GetComponent<engine::Button>()->Press();
    test.Step(60);
    EXPECT_EQ(world.FindObjectsOfType<GamePiece>().size(), 49u);
    EXPECT_FALSE(world.FindObjectOfType<GameManager>()->IsGameOver());
}
