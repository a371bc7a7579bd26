// The goal window of a shipped level through pointer input: taps on Start while the window still
// slides in do nothing, so the game never begins under a window that cannot leave; a tap once it
// rests slides it away and sets up the board.

#include "FlowPlayer.h"
#include "presentation/MessageWindow.h"
#include "presentation/RectXformMover.h"
#include "presentation/UIManager.h"

TEST(StartWindow, StartTappedWhileTheWindowSlidesInNeverLeavesItOverTheBoard) {
    flow::Player p;
    ASSERT_TRUE(p.test.LoadScene("Level1"));
    MessageWindow* window = UIManager::Instance()->messageWindow.Get();
    ASSERT_NE(window, nullptr);
    auto* mover = window->GetComponent<RectXformMover>();
    Board* board = p.world.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);

    // A tap every other frame while the window comes in, from its first frame on screen.
    ASSERT_TRUE(p.WaitFor([&] { return mover->IsMoving(); }, 1));
    int taps = 0;
    for (; taps < 20 && mover->IsMoving(); ++taps) p.Tap("StartButton");
    EXPECT_GE(taps, 10);
    p.Wait(2);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_NEAR(window->Object().Rect()->anchoredPosition.y, 0, 0.01f);  // resting on screen
    EXPECT_FALSE(BoardWatch::HasPieces(*board));                         // and the game waits for it

    p.Tap("StartButton");
    ASSERT_TRUE(p.WaitFor([&] { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); }, 10));
    EXPECT_NEAR(window->Object().Rect()->anchoredPosition.y, 1600, 0.01f);  // gone off the top
    EXPECT_EQ(p.Problems(), "");
}
