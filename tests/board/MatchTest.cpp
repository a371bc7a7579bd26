// Match finding: run limits and result order, corners, None and Wild, the small queries, and
// the fast forms against the straightforward ones on many seeded random boards.

#include <random>
#include <utility>

#include "BoardFixture.h"
#include "RandomBoards.h"
#include "board/MatchReference.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

class Matching : public BoardFixture {
  protected:
    // The board's queries against the straightforward ones on the board as it stands: every line,
    // a random list, every cell at lengths 2 to 4 and (with `leftward`) the leftward runs. Counts a
    // board that holds a line in `withLines`.
    void ExpectQueriesEqualTheReference(RandomBoards& boards, std::mt19937& rng, bool leftward,
                                        int& withLines) {
        const PieceList all = board->FindAllMatches();
        withLines += !all.empty();
        ASSERT_EQ(Identities(all), Identities(MatchReference::FindAllMatches(*board)));
        const PieceList list = boards.RandomList(rng);
        ASSERT_EQ(Identities(board->FindMatchesAt(list, 3)),
                  Identities(MatchReference::FindMatchesAt(*board, list, 3)));
        for (int x = 0; x < board->width; ++x)
            for (int y = 0; y < board->height; ++y) {
                const int minLength = 2 + (x + y) % 3;
                ASSERT_EQ(Identities(board->FindMatchesAt(x, y, minLength)),
                          Identities(MatchReference::FindMatchesAt(*board, x, y, minLength)))
                    << x << "," << y;
                if (leftward) {
                    ASSERT_EQ(Identities(board->FindMatches(x, y, Vec2(-1, 0), 3)),
                              Identities(MatchReference::FindMatches(*board, x, y, Vec2(-1, 0), 3)));
                }
            }
    }
};

struct AtCase {
    const char* what;
    Strings rows;
    int x, y;
    Strings expected;  // cells in result order
    bool corner;
};

TEST_F(Matching, FindMatchesAtGivesTheLinesThroughACellInOrder) {
    const Strings kL{"R . . .", "R . . .", "R R R .", "G B G B"};
    // clang-format off
    const AtCase cases[] = {
        {"middle of three: itself, right, left", {"R R R"}, 1, 0, {"1,0", "2,0", "0,0"}, false},
        {"end of three", {"G R R R"}, 1, 0, {"1,0", "2,0", "3,0"}, false},
        {"two are no line", {"R R G B"}, 0, 0, {}, false},
        {"L at its joint: across, then up", kL, 0, 1, {"0,1", "1,1", "2,1", "0,2", "0,3"}, true},
        {"L at the far end of an arm", kL, 2, 1, {"2,1", "1,1", "0,1"}, false},
        {"larger side 3: an L finds nothing", {"R . .", "R . .", "R R R"}, 0, 0, {}, false},
        {"plus at its centre", {". R .", "R R R", ". R ."}, 1, 1, {"1,1", "2,1", "0,1", "1,2", "1,0"}, true},
        {"vertical: up nearest first, then down", {"B", "B", "B", "B"}, 0, 1, {"0,1", "0,2", "0,3", "0,0"}, false},
        {"None never lines up", {"N N N N"}, 1, 0, {}, false},
        {"Wild lines up with Wild", {"W W W R"}, 0, 0, {"0,0", "1,0", "2,0"}, false},
        {"Wild does not join a colour", {"W R R R"}, 0, 0, {}, false},
        {"an empty cell breaks a run", {"R . R R"}, 2, 0, {}, false},
        {"larger side 3: not from an end", {"R R R"}, 0, 0, {}, false},
        {"empty cell", {". R R R"}, 0, 0, {}, false},
    };
    // clang-format on
    for (const AtCase& c : cases) {
        SCOPED_TRACE(c.what);
        Board* fresh = world.CreateObject("Board")->AddComponent<Board>();
        std::swap(board, fresh);
        Build(c.rows);
        const PieceList found = board->FindMatchesAt(c.x, c.y, 3);
        EXPECT_EQ(Cells(found), c.expected);
        EXPECT_EQ(Identities(found), Identities(MatchReference::FindMatchesAt(*board, c.x, c.y, 3)));
        EXPECT_EQ(board->IsCornerMatch(found), c.corner);
        Destroy(&board->Object());
        world.Step(kFrame);
    }
}

