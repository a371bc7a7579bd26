// Score keeping: the count-up of the shown number, the stored high score, the meter's stars and
// slider, and the stars' activation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/LevelGoalScored.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"
#include "game/ScoreMeter.h"
#include "game/ScoreStar.h"

using namespace engine;

namespace {

// Steps a ScoreManager by hand in frames of 1/60 s, so the tests can compare exact label texts
// after a known number of frames. The derived fixture puts a slider 400 wide, three stars and a
// level goal into the same world. There SetupStars has to come first, because it gives the meter
// the goal against which UpdateScoreMeter measures a score. Stored results live in Prefs rather
// than in the objects, and several tests count on finding nothing there at the start.
class Score : public ::testing::Test {
  protected:
    Score() {
        SceneObject* object = world.CreateObject("ScoreManager");
        score = object->AddComponent<ScoreManager>();
        score->scoreText = Ref<Text>(world.CreateObject("Score")->AddComponent<Text>());
        score->highScoreText = Ref<Text>(world.CreateObject("High")->AddComponent<Text>());
        world.Step(1 / 60.f);
    }
    /// The shown number after each of `frames` frames, starting with the one shown now.
    std::vector<std::string> Shown(int frames) {
        // The text before the first step is an entry too, so the result holds frames + 1 strings:
        // Shown(12) is compared with thirteen.
        std::vector<std::string> out{score->scoreText->text};
        for (int i = 0; i < frames; ++i) {
            world.Step(1 / 60.f);
            out.push_back(score->scoreText->text);
        }
        return out;
    }
    // Declared ahead of `world`, because members are initialised in declaration order and the
    // reference is taken from this object.
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    ScoreManager* score = nullptr;
};

}  // namespace

TEST_F(Score, CountUpsRiseByFivePerFramePerRunningCountAndSettleOnTheScore) {
    EXPECT_EQ(score->scoreText->text, "0");
    score->AddScore(60);
    // The score itself jumps to 60 at once; only the label lags behind.
    EXPECT_EQ(score->CurrentScore(), 60);
    // AddScore has already shown 5, eleven frames bring 60, and the twelfth sets the label to the
    // score, which here changes nothing.
    EXPECT_EQ(Shown(12), (std::vector<std::string>{"5", "10", "15", "20", "25", "30", "35", "40", "45", "50",
                                                   "55", "60", "60"}));

    // This case needs a count that starts from nothing, and the fixture's already stands at 60. As
    // 12 is no multiple of five, the count overshoots to 15 and the closing frame pulls it back to
    // 12.
    World other;
    other.Logs().SetEcho(false);
    auto* second = other.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
    second->scoreText = Ref<Text>(other.CreateObject("Score")->AddComponent<Text>());
    second->AddScore(12);
    std::vector<std::string> shown{second->scoreText->text};
    for (int i = 0; i < 3; ++i) {
        other.Step(1 / 60.f);
        shown.push_back(second->scoreText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "10", "15", "12"}));
}

TEST_F(Score, TwoCountUpsAtOnceRiseByTen) {
    score->AddScore(20);
    score->AddScore(20);
    // Both count-ups add to the one shown number: 5 + 5 at once, then ten per frame. The first
    // must not stop at its own 20, or the rise from there to 40 would slow to five.
    EXPECT_EQ(Shown(4), (std::vector<std::string>{"10", "20", "30", "40", "40"}));
    EXPECT_EQ(Shown(2).back(), "40");
}

TEST_F(Score, TheHighScoreIsStoredOnlyWhenHigher) {
    score->ShowHighScore();
    EXPECT_EQ(score->highScoreText->text, "HighScore: 0");
    // A missing key counts as 0 and only a higher score is stored, so 0 writes nothing, not even
    // the key.
    score->SetHighScore(0);
    EXPECT_FALSE(Prefs::HasKey("HiScore"));
    score->SetHighScore(2500);
    score->SetHighScore(2400);
    EXPECT_EQ(Prefs::GetInt("HiScore"), 2500);
    score->ShowHighScore();
    EXPECT_EQ(score->highScoreText->text, "HighScore: 2500");
}

TEST_F(Score, ANewHighScoreShowsAtOnceAndALowerScoreLeavesTheLabel) {
    Prefs::SetInt("HiScore", 100);
    score->ShowHighScore();  // play begins
    score->SetHighScore(2500);
    EXPECT_EQ(score->highScoreText->text, "HighScore: 2500");
    // The altered text is a marker: a call that rewrote the label, even with the same number,
    // would remove it.
    score->highScoreText->text = "HighScore: 2500 (shown)";
    score->SetHighScore(2400);
    EXPECT_EQ(score->highScoreText->text, "HighScore: 2500 (shown)");
}

