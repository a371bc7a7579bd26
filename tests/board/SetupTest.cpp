// Board set-up: tiles and their names, starting pieces, the fill that avoids lines (and its cap
// of 100 retries), collectibles in the top row, placement rules and the camera framing.

#include <set>

#include "BoardFixture.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Sets up boards of various sizes from the fixture's templates and checks what ends up in the
// grid, in the world and in the log. A test first fills in the board's fields, such as its
// starting tiles and chances, then calls Sized, and only then SetupBoard, which reads those
// fields. The step inside Sized runs the board's first activation, so that it comes before the
// set-up and not in the middle of the checks. Tests about placement set fillYOffset to 0, while
// the drop test gives it a height and follows a piece down. Some tests call a single board method
// instead of the whole set-up.
class Setup : public BoardFixture {
  protected:
    /// An empty board of the given size with the first activation done.
    void Sized(int w, int h) {
        board->width = w;
        board->height = h;
        world.Step(kFrame);
    }
};

TEST_F(Setup, EveryCellGetsATileNamedAfterItAndStartingTilesOutsideAreSkipped) {
    board->startingTiles.push_back({Ref<SceneObject>(tileObstacle), 2, 1, 0});
    board->startingTiles.push_back({Ref<SceneObject>(tileObstacle), 9, 9, 0});  // outside
    Sized(4, 8);
    board->SetupBoard();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 8; ++y) {
            Tile* tile = board->TileAt(x, y);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->Object().Name(), "Tile (" + std::to_string(x) + "," + std::to_string(y) + ")");
            EXPECT_EQ(tile->Object().Parent(), boardObject);
            EXPECT_EQ(tile->GetBoard(), board);
        }
    EXPECT_EQ(world.FindObject("Tile (0,7)"), &board->TileAt(0, 7)->Object());
    EXPECT_EQ(board->TileAt(2, 1)->tileType, TileType::Obstacle);
    EXPECT_EQ(world.FindObject("Tile (9,9)"), nullptr);
}

TEST_F(Setup, TheFillLeavesObstaclesEmptyAndMakesNoLines) {
    // The obstacles take the diagonal cells (0,0) to (3,3), which is why the loop below expects a
    // cell to be empty exactly when x == y and x < 4.
    for (int i = 0; i < 4; ++i) board->startingTiles.push_back({Ref<SceneObject>(tileObstacle), i, i, 0});
    board->chanceForCollectible = 0;
    Sized(8, 8);
    board->SetupBoard();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(board->PieceAt(x, y) == nullptr, x == y && x < 4) << x << "," << y;
    EXPECT_TRUE(board->FindAllMatches().empty())
        << ::testing::PrintToString(Colours()) << ::testing::PrintToString(Cells(board->FindAllMatches()));
    ExpectConsistentGrid();
}

TEST_F(Setup, WithOneTemplateEachCellIsRetriedAHundredTimesThenKeepsItsPiece) {
    // {width, pieces made}: on a row of 3 no run reaches a third piece, so nothing is retried;
    // on a row of 4 the last two cells complete a line and each is retried 100 times.
    // clang-format off
    const std::pair<int, size_t> cases[] = {
        {3, 3u},
        {4, 2u + 101u + 101u},
    };
    // clang-format on
    for (auto [w, made] : cases) {
        // A new board is used for each case, with no tile template set, so the objects that
        // SetupBoard adds are pieces alone.
        Board* b = world.CreateObject("Board")->AddComponent<Board>();
        b->gamePiecePrefabs = {Ref<SceneObject>(pieceTemplates[MatchValue::Red])};
        b->chanceForCollectible = 0;
        b->width = w;
        b->height = 1;
        world.Step(kFrame);
        // The count is compared before any frame runs, so pieces thrown away by the retries are
        // still in it. For the row of 4, cells 0 and 1 make one piece each and cells 2 and 3 make
        // 1 + 100 each, 204 in all.
        const size_t before = world.ObjectCount();
        b->SetupBoard();
        EXPECT_EQ(world.ObjectCount() - before, made) << w;
        world.Step(kFrame);
        // On the row of 3 the check during the fill let the third piece pass, yet the full search
        // reports all three.
        EXPECT_EQ(b->FindAllMatches().size(), static_cast<size_t>(w));  // the kept pieces make a line
        // The board is destroyed and a frame run before the next case takes its own starting
        // count.
        Destroy(&b->Object());
        world.Step(kFrame);
    }
}

