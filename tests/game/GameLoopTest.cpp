// The game loop through a small level scene with a real board and goal: the goal message, the
// moves counted by clearing swaps only, the end at the last move or the last goal, the win and
// loss windows with their captions, the unlock key and the high score.

#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "game/LevelGoalScored.h"
#include "game/LevelGoalTimed.h"
#include "game/LevelScene.h"
#include "persistence/ONDEESTOU.h"

using namespace engine;
using level::LevelScene;

namespace {

// The top row is y = 4 and the bottom row y = 0. No line of three stands ready, but swapping x = 2
// and x = 3 in the bottom row turns RRGRB into RRRGB, so a clearing swap exists from the start.
const std::vector<std::string> kRows = {
    "RGBYP", "BYPRG", "PRGBY", "GBYPR", "RRGRB",
};

class GameLoop : public LevelScene {
  protected:
    // Wraps a setter for Build: the returned function adds the goal kind and fills in its values
    // inside Build's batch, so the goal's OnCreate already sees them.
    template <typename Kind>
    static std::function<LevelGoal*(SceneObject&)> Goal(std::function<void(Kind&)> set) {
        return [set](SceneObject& o) -> LevelGoal* {
            auto* g = o.AddComponent<Kind>();
            set(*g);
            return g;
        };
    }
    // Build makes no tracker, so tests about unlocking add one themselves. Winning with fase 4
    // stores the key Level3, one less than fase.
    void AddTracker(int fase) {
        tracker = world.CreateObject("Tracker")->AddComponent<ONDEESTOU>();
        tracker->fase = fase;
    }
    static bool AnyLevelKey() {
        for (const auto& [key, value] : Prefs::All())
            if (key.rfind("Level", 0) == 0) return true;
        return false;
    }
    ONDEESTOU* tracker = nullptr;
};

}  // namespace

TEST_F(GameLoop, AMovesLevelCountsClearingSwapsAndIsLostAtTheLastMove) {
    AddTracker(4);
    // Only movesLeft is set, so the 3000 in the message below comes from the goal's default score
    // goals.
    Build(kRows, Goal<LevelGoalScored>([](LevelGoalScored& g) { g.movesLeft = 2; }));
    Frames(1);
    EXPECT_TRUE(windowMover->IsMoving());
    EXPECT_EQ(window->messageText->text, "Score goal \n3000");
    EXPECT_EQ(window->buttonText->text, "Start");
    EXPECT_EQ(window->goalText->text, "2 Moves");
    EXPECT_EQ(movesText->text, "2");
    EXPECT_FALSE(timer->Object().ActiveSelf());
    EXPECT_TRUE(movesText->Object().ActiveInHierarchy());
    Frames(120);
    EXPECT_EQ(board->PieceAt(0, 0), nullptr);  // nothing happens before Start

    Begin();
    ASSERT_NE(board->PieceAt(0, 0), nullptr);
    int x1, y1, x2, y2;
    // On this board the first swap found is the two reds at x = 0 and x = 1 of the bottom row:
    // they trade places and no line appears.
    ASSERT_TRUE(FindSwap(false, x1, y1, x2, y2));
    Swap(x1, y1, x2, y2);
    EXPECT_EQ(movesText->text, "2");  // no line: no move used
    ClearingSwap();
    EXPECT_EQ(movesText->text, "1");
    EXPECT_FALSE(game->IsGameOver());
    ClearingSwap();
    EXPECT_EQ(movesText->text, "0");
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_NE(window->messageText->text, "Level\nfailed");  // shown after swapTime and 0.5 s

    Seconds(1);
    EXPECT_FALSE(game->IsWinner());
    EXPECT_EQ(window->messageText->text, "Level\nfailed");
    EXPECT_EQ(window->buttonText->text, "ok");
    EXPECT_EQ(window->goalText->text, "Out of moves!");
    EXPECT_EQ(window->goalText->Object().Rect()->anchoredPosition, (Vec2{0, 70}));
    EXPECT_EQ(window->goalImage->sprite, window->goalFailedIcon);
    // The sound object's name is SoundFX plus the name of the clip that Build gave the sound
    // manager.
    SceneObject* lose = world.FindObject("SoundFXlose");
    ASSERT_NE(lose, nullptr);
    EXPECT_FLOAT_EQ(lose->GetComponent<AudioSource>()->volume, 0.5f);
    // A loss stores the high score but unlocks nothing, even with a tracker present.
    EXPECT_FALSE(AnyLevelKey());
    EXPECT_EQ(Prefs::GetInt("HiScore"), score->CurrentScore());
    EXPECT_GT(score->CurrentScore(), 0);
}

TEST_F(GameLoop, ReachingTheLastGoalWinsUnlocksTheLevelAndKeepsAHigherHighScore) {
    // Stored before play and far above what this level earns, so the end of the level must leave
    // it alone.
    Prefs::SetInt("HiScore", 99999);
    AddTracker(4);
    // A clearing swap takes at least three pieces, enough here to reach the last goal of 60 and
    // end the level at once.
    Build(kRows, Goal<LevelGoalScored>([](LevelGoalScored& g) { g.scoreGoals = {20, 40, 60}; }));
    Begin();
    ClearingSwap();
    EXPECT_TRUE(game->IsGameOver());
    Seconds(1);
    EXPECT_TRUE(game->IsWinner());
    EXPECT_NE(world.FindObject("SoundFXwin"), nullptr);
    Seconds(1);
    EXPECT_EQ(winWindow->Object().Rect()->anchoredPosition, (Vec2{0, 0}));  // slid on
    EXPECT_EQ(Prefs::GetInt("Level3", 0), 1);
    EXPECT_EQ(Prefs::GetInt("HiScore"), 99999);
    EXPECT_EQ(fader->GetComponent<Image>()->RenderOpacity(), 1.0f);  // faded on at the end
}

