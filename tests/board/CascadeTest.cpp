// The cascade: scores and the multiplier, the bonus sound, bomb blasts and chains, collectibles
// spared, blasted and collected at the bottom, falls past obstacles, breakable tiles, and the
// reports through the game manager (an idle one, made by the lookup) and the sound manager.

#include "BoardFixture.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "presentation/SoundManager.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

class Cascade : public BoardFixture {
  public:
    std::shared_ptr<AudioClip> bonus;

    Cascade() {
        // Refills of colour None never make a line, so every score below is the board's own.
        board->gamePiecePrefabs = {Ref<SceneObject>(noneTemplate)};
        bonus = std::make_shared<AudioClip>();
        bonus->name = "bonus";
        bonus->length = 0.5f;
        SoundManager::Instance()->bonusClips = {bonus};
    }
    int Score() { return ScoreManager::Instance()->CurrentScore(); }
    int BonusSounds() {
        int n = 0;
        for (SceneObject* o : world.Objects())
            if (o && o->Name() == "SoundFXbonus") ++n;
        return n;
    }
    PieceList At(std::initializer_list<std::pair<int, int>> cells) {
        PieceList list;
        for (auto [x, y] : cells) list.push_back(board->AllGamePieces().At(x, y));
        return list;
    }
};

TEST_F(Cascade, ALineOfThreeScoresSixtyAndALineOfFourOneHundredSixty) {
    Build({"R R R R _ _", "_ _ _ _ _ _", "_ _ _ _ _ _", "_ _ _ _ _ _"});
    board->ClearAndRefillBoard(At({{0, 3}, {1, 3}, {2, 3}}));
    Settle();
    EXPECT_EQ(Score(), 60);
    board->ClearAndRefillBoard(At({{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
    Settle();
    EXPECT_EQ(Score(), 60 + 160);
    EXPECT_EQ(BonusSounds(), 0);
}

TEST_F(Cascade, ALineAfterTheCollapseScoresAtTwoWithTheBonusSound) {
    Build({"_ _ _ _ _", "G _ _ _ _", "R _ _ _ _", "R _ _ _ _", "R G G _ _"});
    bool sounded = false;
    board->ClearAndRefillBoard(At({{0, 0}, {0, 1}, {0, 2}}));
    while (board->isRefilling) {
        world.Step(kFrame);
        sounded |= BonusSounds() > 0;
    }
    EXPECT_EQ(Score(), 60 + 3 * 20 * 2);
    EXPECT_TRUE(sounded);
}

TEST_F(Cascade, ALineOnlyAfterTheRefillScoresAtTwoWithoutTheSound) {
    Build({"R R R _ _", "_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _"});
    board->gamePiecePrefabs = {Ref<SceneObject>(pieceTemplates[MatchValue::Teal])};
    board->fillYOffset = 0;
    board->ClearAndRefillBoard(At({{0, 4}, {1, 4}, {2, 4}}));
    // The refill of one colour keeps a line of teal in the top row after its retries.
    for (int i = 0;
         i < 600 && !(board->PieceAt(2, 4) && board->PieceAt(2, 4)->matchValue == MatchValue::Teal); ++i)
        world.Step(kFrame);
    board->gamePiecePrefabs = {Ref<SceneObject>(noneTemplate)};
    Settle();
    EXPECT_EQ(Score(), 60 + 3 * 20 * 2);
    EXPECT_EQ(BonusSounds(), 0);
}

TEST_F(Cascade, BlastsClearRowsColumnsAndBlocksAndABombReachedSecondDoesNotBlast) {
    struct Case {
        const char* what;
        Strings rows;
        std::vector<std::pair<int, int>> line;
        std::vector<std::pair<int, int>> cleared;  // besides the line
        std::vector<std::pair<int, int>> kept;
    };
    // clang-format off
    const Case cases[] = {
        {"row bomb", {"_ _ _ _ _", "R- R R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, {{3, 1}, {4, 1}}, {{0, 0}}},
        {"column bomb", {"_ _ _ _ _", "R| R R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, {{0, 0}, {0, 2}}, {{3, 1}}},
        {"adjacent bomb at the edge", {"_ _ _ _ _", "R+ R R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, {{0, 0}, {1, 0}, {0, 2}, {1, 2}}, {{2, 0}, {3, 1}}},
        {"A reaches B, B's blast applies; C reached by B only is cleared without its own", {"_ _ _ _ G|", "_ _ _ _ _", "_ _ _ _ _", "R- R R _ G|", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, {{3, 1}, {4, 1}, {4, 0}, {4, 2}, {4, 3}, {4, 4}}, {{3, 4}}},
        {"a colour bomb in a line is cleared without a blast", {"_ _ _ _ _", "@ R R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, {}, {{0, 0}, {0, 2}, {3, 1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board* fresh = world.CreateObject("Board")->AddComponent<Board>();
        fresh->gamePiecePrefabs = board->gamePiecePrefabs;
        Destroy(&board->Object());
        board = fresh;
        Build(c.rows);
        std::vector<Ref<GamePiece>> gone, stay;
        for (auto [x, y] : c.line) gone.emplace_back(board->PieceAt(x, y));
        for (auto [x, y] : c.cleared) gone.emplace_back(board->PieceAt(x, y));
        for (auto [x, y] : c.kept) stay.emplace_back(board->PieceAt(x, y));
        PieceList line;
        for (auto [x, y] : c.line) line.push_back(board->AllGamePieces().At(x, y));
        board->ClearAndRefillBoard(line);
        Seconds(0.3f);  // just after the first clear
        for (auto& r : gone) EXPECT_FALSE(r);
        for (auto& r : stay) EXPECT_TRUE(r);
        Settle();
    }
}

TEST_F(Cascade, BombsSpareCollectiblesUnlessClearedByBombAndTheBottomRowCollects) {
    Build({"_ _ _ _ _", "_ _ _ _ _", "* _ _ _ _", "R- R R * _"});
    board->PieceAt(3, 0)->GetComponent<Collectible>()->clearedByBomb = true;
    board->PieceAt(3, 0)->GetComponent<Collectible>()->clearedAtBottom = false;  // only the blast takes it
    board->collectibleCount = 2;
    Ref<GamePiece> spared(board->PieceAt(0, 1)), blasted(board->PieceAt(3, 0));
    board->ClearAndRefillBoard(At({{0, 0}, {1, 0}, {2, 0}}));
    Seconds(0.3f);
    EXPECT_FALSE(blasted);
    EXPECT_TRUE(spared);
    EXPECT_EQ(board->collectibleCount, 1);
    // The spared one then falls to the bottom row and is collected there.
    Settle();
    EXPECT_FALSE(spared);
    EXPECT_EQ(board->collectibleCount, 0);
    EXPECT_GT(Score(), 4 * 40);
}

TEST_F(Cascade, ACollectibleThatStaysAtTheBottomIsKept) {
    Build({"_ _ _ _ _", "_ * _ _ _", "R R R _ _"});
    board->PieceAt(1, 1)->GetComponent<Collectible>()->clearedAtBottom = false;
    Ref<GamePiece> kept(board->PieceAt(1, 1));
    board->ClearAndRefillBoard(At({{0, 0}, {1, 0}, {2, 0}}));
    Settle();
    EXPECT_TRUE(kept);
    EXPECT_EQ(board->PieceAt(1, 0), kept.Get());
}

TEST_F(Cascade, PiecesFallPastObstaclesInTwiceTheRowTime) {
    Build({"G _ _ _", "# _ _ _", "R _ _ _", "_ _ _ _"});
    GamePiece* falling = board->PieceAt(0, 3);
    board->ClearAndRefillBoard(0, 1);
    Seconds(0.2f + 0.25f + 0.01f);  // the clear, then the collapse starts
    EXPECT_EQ(board->PieceAt(0, 1), falling);
    EXPECT_TRUE(falling->IsMoving());
    Seconds(0.2f);
    EXPECT_FALSE(falling->IsMoving());
    EXPECT_EQ(falling->Object().Position(), Vec3(0, 1, 0));
    Settle();
    EXPECT_EQ(board->PieceAt(0, 2), nullptr);  // the obstacle cell stays empty
}

TEST_F(Cascade, AClearedPieceBreaksTheTileUnderIt) {
    Build({"_ _ _ _", "R1 R R _", "_ _ _ _"});
    board->ClearAndRefillBoard(At({{0, 1}, {1, 1}, {2, 1}}));
    Settle();
    EXPECT_EQ(board->TileAt(0, 1)->tileType, TileType::Normal);
    EXPECT_EQ(board->TileAt(0, 1)->breakableValue, 0);
}

TEST_F(Cascade, SwapsAreRefusedOnceTheGameIsOver) {
    Build({"_ _ _ _", "R G R R", "_ R _ _"});
    GameManager::Instance()->SetIsGameOver(true);
    board->TileAt(1, 0)->OnPointerDown({});
    board->TileAt(1, 1)->OnPointerEnter({});
    board->TileAt(1, 0)->OnPointerUp({});
    EXPECT_FALSE(board->isSwiping);
    EXPECT_EQ(Score(), 0);
}

TEST_F(Cascade, ClearAndRefillOnAnEmptyCellMovesNothingAndStillTestsForDeadlock) {
    Build({"R R G B", "G . R R", "B G R G"});
    std::vector<GamePiece*> before;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) before.push_back(board->PieceAt(x, y));
    board->fillYOffset = 0;
    board->ClearAndRefillBoard(1, 1);
    Settle();
    EXPECT_EQ(world.Logs().Count("======== BOARD DEADLOCKED ========="), 0);  // tested: a move is left
    size_t i = 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y, ++i) {
            if (x != 1 || y != 1) {
                EXPECT_EQ(board->PieceAt(x, y), before[i]);
            }
        }
    }
    EXPECT_NE(board->PieceAt(1, 1), nullptr);  // the refill
    EXPECT_EQ(Score(), 0);
}

TEST_F(Cascade, BlastListsAndCollapseHelpers) {
    Build({"R G B", "G . R", "B G R"});
    EXPECT_EQ(Cells(board->GetAdjacentPieces(0, 0)),
              (Strings{"0,0", "0,1", "1,0", "-"}));  // empty cells listed
    EXPECT_EQ(Cells(board->GetAdjacentPieces(1, 1)).size(), 9u);
    EXPECT_EQ(Cells(board->GetRowPieces(1)), (Strings{"0,1", "2,1"}));
    EXPECT_EQ(Cells(board->GetColumnPieces(1)), (Strings{"1,0", "1,2"}));
    EXPECT_EQ(board->GetColumns(At({{2, 0}, {1, 1}, {0, 2}, {2, 2}, {0, 0}})), (std::vector<int>{2, 0}));

    // Arrival is signed: only a piece above or to the right of its cell is still on its way.
    GamePiece* p = board->PieceAt(0, 0);
    const PieceList one = At({{0, 0}});
    for (auto [offset, collapsed] :
         {std::pair{Vec3(0, 0.5f, 0), false}, std::pair{Vec3(0.5f, 0, 0), false},
          std::pair{Vec3(0, -0.5f, 0), true}, std::pair{Vec3(-0.5f, 0, 0), true}}) {
        p->Object().SetPosition(offset);
        EXPECT_EQ(board->IsCollapsed(one), collapsed) << offset.x << "," << offset.y;
    }
    EXPECT_TRUE(board->IsCollapsed({}));
}

TEST_F(Cascade, AnEmptyEntryCountsTowardsTheBonusAndOutsideCellsStartNothing) {
    Build({"_ _ _ _", "R R R _", "_ _ _ _"});
    board->ClearAndRefillBoard(9, 9);
    EXPECT_FALSE(board->isRefilling);
    PieceList line = At({{0, 1}, {1, 1}, {2, 1}});
    line.push_back(PieceRef());  // four entries, one of them empty: the bonus applies
    board->ClearAndRefillBoard(line);
    Settle();
    EXPECT_EQ(Score(), 3 * (20 + 20));
}

// The shuffle starts a cascade beside the one that ran it; whichever ends first leaves input off
// while the other still clears and lets pieces fall.
TEST_F(Cascade, InputReturnsOnlyWhenTheLastOfTwoCascadesEnds) {
    Build({"_ _ _ _ .", "G _ _ _ _", "R _ _ _ _", "R _ _ _ _", "R G G _ _"});
    board->ClearAndRefillBoard(At({{0, 0}, {0, 1}, {0, 2}}));  // a line, then a second after the fall
    board->ClearAndRefillBoard(4, 4);                          // nothing to clear: ends within a second
    Seconds(1.2f);
    EXPECT_FALSE(board->PlayerInputEnabled());
    EXPECT_TRUE(board->isRefilling);
    Settle();
    EXPECT_TRUE(board->PlayerInputEnabled());
    EXPECT_FALSE(board->isRefilling);
    ExpectConsistentGrid();
}

}  // namespace