TEST_F(Setup, CollectiblesGoToTheFirstEmptyTopCellsUpToTheMaximum) {
    board->collectiblePrefabs = {Ref<SceneObject>(collectible)};
    // With a chance of 1 nothing but the maximum stops collectibles. On a board 6 wide and 4 high
    // they fill (0,3), (1,3) and (2,3), and the other top cells get ordinary pieces.
    board->chanceForCollectible = 1;
    board->maxCollectibles = 3;
    board->fillYOffset = 0;
    Sized(6, 4);
    board->SetupBoard();
    world.Step(kFrame);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 4; ++y) {
            const bool isCollectible = board->PieceAt(x, y)->GetComponent<Collectible>() != nullptr;
            EXPECT_EQ(isCollectible, y == 3 && x < 3) << x << "," << y;
        }
    }
    EXPECT_EQ(board->collectibleCount, 3);
    EXPECT_EQ(board->FindAllCollectibles().size(), 3u);
    EXPECT_EQ(board->PieceAt(0, 3)->matchValue, MatchValue::None);
}

TEST_F(Setup, StartingCollectiblesCountAndStartingPiecesOutsideAreNotEntered) {
    board->collectiblePrefabs = {Ref<SceneObject>(collectible)};
    board->chanceForCollectible = 1;
    board->maxCollectibles = 2;
    // This collectible uses up one of the two allowed, leaving room for a single one in the top
    // row. It lies at y = 0, so the count over row 2 below does not include it.
    board->startingGamePieces.push_back({Ref<SceneObject>(collectible), 1, 0, 0});
    board->startingGamePieces.push_back({Ref<SceneObject>(pieceTemplates[MatchValue::Red]), 5, 7, 0});
    board->fillYOffset = 0;
    Sized(3, 3);
    board->SetupBoard();
    EXPECT_NE(board->PieceAt(1, 0)->GetComponent<Collectible>(), nullptr);
    int collectibles = 0;
    for (int x = 0; x < 3; ++x) collectibles += board->PieceAt(x, 2)->GetComponent<Collectible>() != nullptr;
    EXPECT_EQ(collectibles, 1);  // one starting collectible + one added = maximum 2
    EXPECT_EQ(board->collectibleCount, 2);
    // The grid cannot reach this piece, so the whole world is searched. With no drop offset, the
    // pieces on a 3 x 3 board stay at y = 2 or lower, so (5, 7, 0) can only be the one placed
    // outside.
    SceneObject* outside = nullptr;
    for (GamePiece* p : world.FindObjectsOfType<GamePiece>())
        if (p->matchValue == MatchValue::Red && p->Object().Position() == Vec3(5, 7, 0))
            outside = &p->Object();
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->Parent(), nullptr);
}

TEST_F(Setup, FilledPiecesDropFromTheOffsetOrAppearAtOnce) {
    board->chanceForCollectible = 0;
    Sized(2, 2);
    board->fillYOffset = 10;
    board->fillMoveTime = 0.5f;
    board->SetupBoard();
    // The grid holds the piece as soon as the set-up returns, while it is still falling; the last
    // check finds the same piece there after it has landed.
    GamePiece* p = board->PieceAt(1, 1);
    EXPECT_TRUE(p->IsMoving());
    EXPECT_GT(p->Object().Position().y, 10.0f);  // started at 11, first step taken
    // Slightly longer than the move time of 0.5 s, so the drop has ended.
    Seconds(0.6f);
    EXPECT_FALSE(p->IsMoving());
    EXPECT_EQ(p->Object().Position(), Vec3(1, 1, 0));
    EXPECT_EQ(board->PieceAt(1, 1), p);
}

TEST_F(Setup, AOneByOneBoardGetsOneTileAndOnePiece) {
    board->chanceForCollectible = 0;
    Sized(1, 1);
    board->SetupBoard();
    EXPECT_NE(board->TileAt(0, 0), nullptr);
    EXPECT_NE(board->PieceAt(0, 0), nullptr);
    // A line needs three pieces, so a single cell can never hold one, and the search must cope
    // with having no neighbours at all.
    EXPECT_FALSE(board->HasMatchOnFill(0, 0));
}

