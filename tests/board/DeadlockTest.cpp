// Deadlock test and shuffle: the move patterns, the odd piece's recorded cell, the early-exit
// test against the full scan on many seeded boards, and a deadlocked board shuffling itself.

#include <cstdio>
#include <random>
#include <utility>

#include "BoardFixture.h"
#include "RandomBoards.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

class Deadlock : public BoardFixture {
  public:
    BoardDeadlock* Test() { return boardObject->GetComponent<BoardDeadlock>(); }
};

struct MoveCase {
    const char* what;
    Strings rows;
    int x, y;
    bool checkRow;
    bool move;
};

TEST_F(Deadlock, MovePatterns) {
    const MoveCase cases[] = {
        {"a line of three already", {"R R R"}, 0, 0, true, true},
        {"A A B, nothing beside B", {"R R G"}, 0, 0, true, false},
        {"A A B with A above B", {". . R", "R R G"}, 0, 0, true, true},
        {"A A B with A below B", {"R R G", ". . R"}, 0, 1, true, true},
        {"A A B with A right of B", {"R R G R"}, 0, 0, true, true},
        {"A B A with A above B", {". R .", "R G R"}, 0, 0, true, true},
        {"column A A B with A right of B", {"G R", "R .", "R ."}, 0, 0, false, true},
        {"None never pairs", {". . N", "N N G"}, 0, 0, true, false},
        {"three None", {"N N N"}, 0, 0, true, false},
        {"an empty cell in the line", {". R .", "R . R"}, 0, 0, true, false},
        {"too near the right edge", {"G R R"}, 1, 0, true, false},
        {"too near the top", {"R", "R"}, 0, 0, false, false},
        {"a bomb of the colour counts", {". . R-", "R R G"}, 0, 0, true, true},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Board* fresh = world.CreateObject("Board")->AddComponent<Board>();
        Destroy(&board->Object());
        board = fresh;
        boardObject = &fresh->Object();
        Build(c.rows);
        EXPECT_EQ(Test()->HasMoveAt(board->AllGamePieces(), c.x, c.y, 3, c.checkRow), c.move);
        EXPECT_EQ(Test()->IsDeadlocked(board->AllGamePieces()),
                  Test()->IsDeadlockedFullScan(board->AllGamePieces()));
    }
}

TEST_F(Deadlock, NeighboursAreTakenAtTheOddPiecesRecordedCell) {
    Build({"R R G T", "Y O B R"});
    EXPECT_FALSE(Test()->HasMoveAt(board->AllGamePieces(), 0, 1, 3, true));
    board->PieceAt(2, 1)->SetCoord(3, 1);  // its recorded cell now has a red neighbour below
    EXPECT_TRUE(Test()->HasMoveAt(board->AllGamePieces(), 0, 1, 3, true));
    EXPECT_FALSE(Test()->IsDeadlocked(board->AllGamePieces()));
}

TEST_F(Deadlock, TheLastQualifyingColourGroupWins) {
    Build({"R G R G B"});
    const PieceList line{board->AllGamePieces().At(0, 0), board->AllGamePieces().At(1, 0),
                         board->AllGamePieces().At(2, 0), board->AllGamePieces().At(3, 0),
                         board->AllGamePieces().At(4, 0)};
    EXPECT_EQ(Cells(Test()->GetMinimumMatches(line, 2)), (Strings{"1,0", "3,0"}));
    EXPECT_TRUE(Test()->GetMinimumMatches(line, 3).empty());
}

TEST_F(Deadlock, ABoardWithNoCellsIsDeadlockedAndSaysSo) {
    Build({});
    EXPECT_TRUE(Test()->IsDeadlocked(board->AllGamePieces()));
    EXPECT_EQ(world.Logs().Count("======== BOARD DEADLOCKED ========="), 1);
    Build({"R G B", "G B R"});
    world.Logs().Clear();
    EXPECT_TRUE(Test()->IsDeadlocked(board->AllGamePieces()));
    EXPECT_EQ(world.Logs().Count("======== BOARD DEADLOCKED ========="), 1);
}

TEST_F(Deadlock, TheEarlyExitTestGivesTheFullScansVerdictOnRandomBoards) {
    RandomBoards boards(*this, world, board, 9);
    std::mt19937 rng(7);
    int deadlocked = 0;
    for (int i = 0; i < 12000; ++i) {
        // Seven colours on full boards are often without a move; fewer colours and gaps vary it.
        const bool nearDead = i % 2 == 0;
        if (nearDead) {
            boards.Fill(rng, 9, 9, 7, i % 4 == 0);
        } else {
            boards.Fill(rng, 3 + i % 5, true);
        }
        const bool fast = Test()->IsDeadlocked(board->AllGamePieces());
        ASSERT_EQ(fast, Test()->IsDeadlockedFullScan(board->AllGamePieces()))
            << "board " << i << ": " << ::testing::PrintToString(Colours());
        deadlocked += fast;
    }
    EXPECT_GT(deadlocked, 2000);
}

