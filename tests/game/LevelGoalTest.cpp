// Level goals: stars, the order warning, end and win tables of the three kinds, capped time,
// the countdown and collection counting.

#include <gtest/gtest.h>

#include "board/GamePiece.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "game/CollectionGoal.h"
#include "game/LevelGoalCollected.h"
#include "game/LevelGoalScored.h"
#include "game/LevelGoalTimed.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"
#include "game/Timer.h"
#include "presentation/UIManager.h"

using namespace engine;

namespace {

// Each test gets a fresh world without a game manager or board, so the goals are called directly.
// Values set between Make and the first Frames call are in place when the goal sets itself up
// during that frame.
class Goals : public ::testing::Test {
  protected:
    Goals() {}
    template <typename Kind>
    Kind* Make(std::vector<int> scoreGoals = {1000, 2000, 3000}) {
        auto* goal = world.CreateObject("Goal")->AddComponent<Kind>();
        goal->scoreGoals = std::move(scoreGoals);
        return goal;
    }
    // AddScore takes a difference, so going from 1000 to 2999 adds 1999. IsGameOver and IsWinner
    // depend on this stored score, while the star methods get theirs as an argument.
    void SetScore(int total) {
        ScoreManager::Instance()->AddScore(total - ScoreManager::Instance()->CurrentScore());
    }
    void Frames(int n) { world.StepFrames(n, 1 / 60.f); }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    // Refers into testWorld, so it must stay declared after it.
    World& world = testWorld.GetWorld();
};

AssetRef<Sprite> NewSprite(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

}  // namespace

TEST_F(Goals, StarsEndAndWinFollowTheScoreGoals) {
    auto* goal = Make<LevelGoalScored>();
    Frames(1);
    struct Case {
        int score, stars;
        bool over, won;
    };
    // A goal counts as reached at its exact value: 999 gives no star, 1000 gives one. The first
    // goal is enough to win, but only the last one ends the level, so 2999 is won and still
    // running.
    for (const Case& c : {Case{0, 0, false, false}, Case{999, 0, false, false}, Case{1000, 1, false, true},
                          Case{2999, 2, false, true}, Case{3000, 3, true, true}}) {
        SetScore(c.score);
        goal->UpdateScoreStarts(c.score);
        EXPECT_EQ(goal->scoreStars, c.stars) << c.score;
        EXPECT_EQ(goal->IsGameOver(), c.over) << c.score;
        EXPECT_EQ(goal->IsWinner(), c.won) << c.score;
    }
}

TEST_F(Goals, OutOfOrderGoalsWarnOncePerPairAndAreUsedAsTheyAre) {
    auto* goal = Make<LevelGoalScored>({1000, 3000, 2000});
    Frames(1);
    EXPECT_EQ(world.Logs().Count("LEVELGOAL Setup score goals in increasing order!"), 1);
    // Counting stops at the first goal not reached: 2500 passes 1000, fails 3000, and the 2000
    // behind it earns nothing.
    EXPECT_EQ(goal->UpdateScore(2500), 1);
    // The end is judged by the last entry, 2000, not by the largest.
    SetScore(2000);
    EXPECT_TRUE(goal->IsGameOver());
    EXPECT_TRUE(goal->IsWinner());

    Make<LevelGoalTimed>({3000, 2000, 1000});  // a second goal: destroyed, but its warning is its own
    Frames(1);
    EXPECT_EQ(world.Logs().Count("LEVELGOAL Setup score goals in increasing order!"), 1);
}

TEST_F(Goals, MovesEndTheScoredLevelOnlyAtExactlyZero) {
    auto* goal = Make<LevelGoalScored>();
    Frames(1);
    // The score stays 0, so only the moves decide. At -1 the level runs on: a count that skipped
    // zero would not end it.
    for (auto [moves, over] : {std::pair{1, false}, {0, true}, {-1, false}}) {
        goal->movesLeft = moves;
        EXPECT_EQ(goal->IsGameOver(), over) << moves;
    }
}

TEST_F(Goals, TheKindsForceTheirCounterAndTimeIsCappedAtTheStart) {
    auto* timed = Make<LevelGoalTimed>();
    timed->levelCounter = LevelCounter::Moves;  // as a scene might leave it
    Frames(1);
    EXPECT_EQ(timed->levelCounter, LevelCounter::Timer);
    // 60 is the default timeLeft, taken as the maximum at set-up. Adding 15 to 55 would give 70
    // and is cut to 60; taking 100 away stops at 0.
    EXPECT_EQ(timed->MaxTime(), 60);
    timed->timeLeft = 55;
    timed->AddTime(15);
    EXPECT_EQ(timed->timeLeft, 60);
    timed->AddTime(-100);
    EXPECT_EQ(timed->timeLeft, 0);
    EXPECT_TRUE(timed->IsGameOver());
    EXPECT_FALSE(timed->IsWinner());
}

TEST_F(Goals, TheCountdownLowersTheTimeEverySecondAndShowsIt) {
    SceneObject* timerObject = world.CreateObject("Timer");
    auto* timer = timerObject->AddComponent<Timer>();
    timer->timeLeftText = Ref<Text>(timerObject->AddComponent<Text>());
    // The UI manager must know the timer before the first frame, because the goal shows its
    // starting time there during set-up.
    UIManager::Instance()->timer = Ref<Timer>(timer);
    auto* goal = Make<LevelGoalTimed>();
    goal->timeLeft = 3;
    Frames(1);
    EXPECT_EQ(timer->timeLeftText->text, "3");  // set up on the goal's first activation
    goal->StartCountdown();
    Frames(60);
    EXPECT_EQ(goal->timeLeft, 2);
    EXPECT_EQ(timer->timeLeftText->text, "2");
    // 180 frames are three seconds with only two left, so this also shows that the countdown stops
    // at 0.
    Frames(180);
    EXPECT_EQ(goal->timeLeft, 0);
    EXPECT_EQ(timer->timeLeftText->text, "0");
}

TEST_F(Goals, AGoalWithoutScoreGoalsWarnsAndCannotBeWon) {
    auto* goal = Make<LevelGoalScored>({});
    Frames(1);
    EXPECT_TRUE(world.Logs().Contains("LEVELGOAL No score goals set"));
    // Even a high score does not count as passing an empty list. Only running out of moves ends
    // this level, and then without a win.
    SetScore(5000);
    goal->UpdateScoreStarts(5000);
    EXPECT_EQ(goal->scoreStars, 0);
    EXPECT_FALSE(goal->IsGameOver());
    EXPECT_FALSE(goal->IsWinner());
    goal->movesLeft = 0;
    EXPECT_TRUE(goal->IsGameOver());
    EXPECT_FALSE(goal->IsWinner());
}

class Collection : public Goals {
  protected:
    // A piece given Red and redSprite matches this template in both colour and look. The
    // SpriteRenderer comes with GamePiece; nothing here adds it.
    Collection() {
        redSprite = NewSprite("red");
        redTemplate = world.CreateTemplateObject("Red")->AddComponent<GamePiece>();
        redTemplate->matchValue = MatchValue::Red;
        redTemplate->Object().GetComponent<SpriteRenderer>()->sprite = redSprite;
        wanted = world.CreateObject("Collect red")->AddComponent<CollectionGoal>();
        wanted->prefabToCollect = Ref<GamePiece>(redTemplate);
    }
    GamePiece* Piece(MatchValue colour, AssetRef<Sprite> sprite) {
        auto* piece = world.CreateObject("Piece")->AddComponent<GamePiece>();
        piece->matchValue = colour;
        piece->Object().GetComponent<SpriteRenderer>()->sprite = std::move(sprite);
        return piece;
    }
    AssetRef<Sprite> redSprite;
    GamePiece* redTemplate = nullptr;
    CollectionGoal* wanted = nullptr;
};

TEST_F(Collection, OnlyPiecesThatLookLikeTheTemplateCountDownToZero) {
    Frames(1);
    wanted->CollectPiece(Piece(MatchValue::Red, NewSprite("red bomb")));  // right colour, other look
    wanted->CollectPiece(Piece(MatchValue::Blue, redSprite));             // right look, other colour
    wanted->CollectPiece(nullptr);
    EXPECT_EQ(wanted->numberToCollect, 5);
    GamePiece* red = Piece(MatchValue::Red, redSprite);
    // Six matching pieces against a count of 5: the sixth must not push it to -1.
    for (int i = 0; i < 6; ++i) wanted->CollectPiece(red);
    EXPECT_EQ(wanted->numberToCollect, 0);
}

TEST_F(Collection, AGoalWithoutATemplateCountsNothing) {
    auto* blank = world.CreateObject("blank")->AddComponent<CollectionGoal>();
    Frames(1);
    blank->CollectPiece(Piece(MatchValue::Red, redSprite));
    EXPECT_EQ(blank->numberToCollect, 5);
}

TEST_F(Collection, TheCollectionLevelEndsAndWinsByItsTable) {
    auto* goal = Make<LevelGoalCollected>();
    goal->collectionGoals = {Ref<CollectionGoal>(wanted)};
    goal->levelCounter = LevelCounter::Moves;
    Frames(1);
    // 2500 lies between the second goal and the last: enough to win once everything is collected,
    // too little to end the level.
    SetScore(2500);
    EXPECT_FALSE(goal->IsGameOver());
    wanted->numberToCollect = 0;
    EXPECT_FALSE(goal->IsGameOver());  // all collected at 2500: plays on
    EXPECT_TRUE(goal->IsWinner());
    goal->movesLeft = 0;
    EXPECT_TRUE(goal->IsGameOver());
    EXPECT_TRUE(goal->IsWinner());
    // Moves go back above zero so that the next end can only come from the score of 3000 with
    // everything collected.
    goal->movesLeft = 5;
    SetScore(3000);
    EXPECT_TRUE(goal->IsGameOver());

    wanted->numberToCollect = 1;  // not all collected: the last goal does not end it
    EXPECT_FALSE(goal->IsGameOver());
    EXPECT_FALSE(goal->IsWinner());
    goal->collectionGoals.push_back(nullptr);  // a missing entry: incomplete for good
    wanted->numberToCollect = 0;
    EXPECT_FALSE(goal->IsWinner());
    goal->collectionGoals.clear();  // an empty list is complete
    EXPECT_TRUE(goal->IsGameOver());
    EXPECT_TRUE(goal->IsWinner());
}

TEST_F(Collection, TheTimerCounterEndsACollectionLevelAtZeroOrBelow) {
    auto* goal = Make<LevelGoalCollected>();
    goal->collectionGoals = {Ref<CollectionGoal>(wanted)};
    goal->levelCounter = LevelCounter::Timer;
    Frames(1);
    EXPECT_EQ(goal->levelCounter, LevelCounter::Timer);  // the scene's choice is kept
    // With the timer as counter, spent moves are ignored. Time also ends the level at -1, unlike
    // the scored goal, which needs its moves at exactly 0.
    goal->movesLeft = 0;
    EXPECT_FALSE(goal->IsGameOver());
    goal->timeLeft = -1;
    EXPECT_TRUE(goal->IsGameOver());
    EXPECT_FALSE(goal->IsWinner());
}
