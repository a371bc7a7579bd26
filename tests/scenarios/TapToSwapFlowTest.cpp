// Tap to swap in a shipped timed level, through the pointer: a tap selects a piece and shows its
// ring; when the clock runs out the selection and its ring go.

#include "FlowPlayer.h"
#include "board/Tile.h"

TEST(TapToSwapFlow, TheSelectionGoesWhenTheLevelEnds) {
    flow::Player p;
    ASSERT_TRUE(p.test.LoadScene("Level2"));
    p.StartLevel();
    if (HasFatalFailure()) return;
    Board* board = p.world.FindObjectOfType<Board>();
    ASSERT_TRUE(board->tapToSwap);
    const engine::Vec2 cell = BoardWatch::CellPoint(*board, 2, 2);
    p.Input().PointerDownAtWorld(cell);
    p.world.Step(p.test.FrameTime());
    p.Input().PointerUpAtWorld(cell);
    p.world.Step(p.test.FrameTime());
    ASSERT_NE(board->SelectedTile(), nullptr);
    EXPECT_EQ(board->SelectedTile()->xIndex, 2);
    EXPECT_EQ(board->SelectedTile()->yIndex, 2);
    engine::SceneObject* ring = board->SelectionMarker();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    auto* game = p.world.FindObjectOfType<GameManager>();
    ASSERT_TRUE(p.WaitFor([&] { return game->IsGameOver(); }, 60));
    p.world.Step(p.test.FrameTime());
    EXPECT_EQ(board->SelectedTile(), nullptr);
    EXPECT_FALSE(ring->ActiveInHierarchy());
}
