// The bot's reading of a board: which swaps clear something, and which one a quick player picks.

#include <gtest/gtest.h>

#include "tools/MoveFinder.h"

namespace {
Move M(int x1, int y1, int x2, int y2) {
    return Move{x1, y1, x2, y2};
}
bool SameCells(const Move& a, const Move& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
}  // namespace

TEST(MoveFinder, FindsEverySwapThatMakesALineAndNothingElse) {
    // Rows from the top: only moving the R of (3, 1) left makes a line (R R R in row 1); the
    // obstacle cell holds nothing to swap.
    const BoardView view = BoardView::FromRows({"G B G #", "R R B R", "Y G Y B"});
    const auto moves = MoveFinder::Moves(view);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(SameCells(moves[0], M(2, 1, 3, 1)));
    EXPECT_EQ(moves[0].cleared, 3);
    EXPECT_EQ(moves[0].bombs, 0);
    EXPECT_TRUE(MoveFinder::Moves(BoardView::FromRows({"G B", "B G"})).empty());
    EXPECT_FALSE(
        MoveFinder::Best(BoardView::FromRows({"@ @ @", "Y B M"})).has_value());  // None never matches
}

TEST(MoveFinder, CountsBombsCollectiblesAndTheColourBombsTake) {
    struct Case {
        std::vector<std::string> rows;
        Move best;  // cells and figures of the chosen swap
    };
    const Case cases[] = {
        // A line of four leaves a bomb: chosen over a line of three lower down.
        {{"R R B R", "G Y R B", "M O M M"}, {2, 1, 2, 2, 4, 1, 0}},
        // A colour bomb swapped with a blue takes the three blues and itself.
        {{"* B O", "G B Y", "Y G B"}, {0, 2, 1, 2, 4, 1, 0}},
        // Clearing the cell below a collectible lets it fall a row: chosen over two lines of
        // three made at once elsewhere.
        {{"@ O M O M O", "G Y Y R B R", "Y O M B R B"}, {0, 0, 0, 1, 3, 0, 1}},
        // A row bomb in the line blasts its whole row.
        {{"B O Y M", "Rr G R R", "O B Y B"}, {0, 1, 1, 1, 4, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0]);
        const auto best = MoveFinder::Best(BoardView::FromRows(c.rows));
        ASSERT_TRUE(best.has_value());
        EXPECT_EQ(*best, c.best) << best->x1 << "," << best->y1 << " " << best->x2 << "," << best->y2
                                 << " cleared " << best->cleared << " bombs " << best->bombs << " drop "
                                 << best->collectibleDrop;
    }
}
