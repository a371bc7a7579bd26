// Pieces and tiles: easing curves, moves and their arrival in the grid, the dropped second move,
// colour changes, collectibles taking None, breakable tiles and the tiles' pointer hooks.

#include "BoardFixture.h"

using namespace engine;

namespace {

using Interp = GamePiece::InterpType;

TEST(Easing, CurvesAtHalfAndEnds) {
    // clang-format off
    const std::pair<Interp, float> half[] = {
        {Interp::Linear, 0.5f},
        {Interp::EaseOut, 0.7071068f},
        {Interp::EaseIn, 0.2928932f},
        {Interp::SmoothStep, 0.5f},
        {Interp::SmootherSep, 0.5f},
        {static_cast<Interp>(42), 0.5f},
    };
    // clang-format on
    for (auto [curve, value] : half) {
        // 0.7071068 is sin(45°) and 0.2928932 is 1 - cos(45°), so the two one-sided curves mirror
        // each other about 0.5. The midpoint cannot tell Linear from the two smooth steps, which
        // all give 0.5. The value 42 names no curve and must still give a usable result.
        EXPECT_NEAR(GamePiece::Ease(curve, 0.5f), value, 1e-6f) << static_cast<int>(curve);
        EXPECT_NEAR(GamePiece::Ease(curve, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(GamePiece::Ease(curve, 1.0f), 1.0f, 1e-6f);
    }
    EXPECT_EQ(EnumName(Interp::SmootherSep), "SmootherSep");
}

class Pieces : public BoardFixture {};

TEST_F(Pieces, AMoveToItsOwnCellEndsInsideTheCall) {
    Build({"R G", "B Y"});
    GamePiece* p = board->PieceAt(0, 0);
    p->Move(0, 0, 0.3f);
    // No frame runs between the call and this check, so a move over no distance has to finish
    // inside Move itself.
    EXPECT_FALSE(p->IsMoving());
    EXPECT_EQ(board->PieceAt(0, 0), p);
}

TEST_F(Pieces, AMoveArrivesInTheGridOneFrameAfterReachingItsCell) {
    Build({". . .", "R . ."});
    GamePiece* p = board->PieceAt(0, 0);
    p->interpolation = Interp::Linear;
    p->Move(2, 0, 0.1f);  // six frames of 1/60 s: the first inside the call
    EXPECT_TRUE(p->IsMoving());
    Frames(5);
    EXPECT_EQ(p->Object().Position(), Vec3(2, 0, 0));
    EXPECT_EQ(p->xIndex, 0);  // reached, not yet placed
    // The seventh step enters the piece in the grid and ends the move. Code that needs the grid
    // must therefore wait for IsMoving to drop, not for the position to match.
    Frames(1);
    EXPECT_FALSE(p->IsMoving());
    EXPECT_EQ(board->PieceAt(2, 0), p);
    EXPECT_EQ(p->xIndex, 2);
}

TEST_F(Pieces, ASecondMoveWhileMovingIsDropped) {
    Build({". . .", ". . .", "R . ."});
    GamePiece* p = board->PieceAt(0, 0);
    p->Move(2, 0, 0.2f);
    // The slide takes twelve frames, so after these two the piece is still under way when the
    // second Move comes.
    Frames(2);
    p->Move(0, 2, 0.2f);
    // Half a second would cover both moves run one after the other (0.4 s), so an empty (0,2)
    // shows that the second was dropped and not queued.
    Seconds(0.5f);
    EXPECT_EQ(p->Object().Position(), Vec3(2, 0, 0));
    EXPECT_EQ(board->PieceAt(2, 0), p);
    EXPECT_EQ(board->PieceAt(0, 2), nullptr);
    EXPECT_EQ(p->xIndex, 2);
    EXPECT_EQ(p->yIndex, 0);
}

TEST_F(Pieces, APieceWithoutBoardSlidesButEntersNoGrid) {
    Build({". ."});
    // Instantiated straight from the template, the piece is never handed to the board. Cell (1,0)
    // lies inside the two-cell grid, so finding it empty below is not a matter of range.
    SceneObject* copy = Instantiate(*pieceTemplates[MatchValue::Red], Vec3(0, 0, 0));
    GamePiece* p = copy->GetComponent<GamePiece>();
    p->Move(1, 0, 0.1f);
    Seconds(0.3f);
    EXPECT_EQ(copy->Position(), Vec3(1, 0, 0));
    EXPECT_EQ(board->PieceAt(1, 0), nullptr);
    EXPECT_FALSE(p->IsMoving());
    p->Move(0, 0, 0);  // no duration: arrives without dividing by zero
    Frames(2);
    EXPECT_EQ(copy->Position(), Vec3(0, 0, 0));
}

TEST_F(Pieces, ChangeColorTakesTheSpriteColourAndTheValue) {
    Build({"R G"});
    GamePiece* red = board->PieceAt(0, 0);
    GamePiece* green = board->PieceAt(1, 0);
    red->ChangeColor(green);
    EXPECT_EQ(red->matchValue, MatchValue::Green);
    EXPECT_EQ(red->GetComponent<SpriteRenderer>()->color, green->GetComponent<SpriteRenderer>()->color);
    // A null source leaves the piece as it was, so it keeps the green just taken.
    red->ChangeColor(nullptr);
    EXPECT_EQ(red->matchValue, MatchValue::Green);
}

TEST_F(Pieces, ACollectibleTakesNoneOnItsFirstActivation) {
    Build({". ."});
    SceneObject* t = MakePieceTemplate<Collectible>(MatchValue::Red, "RedCollectible");
    Collectible* c = Instantiate(*t, Vec3())->GetComponent<Collectible>();
    EXPECT_EQ(c->matchValue, MatchValue::Red);
    // The template's Red survives instantiation and gives way to None only once a frame has run.
    Frames(1);
    EXPECT_EQ(c->matchValue, MatchValue::None);
    EXPECT_TRUE(c->clearedAtBottom);
    EXPECT_FALSE(c->clearedByBomb);
}

TEST_F(Pieces, ABreakableTileShowsItsHardnessAndTurnsNormal) {
    Build({"R2 G #"});
    Tile* tile = board->TileAt(0, 0);
    auto* renderer = tile->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sprite, breakSprites[2]);
    tile->BreakTile();
    // The hardness drops at once, while the sprite follows between 0.2 and 0.3 s later. In that
    // gap the two disagree.
    EXPECT_EQ(tile->breakableValue, 1);
    Seconds(0.2f);
    EXPECT_EQ(renderer->sprite, breakSprites[2]);
    Seconds(0.1f);
    EXPECT_EQ(renderer->sprite, breakSprites[1]);
    EXPECT_EQ(tile->tileType, TileType::Breakable);
    tile->BreakTile();
    Seconds(0.3f);
    EXPECT_EQ(renderer->sprite, breakSprites[0]);
    EXPECT_EQ(tile->tileType, TileType::Normal);
    EXPECT_EQ(renderer->color, tile->normalColor);
    // A further break on a tile already at 0 must not take the value to -1, which would be no
    // index into breakSprites.
    tile->BreakTile();
    Seconds(0.3f);
    EXPECT_EQ(tile->breakableValue, 0);
    EXPECT_EQ(renderer->sprite, breakSprites[0]);
    // A normal tile and an obstacle: breaking changes neither the type nor the hardness of either.
    for (Tile* other : {board->TileAt(1, 0), board->TileAt(2, 0)}) {
        const TileType before = other->tileType;
        other->BreakTile();
        Seconds(0.3f);
        EXPECT_EQ(other->tileType, before);
        EXPECT_EQ(other->breakableValue, 0);
    }
}

TEST_F(Pieces, PointerHooksReachTheBoardOnlyOnceTheTileHasOne) {
    Build({"R G"});
    SceneObject* loose = Instantiate(*tileNormal, Vec3(5, 5, 0));
    Tile* orphan = loose->GetComponent<Tile>();
    orphan->OnPointerDown({});
    orphan->OnPointerEnter({});
    orphan->OnPointerUp({});
    EXPECT_EQ(board->ClickedTile(), nullptr);
    board->TileAt(0, 0)->OnPointerDown({});
    EXPECT_EQ(board->ClickedTile(), board->TileAt(0, 0));
    board->TileAt(1, 0)->OnPointerEnter({});
    EXPECT_EQ(board->TargetTile(), board->TileAt(1, 0));
    // The release goes to the tile first pressed, though the pointer has moved on. The board swaps
    // the stored clicked and target pair and forgets both at once, while isSwiping stays set for
    // the slide.
    board->TileAt(0, 0)->OnPointerUp({});
    EXPECT_EQ(board->ClickedTile(), nullptr);
    EXPECT_EQ(board->TargetTile(), nullptr);
    EXPECT_TRUE(board->isSwiping);
}

}  // namespace