TEST_F(GameLoop, TheEndOfAWonLevelPutsItsRecordStarsUnlockAndHighScoreOnDiskTogether) {
    AddTracker(4);
    Build(kRows, Goal<LevelGoalScored>([](LevelGoalScored& g) { g.scoreGoals = {20, 40, 60}; }));
    // The digit 3 has two sources: levelNumber names Best3 and Stars3, while Level3 comes from
    // fase 4.
    score->levelNumber = 3;
    const std::string file = engine::Files::DataFolder(world) + "/" + Prefs::kFileName;
    Begin();
    ClearingSwap();
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_FALSE(engine::Files::Exists(file));  // nothing stored during play
    Seconds(1);
    ASSERT_TRUE(game->IsWinner());
    // The whole document is compared, so an extra or missing key fails the test just as a wrong
    // value does.
    const engine::Json stored = engine::ParseJson(engine::Files::ReadText(file));
    EXPECT_EQ(stored, engine::Json({{"Best3", score->CurrentScore()},
                                    {"Stars3", 3},
                                    {"Level3", 1},
                                    {"HiScore", score->CurrentScore()}}));
}

TEST_F(GameLoop, ATimedLevelSetUpBeforeItsGoalStillShowsTheTimerAndIsLostOutOfTime) {
    // The game manager comes first on the object and the scene left the counter at Moves: the
    // goal's first activation still runs first and fixes the counter.
    Build(kRows, Goal<LevelGoalTimed>([](LevelGoalTimed& g) {
              g.timeLeft = 3;
              g.levelCounter = LevelCounter::Moves;
          }));
    Frames(1);
    EXPECT_TRUE(timer->Object().ActiveSelf());
    EXPECT_FALSE(ui->movesCounter->ActiveSelf());
    EXPECT_EQ(window->goalText->text, "3 seconds");
    EXPECT_EQ(timer->timeLeftText->text, "3");
    Begin();
    // 3.1 s is 186 frames, six more than the three one-second ticks take.
    Seconds(3.1f);
    EXPECT_EQ(goal->timeLeft, 0);
    EXPECT_TRUE(game->IsGameOver());
    Seconds(1);
    EXPECT_TRUE(timer->paused);
    EXPECT_EQ(window->goalText->text, "Out of time!");
    EXPECT_FALSE(game->IsWinner());
}

TEST_F(GameLoop, TheGoalMayAlsoComeFirstOnTheObject) {
    Build(kRows, Goal<LevelGoalTimed>([](LevelGoalTimed& g) { g.timeLeft = 30; }), true);
    Frames(1);
    EXPECT_TRUE(timer->Object().ActiveSelf());
    EXPECT_EQ(goal->MaxTime(), 30);
}

// No scene is built here: Instance makes the manager, which has no goal beside it. The score,
// moves, time and collection calls must all cope without one, and ScorePoints must also accept a
// null piece.
TEST(GameManagerAlone, ALookupMadeManagerWarnsOnceStaysIdleAndStillScores) {
    engine::test::TestWorld worldTest({.registerTypes = RegisterMatch3Types});
    World& world = worldTest.GetWorld();
    GameManager* made = GameManager::Instance();
    EXPECT_EQ(made->LevelGoal(), nullptr);
    world.StepFrames(30, 1 / 60.f);
    EXPECT_EQ(world.Logs().Count("GAMEMANAGER No level goal on 'GameManager': the level stays idle"), 1);
    auto* piece = world.CreateObject("piece")->AddComponent<GamePiece>();
    made->ScorePoints(piece, 2, 20);
    made->UpdateMoves();
    made->AddTime(5);
    made->UpdateCollectionGoals(piece);
    made->ScorePoints(nullptr);
    EXPECT_FALSE(made->IsGameOver());
    EXPECT_EQ(ScoreManager::Instance()->CurrentScore(), 60);
    // The idle warning is the only line logged, so none of the calls above adds another.
    EXPECT_EQ(world.Logs().Lines().size(), 1u);
}

TEST(Singletons, TwoScoreManagersInOneSceneKeepTheFirstAndDropTheSecondsObject) {
    engine::test::TestWorld worldTest({.registerTypes = RegisterMatch3Types});
    World& world = worldTest.GetWorld();
    // The batch holds back OnCreate until both managers exist, as with two in one loaded scene.
    world.BeginBatch();
    auto* first = world.CreateObject("First")->AddComponent<ScoreManager>();
    SceneObject* second = world.CreateObject("Second");
    // This Text shows that the whole second object goes, not just its ScoreManager.
    auto* companion = second->AddComponent<Text>();
    second->AddComponent<ScoreManager>();
    world.EndBatch();
    // A Ref turns false once its target is destroyed, whereas the raw pointers could not be tested
    // after the step.
    Ref<SceneObject> secondRef(second);
    Ref<Text> companionRef(companion);
    world.StepFrames(1, 1 / 60.f);
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(companionRef);
    EXPECT_EQ(ScoreManager::Instance(), first);
}
