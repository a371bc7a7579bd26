// Every shipped level scene: it loads without a message, a press on Start slides the start window
// away and sets up the board as the level describes it (size, holes and obstacles without
// pieces, breakable tiles, starting pieces), and the HUD shows what the level counts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Tile.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/Timer.h"
#include "presentation/MessageWindow.h"
#include "presentation/UIManager.h"
#include "tools/BoardWatch.h"
#include "tools/ToolWorld.h"

namespace {

// Takes each row of a table of expected values through one run: build a world, load the scene,
// press Start with the pointer, step until the board settles, then compare board, goal and HUD
// with the row. No move is played, so the counts describe the setup alone. Each row gets a world
// of its own with the same seed, and a failed ASSERT in the test body ends the whole loop, leaving
// later rows unchecked.
struct LevelCase {
    const char* scene;
    int width, height;
    LevelCounter counter;
    bool collects;
    /// Cells that hold no piece (holes and obstacle blocks) and breakable tiles.
    int blocked, breakable;
    /// Bombs on the board from the start.
    int startingBombs;
};

// The blocked and breakable counts never overlap, since the test skips an obstacle before it looks
// for breakable tiles. Level4, for example, has 8 x 8 = 64 cells: 4 are blocked, the other 60 must
// each hold a piece, and 12 of those 60 are breakable.
const LevelCase kLevels[] = {
    {"Level1", 7, 7, LevelCounter::Moves, false, 0, 0, 0},
    {"Level2", 6, 6, LevelCounter::Timer, false, 0, 0, 0},
    {"Level3", 7, 8, LevelCounter::Moves, true, 2, 0, 0},
    {"Level4", 8, 8, LevelCounter::Moves, false, 4, 12, 0},
    {"Level5", 8, 8, LevelCounter::Timer, true, 16, 0, 0},
    {"Level6", 7, 9, LevelCounter::Timer, false, 0, 10, 3},
    {"Level7", 9, 9, LevelCounter::Moves, false, 25, 3, 3},
    {"Level8", 8, 9, LevelCounter::Moves, true, 2, 8, 0},
    {"Level9", 9, 8, LevelCounter::Timer, false, 22, 4, 3},
    {"Level10", 9, 9, LevelCounter::Timer, true, 8, 1, 0},
    {"Level11", 9, 9, LevelCounter::Moves, false, 5, 16, 3},
    {"Level12", 9, 9, LevelCounter::Moves, true, 6, 13, 0},
};

// Press and release get a frame each, so the world steps once while the pointer is down. A failed
// ASSERT leaves only this function: the failure is recorded, but the caller carries on.
void Click(engine::World& world, const std::string& name) {
    engine::SceneObject* object = world.FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    const auto centre = engine::EventSystem::ScreenCenterOf(*object);
    ASSERT_TRUE(centre) << name;
    auto& events = engine::EventSystem::Of(world);
    events.PointerDown(*centre);
    world.Step(1.0f / 60);
    events.PointerUp(*centre);
    world.Step(1.0f / 60);
}

// Null counts as hidden, so a level whose HUD lacks an element passes when that element is not
// expected.
bool Shown(const engine::SceneObject* object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

TEST(LevelScenes, EachLoadsQuietlyAndStartSetsUpItsBoard) {
    for (const LevelCase& level : kLevels) {
        SCOPED_TRACE(level.scene);
        ToolWorldOptions options;
        options.seed = 3;
        std::unique_ptr<engine::World> world = MakeToolWorld(options);
        ASSERT_TRUE(engine::SceneManager::CanLoad(level.scene));
        engine::SceneManager::LoadScene(level.scene);
        world->StepFrames(60, 1.0f / 60);
        Click(*world, "StartButton");
        Board* board = world->FindObjectOfType<Board>();
        ASSERT_NE(board, nullptr);
        // Both conditions are needed: an idle board without pieces has not been set up yet. The
        // wait is capped at 600 frames, ten seconds of game time, so a board that never settles
        // fails below instead of hanging.
        for (int i = 0; i < 600 && !(BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board)); ++i)
            world->Step(1.0f / 60);
        ASSERT_TRUE(BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board));

        for (const auto& line : world->Logs().Lines())
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
        ASSERT_EQ(board->width, level.width);
        ASSERT_EQ(board->height, level.height);
        // Obstacles end their turn early with continue, so the piece check after it covers every
        // other cell, breakable ones included.
        int blocked = 0, breakable = 0, bombs = 0;
        for (int x = 0; x < board->width; ++x)
            for (int y = 0; y < board->height; ++y) {
                const Tile* tile = board->TileAt(x, y);
                ASSERT_NE(tile, nullptr);
                GamePiece* piece = board->PieceAt(x, y);
                if (tile->tileType == TileType::Obstacle) {
                    ++blocked;
                    EXPECT_EQ(piece, nullptr) << x << "," << y;
                    continue;
                }
                breakable += tile->tileType == TileType::Breakable;
                ASSERT_NE(piece, nullptr) << x << "," << y;
                bombs += piece->Object().GetComponent<Bomb>() != nullptr;
            }
        EXPECT_EQ(blocked, level.blocked);
        EXPECT_EQ(breakable, level.breakable);
        EXPECT_EQ(bombs, level.startingBombs);

        GameManager* game = world->FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->LevelGoal(), nullptr);
        EXPECT_EQ(game->LevelGoal()->levelCounter, level.counter);
        UIManager* ui = UIManager::Instance();
        const bool timed = level.counter == LevelCounter::Timer;
        // The timer reference is tested before Object() is taken from it, and a missing timer goes
        // to Shown as null.
        EXPECT_EQ(Shown(ui->timer ? &ui->timer->Object() : nullptr), timed);
        EXPECT_EQ(Shown(ui->movesCounter.Get()), !timed);
        EXPECT_EQ(Shown(ui->collectionGoalLayout.Get()), level.collects);
        // The start window has slid off the board.
        const engine::RectTransform* window = ui->messageWindow->Object().Rect();
        EXPECT_GT(std::abs(window->anchoredPosition.y), 1000.0f);
    }
}