// Grids of at most 64 cells answer from their colour masks when every piece is at its own cell.
TEST_F(Deadlock, TheTestOnColourMasksGivesTheFullScansVerdictOnBoardsOfAtMost64Cells) {
    RandomBoards boards(*this, world, board, 8);
    std::mt19937 rng(11);
    int deadlocked = 0, regular = 0;
    for (int i = 0; i < 12000; ++i) {
        if (i % 2 == 0) {
            boards.Fill(rng, 8, 8, 7, i % 4 == 0);
        } else {
            boards.Fill(rng, 2 + i % 6, i % 3 != 0);
        }
        regular += std::as_const(*board).AllGamePieces().Colours().regular;
        const bool fast = Test()->IsDeadlocked(board->AllGamePieces());
        ASSERT_EQ(fast, Test()->IsDeadlockedFullScan(board->AllGamePieces()))
            << "board " << i << ": " << ::testing::PrintToString(Colours());
        deadlocked += fast;
    }
    std::printf("[ figures  ] %d deadlocked, %d regular of 12000\n", deadlocked, regular);
    EXPECT_GT(deadlocked, 1000);
    EXPECT_GT(regular, 6000);
}

// (x + 2y) mod 3 gives three colours with no two alike on any line of three cells: no move.
Strings StripedDeadlock() {
    return {"B R G B R", "R G B R G", "G B R G B", "B R G B R", "R G B # G"};
}

TEST_F(Deadlock, ADeadlockedBoardShufflesAndPlayResumes) {
    Strings rows = StripedDeadlock();
    rows[0] = "B R G B- *";  // a blue row bomb and a collectible in the pattern
    Build(rows);
    ASSERT_TRUE(Test()->IsDeadlockedFullScan(board->AllGamePieces()));
    world.Logs().Clear();
    GamePiece* bomb = board->PieceAt(3, 4);
    GamePiece* collectiblePiece = board->PieceAt(4, 4);
    std::vector<GamePiece*> normals;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if (GamePiece* p = board->PieceAt(x, y); p && BoardShuffler::IsNormalPiece(p))
                normals.push_back(p);
    board->ClearAndRefillBoard(3, 0);  // the obstacle's empty cell: nothing to clear, then the test
    int frames = 0;
    while (world.Logs().Count("======== BOARD DEADLOCKED =========") == 0 && frames++ < 600)
        world.Step(kFrame);
    ASSERT_LT(frames, 600);
    const double deadlockedAt = Time::TimeSinceStart();
    Seconds(0.9f);
    EXPECT_EQ(board->PieceAt(0, 0), normals[0]);  // nothing moves during the first second
    // The frame of the shuffle: normal pieces change cells, the bomb and the collectible stay.
    auto unchanged = [&] {
        size_t same = 0, i = 0;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                if (GamePiece* p = board->PieceAt(x, y); p && BoardShuffler::IsNormalPiece(p))
                    same += i < normals.size() && normals[i++] == p;
        return same == normals.size();
    };
    for (int i = 0; i < 30 && unchanged(); ++i) world.Step(kFrame);
    EXPECT_FALSE(unchanged());
    EXPECT_EQ(board->PieceAt(3, 4), bomb);
    EXPECT_EQ(board->PieceAt(4, 4), collectiblePiece);
    Settle();
    EXPECT_GE(Time::TimeSinceStart() - deadlockedAt, 2.0);
    EXPECT_TRUE(board->PlayerInputEnabled());
    EXPECT_FALSE(board->isRefilling);
    EXPECT_FALSE(Test()->IsDeadlockedFullScan(board->AllGamePieces()));
    EXPECT_EQ(board->PieceAt(3, 0), nullptr);  // the obstacle stays empty
    ExpectConsistentGrid();
}

TEST_F(Deadlock, ShuffleBoardRunsOnlyWhileInputIsEnabled) {
    Build(StripedDeadlock());
    board->ClearAndRefillBoard(3, 0);
    board->ShuffleBoard();  // input is off: nothing
    Frames(1);
    EXPECT_EQ(world.Logs().Count("======== BOARD DEADLOCKED ========="), 0);
    Settle();
    world.Logs().Clear();
    board->TestDeadlock();
    EXPECT_EQ(world.Logs().Count("======== BOARD DEADLOCKED ========="), 0);
}

TEST_F(Deadlock, ShuffleListAndFillFromListKeepTheirLimits) {
    Build({"R G", "B #"});
    auto* shuffler = boardObject->GetComponent<BoardShuffler>();
    PieceList none, one{board->AllGamePieces().At(0, 0)};
    shuffler->ShuffleList(none);
    shuffler->ShuffleList(one);
    EXPECT_EQ(one.size(), 1u);
    PieceList three{board->AllGamePieces().At(0, 0), board->AllGamePieces().At(0, 1),
                    board->AllGamePieces().At(1, 1)};
    PieceList shuffled = three;
    shuffler->ShuffleList(shuffled);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), three.begin()));
    // Taken off, then put back: the obstacle cell is skipped; a list of one re-rolls itself.
    PieceList pieces = shuffler->RemoveNormalPieces(board->AllGamePieces());
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(board->PieceAt(0, 0), nullptr);
    board->FillBoardFromList({pieces[0]});
    EXPECT_EQ(board->PieceAt(0, 0), pieces[0].Get());
    EXPECT_EQ(board->PieceAt(0, 1), nullptr);  // the queue ran empty: the rest waits for the refill
    EXPECT_EQ(board->PieceAt(1, 0), nullptr);
}

TEST_F(Deadlock, WhenEveryArrangementMakesALineEachCellStopsAfterAHundredExchanges) {
    Build({"R R R R"});
    auto* shuffler = boardObject->GetComponent<BoardShuffler>();
    PieceList pieces = shuffler->RemoveNormalPieces(board->AllGamePieces());
    board->FillBoardFromList(pieces);
    EXPECT_EQ(board->FindAllMatches().size(), 4u);
    shuffler->MovePieces(board->AllGamePieces(), 0.3f);
    Seconds(0.5f);
    ExpectConsistentGrid();
}

}  // namespace