TEST_F(Score, ALevelKeepsItsOwnBestScoreAndStarsAndItsLabelShowsThatBest) {
    // Without a level number nothing but the high score is kept.
    EXPECT_FALSE(score->RecordLevelResult(3000, 3));
    EXPECT_TRUE(Prefs::All().empty());

    Prefs::SetInt("HiScore", 9000);  // made on another level
    score->levelNumber = 3;
    // With a level number set, the label reads that level's own record, which does not exist yet,
    // and not the shared 9000.
    score->ShowHighScore();
    EXPECT_EQ(score->highScoreText->text, "HighScore: 0");
    struct Play {
        int score, stars;
        bool newBest;
        int best, bestStars;
    };
    // The rows run in order against one stored record, so each expects what earlier rows left
    // behind: after 1200 with 2 stars, 900 with 3 gives 1200 and 3. Score and stars rise
    // separately, and only a higher score is a new best.
    const Play plays[] = {
        {0, 0, false, 0, 0},        // nothing scored: nothing is a record
        {1200, 2, true, 1200, 2},   // the first real result
        {900, 3, false, 1200, 3},   // more stars with a lower score: only the stars rise
        {1200, 1, false, 1200, 3},  // equal is no new best
        {1500, 0, true, 1500, 3},   // a higher score on a loss (no stars)
    };
    for (const Play& play : plays) {
        SCOPED_TRACE(play.score);
        EXPECT_EQ(score->RecordLevelResult(play.score, play.stars), play.newBest);
        EXPECT_EQ(score->IsNewBest(), play.newBest);
        EXPECT_EQ(Prefs::GetInt("Best3"), play.best);
        EXPECT_EQ(Prefs::GetInt("Stars3"), play.bestStars);
        EXPECT_EQ(score->highScoreText->text, "HighScore: " + std::to_string(play.best));
    }
    EXPECT_EQ(Prefs::GetInt("HiScore"), 9000) << "the one high score is left as it is";
}

class Meter : public Score {
  protected:
    Meter() {
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* bar = world.CreateObject("Meter", canvas);
        bar->AddComponent<Slider>();
        // The width sets the scale for the stars: their x runs from -200 to 200 along the bar.
        bar->Rect()->sizeDelta = {400, 30};
        meter = bar->AddComponent<ScoreMeter>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* s = world.CreateObject("Star", bar);
            s->AddComponent<RectTransform>()->anchoredPosition = {0, 12};
            auto* star = s->AddComponent<ScoreStar>();
            // The lit picture is a child object of its own, and Lit() reads whether that child is
            // active.
            star->star = Ref<Image>(world.CreateObject("Lit", s)->AddComponent<Image>());
            star->delay = 0.5f;
            stars.push_back(star);
            meter->scoreStars[static_cast<size_t>(i)] = Ref<ScoreStar>(star);
        }
        goal = world.CreateObject("Goal")->AddComponent<LevelGoalScored>();
        world.Step(1 / 60.f);
    }
    bool Lit(int i) const { return stars[static_cast<size_t>(i)]->star->Object().ActiveSelf(); }
    ScoreMeter* meter = nullptr;
    std::vector<ScoreStar*> stars;
    LevelGoal* goal = nullptr;
};

TEST_F(Meter, StarsStandAtTheirGoalsPointsAndTheSliderFollowsTheScore) {
    meter->SetupStars(goal);
    // x is goal / highest goal * width - width / 2: 1000 of 3000 gives 133.33 - 200 = -66.67. The
    // y of 12 has to survive the move.
    const float expected[] = {-66.67f, 66.67f, 200};
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = stars[static_cast<size_t>(i)]->Object().Rect()->anchoredPosition;
        EXPECT_NEAR(p.x, expected[i], 0.01f);
        EXPECT_FLOAT_EQ(p.y, 12);
    }
    meter->UpdateScoreMeter(1500, 0);
    EXPECT_FLOAT_EQ(meter->slider->Value(), 0.5f);
}

TEST_F(Meter, ReachedStarsLightAfterTheirDelayOnce) {
    meter->SetupStars(goal);
    EXPECT_FALSE(Lit(0));
    meter->UpdateScoreMeter(2100, 2);
    // The flag is set within the call, while the picture waits out the 0.5 s delay: dark after 20
    // frames (0.33 s), lit after 35 (0.58 s).
    EXPECT_TRUE(stars[0]->activated && stars[1]->activated && !stars[2]->activated);
    world.StepFrames(20, 1 / 60.f);
    EXPECT_FALSE(Lit(0));
    world.StepFrames(15, 1 / 60.f);
    EXPECT_TRUE(Lit(0) && Lit(1) && !Lit(2));
    meter->UpdateScoreMeter(2200, 2);
    EXPECT_NEAR(meter->slider->Value(), 2200 / 3000.f, 1e-6);
    EXPECT_TRUE(Lit(0) && Lit(1) && !Lit(2));
}

TEST_F(Meter, GoalsBeyondTheStarsAreSkipped) {
    // The highest goal sets the scale even though no star stands for it: the third star lands at
    // 3000 / 4000 * 400 - 200 = 100.
    goal->scoreGoals = {1000, 2000, 3000, 4000};
    meter->SetupStars(goal);
    EXPECT_NEAR(stars[2]->Object().Rect()->anchoredPosition.x, 100, 0.01f);
    meter->UpdateScoreMeter(4000, 4);
    EXPECT_TRUE(stars[2]->activated);
}

TEST_F(Meter, WithoutAGoalTheMeterWarnsAndLeavesTheSliderButStillLightsStars) {
    meter->SetupStars(nullptr);
    EXPECT_EQ(world.Logs().Count("SCORE Invalid level goal"), 1);
    // The caller passes the star count, so lighting needs no goal; the slider needs one for its
    // maximum.
    meter->UpdateScoreMeter(1500, 1);
    EXPECT_FLOAT_EQ(meter->slider->Value(), 0.0f);
    EXPECT_TRUE(stars[0]->activated);
}

TEST_F(Meter, AGoalWithoutPositiveGoalsNeverSetsTheSlider) {
    // Neither an empty list nor a highest goal of 0 gives anything to divide the score by, so the
    // slider must stay put.
    goal->scoreGoals = {};
    meter->SetupStars(goal);
    meter->UpdateScoreMeter(500, 0);
    EXPECT_FLOAT_EQ(meter->slider->Value(), 0.0f);
    goal->scoreGoals = {0};
    meter->SetupStars(goal);
    meter->UpdateScoreMeter(500, 1);
    EXPECT_FLOAT_EQ(meter->slider->Value(), 0.0f);
}