TEST_F(Setup, PlacementAndRandomPicksReportBadInput) {
    Sized(3, 3);
    board->PlaceGamePiece(nullptr, 0, 0);
    EXPECT_EQ(world.Logs().Count("BOARD:  Invalid GamePiece!"), 1);
    // Outside the board the piece moves and takes the coordinates, but the grid is untouched.
    SceneObject* copy = Instantiate(*pieceTemplates[MatchValue::Red], Vec3());
    GamePiece* piece = copy->GetComponent<GamePiece>();
    board->PlaceGamePiece(piece, 5, -1);
    EXPECT_EQ(copy->Position(), Vec3(5, -1, 0));
    EXPECT_EQ(piece->xIndex, 5);
    EXPECT_EQ(piece->yIndex, -1);
    // Both slots are empty, so whichever index is drawn leads to the error.
    std::vector<Ref<SceneObject>> slots{Ref<SceneObject>(), Ref<SceneObject>()};
    EXPECT_EQ(board->GetRandomObject(slots), nullptr);
    EXPECT_TRUE(world.Logs().Contains("ERROR:  BOARD.GetRandomObject at index "));
    // The drawn index is not known here, so the two possible texts are counted together and the
    // sum must be 1: one message, for one of the slots. The text has no space after the index.
    const bool exact =
        world.Logs().Count("ERROR:  BOARD.GetRandomObject at index 0does not contain a valid SceneEntity!") +
            world.Logs().Count(
                "ERROR:  BOARD.GetRandomObject at index 1does not contain a valid SceneEntity!") ==
        1;
    EXPECT_TRUE(exact);
}

TEST_F(Setup, CanAddCollectibleDrawsEveryCallAndZeroChanceNeedsAnExactZero) {
    board->collectiblePrefabs = {Ref<SceneObject>(collectible)};
    board->chanceForCollectible = 0;
    Sized(2, 2);
    // The number of draws is measured as well as the answers. Each call must use one random number
    // even when the chance is zero; returning early would shift the sequence for everything drawn
    // afterwards.
    const uint64_t before = world.GetRandom().Draws();
    int yes = 0;
    for (int i = 0; i < 1000; ++i) yes += board->CanAddCollectible();
    EXPECT_EQ(world.GetRandom().Draws() - before, 1000u);
    EXPECT_EQ(yes, 0);
    board->chanceForCollectible = 1;
    board->collectibleCount = 3;
    EXPECT_FALSE(board->CanAddCollectible());  // at the maximum
}

TEST_F(Setup, CameraFramesTheBoard) {
    SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    Screen::SetSize(1080, 1920);
    board->width = 8;
    board->height = 8;
    board->borderSize = 1;
    board->SetupCamera();
    // The camera is centred on the cells: (8 - 1) / 2 = 3.5 on both axes.
    EXPECT_EQ(cameraObject->Position(), Vec3(3.5f, 3.5f, -10));
    // The aspect is 1080 / 1920 = 0.5625. The height needs 8 / 2 + 1 = 5, while the width needs (8
    // / 2 + 1) / 0.5625 = 8.8889, and the larger size is used so that both fit.
    EXPECT_NEAR(camera->orthographicSize, 8.888889f, 1e-5f);
}

TEST_F(Setup, FindAllCollectiblesListsTheBottomRowFirst) {
    // Rows are written top first, so "* R *" is y = 1 and "G * B" is y = 0.
    Build({"* R *", "G * B"});
    auto* top = board->PieceAt(0, 1)->GetComponent<Collectible>();
    // With this flag off, the piece at (0,1) is missing from the second list, which asks only for
    // collectibles that are cleared at the bottom.
    top->clearedAtBottom = false;
    EXPECT_EQ(Cells(board->FindAllCollectibles()), (std::vector<std::string>{"1,0", "0,1", "2,1"}));
    EXPECT_EQ(Cells(board->FindAllCollectibles(true)), (std::vector<std::string>{"1,0", "2,1"}));
}

}  // namespace