TEST_F(Matching, RunsLookAtMostTheLargerSideLessTwoFurtherCells) {
    Build({"R R R R R R R R", "G B G B G B G B"});
    EXPECT_EQ(board->FindHorizontalMatches(0, 1).size(), 7u);  // 6 further cells to the right
    EXPECT_EQ(board->FindHorizontalMatches(3, 1).size(), 8u);
    EXPECT_EQ(Cells(board->FindHorizontalMatches(3, 1)),
              (Strings{"3,1", "4,1", "5,1", "6,1", "7,1", "2,1", "1,1", "0,1"}));
    EXPECT_EQ(board->FindAllMatches().size(), 8u);
}

TEST_F(Matching, OnTinyBoardsRunsStopEarly) {
    Build({"R R"});
    // Larger side 2: no run reaches a second piece, whatever the minimum.
    EXPECT_EQ(board->FindMatches(0, 0, Vec2(1, 0), 1).size(), 1u);
    EXPECT_TRUE(board->FindMatches(0, 0, Vec2(1, 0), 2).empty());
    EXPECT_TRUE(board->FindAllMatches().empty());
}

TEST_F(Matching, ALineOfThreeOnAThreeSideBoardIsFoundFromTheMiddleOnly) {
    Build({"R R R"});
    EXPECT_TRUE(board->FindMatchesAt(0, 0).empty());
    EXPECT_EQ(board->FindMatchesAt(1, 0).size(), 3u);
    EXPECT_TRUE(board->FindMatchesAt(2, 0).empty());
    EXPECT_FALSE(board->HasMatchOnFill(2, 0));
    EXPECT_EQ(Cells(board->FindAllMatches()), (Strings{"1,0", "2,0", "0,0"}));
}

TEST_F(Matching, DirectionsAreClampedAndAZeroDirectionEndsAtOnce) {
    Build({"R R R R"});
    EXPECT_EQ(board->FindMatches(0, 0, Vec2(5.5f, 0), 2).size(), 3u);
    EXPECT_EQ(Cells(board->FindMatches(0, 0, Vec2(0, 0), 1)), (Strings{"0,0"}));
    EXPECT_TRUE(board->FindMatches(9, 0, Vec2(1, 0), 1).empty());
}

TEST_F(Matching, ColourQueries) {
    Build({"R G *", "T- R B"});
    PieceList list{PieceRef(), board->AllGamePieces().At(1, 1), board->AllGamePieces().At(0, 0)};
    EXPECT_EQ(board->FindMatchValue(list), MatchValue::Green);
    EXPECT_EQ(board->FindMatchValue({}), MatchValue::None);
    EXPECT_EQ(Cells(board->FindAllMatchValue(MatchValue::Red)), (Strings{"0,1", "1,0"}));
    EXPECT_TRUE(board->FindAllMatchValue(MatchValue::Cyan).empty());
    EXPECT_EQ(Cells(board->FindAllMatchValue(MatchValue::None)), (Strings{"2,1"}));
    EXPECT_EQ(board->FindGamePieceByMatchValue(board->rowBombPrefabs, MatchValue::Teal),
              rowBombs[MatchValue::Teal]);
    EXPECT_EQ(board->FindGamePieceByMatchValue(board->rowBombPrefabs, MatchValue::None), nullptr);
    EXPECT_EQ(board->FindGamePieceByMatchValue(board->gamePiecePrefabs, MatchValue::Red), nullptr);
    EXPECT_FALSE(board->IsColorBomb(board->PieceAt(0, 0)));
    SceneObject* bomb = board->MakeBomb(colorBomb, 2, 0);
    EXPECT_TRUE(board->IsColorBomb(bomb->GetComponent<GamePiece>()));
    EXPECT_FALSE(board->IsCornerMatch({}));
    EXPECT_FALSE(board->IsCornerMatch({PieceRef(), PieceRef()}));
}

TEST_F(Matching, UnionsKeepOneEmptyEntryAtItsFirstPlace) {
    Build({"R G B"});
    const PieceRef r = board->AllGamePieces().At(0, 0), g = board->AllGamePieces().At(1, 0),
                   b = board->AllGamePieces().At(2, 0);
    const PieceList joined = Union({g, PieceRef(), g, r}, {PieceRef(), b, r});
    EXPECT_EQ(Identities(joined), (std::vector<const GamePiece*>{g.Get(), nullptr, r.Get(), b.Get()}));
    EXPECT_EQ(Identities(joined),
              Identities(MatchReference::Union({g, PieceRef(), g, r}, {PieceRef(), b, r})));
}

