// A test scene with a board made of the shipped templates: it sets itself up, and a swap made
// with pointer events alone (press, move onto the neighbour, release) clears a line and scores.

#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/Tile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

// Loads a JSON scene whose board refers to its prefabs by template name, then plays one move on it
// as a player would. After SetupBoard and a second of game time the cells are checked against the
// scene's fields. FindSwap then searches the settled grid for a pair worth exchanging, and its
// cell indexes become the world points of the pointer events. The rest waits on the board's own
// flags: first for a refill to begin, then for the swap to end and input to return. The order
// matters, because the search reads colours that the fill must already have placed.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [3.5, 3.5, -10],
   "components": [{"type": "Camera", "fields": {"orthographicSize": 6}}]},
  {"name": "Board", "components": [{"type": "Board", "fields": {
    "width": 8, "height": 8, "fillYOffset": 10, "fillMoveTime": 0.5,
    "tileNormalPrefab": {"template": "TileNormal"}, "tileObstaclePrefab": {"template": "TileObstacle"},
    "gamePiecePrefabs": [{"template": "PieceRed"}, {"template": "PieceYellow"}, {"template": "PieceGreen"},
                         {"template": "PieceBlue"}, {"template": "PieceMagenta"}, {"template": "PieceOrange"}],
    "rowBombPrefabs": [{"template": "RowBombRed"}, {"template": "RowBombBlue"}],
    "columnBombPrefabs": [{"template": "ColumnBombRed"}], "adjacentBombPrefabs": [{"template": "AdjacentBombRed"}],
    "colorBombPrefab": {"template": "ColorBomb"},
    "collectiblePrefabs": [{"template": "Collectible"}], "chanceForCollectible": 0.2,
    "startingTiles": [{"prefab": {"template": "TileObstacle"}, "x": 3, "y": 3},
                      {"prefab": {"template": "TileBreakable2"}, "x": 4, "y": 4},
                      {"prefab": {"template": "TileBreakable1"}, "x": 2, "y": 2}]}}]}
]})";

/// A neighbouring pair whose exchange makes a line, found by trying each exchange of colours
/// (changed in place, so the grid's colour plane is told each time).
bool FindSwap(Board& board, int& ax, int& ay, int& bx, int& by) {
    // Only the right and upper neighbours are tried, so each pair is tested once. At the last
    // column or row the neighbour lies one past the edge, and the null check below has to skip it,
    // as it does an empty cell.
    for (int x = 0; x < board.width; ++x)
        for (int y = 0; y < board.height; ++y)
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                GamePiece* a = board.PieceAt(x, y);
                GamePiece* b = board.PieceAt(x + dx, y + dy);
                if (!a || !b) continue;
                std::swap(a->matchValue, b->matchValue);
                board.AllGamePieces().MarkStale();
                const bool line =
                    !board.FindMatchesAt(x, y).empty() || !board.FindMatchesAt(x + dx, y + dy).empty();
                // The colours are put back before the result is looked at, so the board is
                // unchanged whether or not this pair is chosen. Otherwise the real swap would
                // start from colours already exchanged.
                std::swap(a->matchValue, b->matchValue);
                board.AllGamePieces().MarkStale();
                if (line) {
                    ax = x, ay = y, bx = x + dx, by = y + dy;
                    return true;
                }
            }
    return false;
}

TEST(RealTemplates, ABoardOfTheShippedTemplatesSetsUpAndPlaysThroughPointerEvents) {
    TestWorld world({.registerTypes = RegisterMatch3Types});
    ASSERT_TRUE(world.LoadSceneText("BoardTest", kScene)) << world.LogDump();
    world.Step();
    Board* board = world->FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    board->SetupBoard();
    // The pieces take fillMoveTime, 0.5 s, to drop, so one second lets them land before input
    // begins.
    world.StepSeconds(1.0f);
    EXPECT_EQ(board->TileAt(3, 3)->tileType, TileType::Obstacle);
    EXPECT_EQ(board->PieceAt(3, 3), nullptr);
    EXPECT_EQ(board->TileAt(4, 4)->breakableValue, 2);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            if (x == 3 && y == 3) continue;
            GamePiece* p = board->PieceAt(x, y);
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->GetComponent<SpriteRenderer>()->sprite, nullptr);
            // With a chance of 0.2 there may be no collectible at all; the check only says that
            // one which exists sits in the top row, y = 7.
            if (p->GetComponent<Collectible>()) {
                EXPECT_EQ(y, 7);
            }
        }
    EXPECT_TRUE(board->FindAllMatches().empty());
    for (const char* name : {"RowBombRed", "ColumnBombRed", "AdjacentBombRed", "ColorBomb"})
        EXPECT_NE(SceneLoader::Of(world).Template(name)->GetComponent<Bomb>(), nullptr) << name;

    int ax, ay, bx, by;
    ASSERT_TRUE(FindSwap(*board, ax, ay, bx, by));
    EventSystem& events = EventSystem::Of(world);
    // A cell's indexes are also its world position, so they are passed on without conversion. Each
    // event gets a frame of its own.
    events.PointerDownAtWorld(Vec2(static_cast<float>(ax), static_cast<float>(ay)));
    world.Step();
    events.PointerMoveAtWorld(Vec2(static_cast<float>(bx), static_cast<float>(by)));
    world.Step();
    events.PointerUpAtWorld(Vec2(static_cast<float>(bx), static_cast<float>(by)));
    world.Step();
    EXPECT_TRUE(board->isSwiping);
    // A refused swap slides back without refilling, so this flag proves that the line was
    // accepted.
    ASSERT_TRUE(world.StepUntil([&] { return board->isRefilling; }, 120));
    ASSERT_TRUE(world.StepUntil([&] { return !board->isSwiping && board->PlayerInputEnabled(); }, 3000));
    // This is a lower bound, since the randomly refilled pieces may clear further lines.
    EXPECT_GE(ScoreManager::Instance()->CurrentScore(), 60);
    EXPECT_TRUE(board->FindAllMatches().empty());
}

}  // namespace
