// A level scene loaded from its file: played to the end and reloaded by name, with a reload asked
// for during play having no effect on the end.

#include <gtest/gtest.h>

#include <string>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/Match3Types.h"

using namespace engine;

namespace {

// Rows top first; the bottom row holds a swap that makes a line.
const char* kRows[] = {"RGBYP", "BYPRG", "PRGBY", "GBYPR", "RRGRB"};

std::string LevelScene() {
    std::string pieces;
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 5; ++x) {
            if (!pieces.empty()) pieces += ",";
            pieces += R"({"prefab": {"template": "Piece)" + std::string(1, kRows[row][x]) + R"("}, "x": )" +
                      std::to_string(x) + R"(, "y": )" + std::to_string(4 - row) + "}";
        }
    std::string gamePiecePrefabs;
    for (char c : std::string("RGBYPO")) {
        if (!gamePiecePrefabs.empty()) gamePiecePrefabs += ",";
        gamePiecePrefabs += R"({"template": "Piece)" + std::string(1, c) + R"("})";
    }
    return R"({"objects": [
        {"name": "Board", "components": [{"type": "Board", "fields": {
            "width": 5, "height": 5, "fillYOffset": 0, "chanceForCollectible": 0,
            "tileNormalPrefab": {"template": "TileNormal"},
            "gamePiecePrefabs": [)" +
           gamePiecePrefabs + R"(], "startingGamePieces": [)" + pieces + R"(]}}]},
        {"name": "GameManager", "components": [{"type": "GameManager"},
            {"type": "LevelGoalScored", "fields": {"movesLeft": 1}}]},
        {"name": "ScoreManager", "components": [{"type": "ScoreManager"}]},
        {"name": "UIManager", "components": [{"type": "UIManager"}]}
    ]})";
}

class SceneFlow : public ::testing::Test {
  protected:
    SceneFlow() {
        world.WriteAsset("build.json", R"({"scenes": ["Splash", "Menu", "Level1"]})");
        world.WriteAsset(
            "templates/TileNormal.json",
            R"({"objects": [{"name": "TileNormal", "components": [{"type": "Tile"}, {"type": "BoxCollider2D"}]}]})");
        const char* colours[] = {"Red", "Green", "Blue", "Yellow", "Magenta", "Orange"};
        for (int i = 0; i < 6; ++i) {
            const std::string letter(1, "RGBYPO"[i]);
            world.WriteAsset("templates/Piece" + letter + ".json",
                             R"({"objects": [{"name": "Piece)" + letter +
                                 R"(", "components": [{"type": "GamePiece", "fields": {"matchValue": ")" +
                                 colours[i] + R"("}}]}]})");
        }
        world.WriteAsset("scenes/Level1.json", LevelScene());
    }
    GameManager* Game() { return world->FindObjectOfType<GameManager>(); }
    Board* TheBoard() { return world->FindObjectOfType<Board>(); }
    /// Plays the one move of the level: the bottom-row swap that makes a line.
    void PlayTheMove() {
        world.Step();
        Game()->BeginGame();
        world.StepSeconds(0.6f);
        Board* board = TheBoard();
        ASSERT_NE(board->PieceAt(2, 0), nullptr);
        board->ClickTile(board->TileAt(2, 0));
        board->DragToTile(board->TileAt(3, 0));
        board->ReleaseTile();
        ASSERT_TRUE(world.StepUntil([&] { return Game()->IsGameOver(); }, 600));
    }
    test::TestWorld world{{.registerTypes = RegisterMatch3Types}};
};

}  // namespace

TEST_F(SceneFlow, AFinishedLevelReloadsItsSceneByNameOnlyWhenAskedAfterTheEnd) {
    ASSERT_TRUE(world.LoadScene("Level1")) << world.LogDump();
    Ref<GameManager> first(Game());
    first->ReloadScene();  // during play: cleared when the end routine starts
    PlayTheMove();
    world.StepSeconds(3);
    EXPECT_TRUE(first);  // not reloaded: nobody asked after the end
    first->ReloadScene();
    world.Step(2);
    EXPECT_FALSE(first);
    ASSERT_NE(Game(), nullptr);
    EXPECT_FALSE(Game()->IsGameOver());
    EXPECT_EQ(Game()->LevelGoal()->movesLeft, 1);  // the scene's values again
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level1");
}