TEST_F(Matching, FastQueriesEqualTheStraightforwardOnesOnRandomBoards) {
    RandomBoards boards(*this, world, board, 10);
    std::mt19937 rng(20240611);
    int withLines = 0;
    for (int i = 0; i < 10000; ++i) {
        boards.Fill(rng, 3 + i % 4);
        SCOPED_TRACE("board " + std::to_string(i) + ": " + ::testing::PrintToString(Colours()));
        ASSERT_NO_FATAL_FAILURE(ExpectQueriesEqualTheReference(boards, rng, true, withLines));
    }
    EXPECT_GT(withLines, 4000);  // the boards do hold lines
}

// Grids of at most 64 cells keep a mask a colour beside the grid, and the queries answer from
// those when every piece is at its own cell: the same comparisons on such grids, with and
// without empty cells, destroyed, None and Wild pieces and pieces in two cells.
TEST_F(Matching, FastQueriesEqualTheStraightforwardOnesOnRandomBoardsOfAtMost64Cells) {
    RandomBoards boards(*this, world, board, 8);
    std::mt19937 rng(20261225);
    int withLines = 0, regular = 0;
    for (int i = 0; i < 10000; ++i) {
        boards.Fill(rng, 2 + i % 5, i % 3 != 0);  // a third of them pieces of colours only
        SCOPED_TRACE("board " + std::to_string(i) + ": " + ::testing::PrintToString(Colours()));
        regular += std::as_const(*board).AllGamePieces().Colours().regular;
        ASSERT_NO_FATAL_FAILURE(ExpectQueriesEqualTheReference(boards, rng, false, withLines));
    }
    EXPECT_GT(withLines, 4000);
    EXPECT_GT(regular, 4000);  // most answers came from the masks
}

// The colour plane follows a piece that changes in place: a new colour, destruction. A colour
// written straight into a piece is not seen until the grid is told, and the soak's check names it.
TEST_F(Matching, TheColourPlaneFollowsPiecesThatChangeInPlace) {
    Build({"R R G B", "B G B G"});
    EXPECT_TRUE(board->FindAllMatches().empty());
    board->PieceAt(2, 1)->ChangeColor(board->PieceAt(0, 1));
    EXPECT_EQ(Cells(board->FindAllMatches()), (Strings{"0,1", "1,1", "2,1"}));
    EXPECT_FALSE(boardObject->GetComponent<BoardDeadlock>()->IsDeadlocked(board->AllGamePieces()));
    Destroy(&board->PieceAt(1, 1)->Object());
    world.Step(kFrame);
    EXPECT_TRUE(board->FindAllMatches().empty());
    EXPECT_EQ(std::as_const(*board).AllGamePieces().PlaneProblem(), "");

    board->PieceAt(3, 0)->matchValue = MatchValue::Red;  // written behind the grid's back
    EXPECT_NE(std::as_const(*board).AllGamePieces().PlaneProblem(), "");
    std::as_const(*board).AllGamePieces().MarkStale();
    EXPECT_EQ(std::as_const(*board).AllGamePieces().PlaneProblem(), "");
}

// Boards wider or taller than one mask word take the cell-by-cell path; both give the same lists.
TEST_F(Matching, TheWholeBoardQueryEqualsTheStraightforwardOneOnLargeBoards) {
    RandomBoards boards(*this, world, board, 66);
    std::mt19937 rng(77);
    // clang-format off
    const std::pair<int, int> sizes[] = {
        {64, 6},
        {6, 64},
        {65, 4},
        {4, 65},
        {66, 8},
        {64, 1},
    };
    // clang-format on
    for (auto [w, h] : sizes) {
        for (int colours : {3, 5}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", colours " +
                         std::to_string(colours));
            boards.Fill(rng, w, h, colours, true);
            ASSERT_EQ(Identities(board->FindAllMatches()),
                      Identities(MatchReference::FindAllMatches(*board)));
            boards.Fill(rng, w, h, colours, false);  // no empty cells and no piece in two cells
            const PieceList all = board->FindAllMatches();
            EXPECT_FALSE(all.empty());
            ASSERT_EQ(Identities(all), Identities(MatchReference::FindAllMatches(*board)));
        }
    }
}

}  // namespace
