// Sliding panels and faders: the eased slide and its end test, dropped requests, and fades that
// wait in game time, run in real time and let the later request win.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/Match3Types.h"
#include "presentation/RectXformMover.h"
#include "presentation/ScreenFader.h"

using namespace engine;

namespace {

class Slides : public ::testing::Test {
  protected:
    Slides() {
        mover = world.CreateObject("Window")->AddComponent<RectXformMover>();
        mover->startPosition = {0, -1000, 0};
        mover->onscreenPosition = {0, 0, 0};
        mover->endPosition = {0, 1000, 0};
        mover->timeToMove = 0.5f;
    }
    Vec2 At() const { return mover->Object().Rect()->anchoredPosition; }
    void Frames(int n) { world.StepFrames(n, 1 / 60.f); }
    test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    RectXformMover* mover = nullptr;
};

}  // namespace

TEST_F(Slides, MoveOnEasesFromStartToTheScreenAndEndsOnTarget) {
    mover->MoveOn();
    EXPECT_TRUE(mover->IsMoving());
    EXPECT_EQ(At(), (Vec2{0, -1000}));  // the first step runs in a frame of no elapsed time
    Frames(15);                         // t = 0.5: the curve's middle
    EXPECT_NEAR(At().y, -500, 1);
    Frames(15);  // t = 1: on target
    EXPECT_NEAR(At().y, 0, 1e-3);
    Frames(1);
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(Slides, ASecondRequestDuringASlideIsDroppedAndWorksAfterIt) {
    mover->MoveOn();
    Frames(5);
    mover->MoveOff();  // lost, not queued
    Frames(40);
    EXPECT_NEAR(At().y, 0, 1e-3);
    mover->MoveOff();
    EXPECT_TRUE(mover->IsMoving());
    Frames(40);
    EXPECT_NEAR(At().y, 1000, 1e-3);
}

TEST_F(Slides, ASlideWithinTheEndToleranceEndsAtOnceLeavingTheStart) {
    mover->startPosition = {0, 0.005f, 0};
    mover->MoveOn();
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(At(), (Vec2{0, 0.005f}));
}

TEST_F(Slides, ATargetGivenWithADepthIsStillReached) {
    mover->onscreenPosition = {0, 0, 5};
    mover->MoveOn();
    Frames(32);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_NEAR(At().y, 0, 1e-3);
}

TEST_F(Slides, ADeactivationMidSlideFreesTheMover) {
    mover->MoveOn();
    Frames(5);
    mover->Object().SetActive(false);
    mover->Object().SetActive(true);
    EXPECT_FALSE(mover->IsMoving());
    mover->MoveOn();
    Frames(40);
    EXPECT_NEAR(At().y, 0, 1e-3);
}

TEST(Fades, FadeOnThenOffAtOnceEndsClear) {
    World world;
    world.Logs().SetEcho(false);
    SceneObject* cover = world.CreateObject("Fader");
    auto* image = cover->AddComponent<Image>();
    auto* fader = cover->AddComponent<ScreenFader>();
    world.StepFrames(90, 1 / 60.f);  // first activation fades to clear
    EXPECT_FLOAT_EQ(image->RenderOpacity(), 0.0f);
    fader->FadeOn();
    fader->FadeOff();
    world.StepFrames(90, 1 / 60.f);
    EXPECT_FLOAT_EQ(image->RenderOpacity(), 0.0f);
    fader->FadeOn();
    world.StepFrames(90, 1 / 60.f);
    EXPECT_FLOAT_EQ(image->RenderOpacity(), 1.0f);
}

TEST(Fades, TheDelayWaitsInGameTimeAndTheFadeRunsInRealTime) {
    World world;
    world.Logs().SetEcho(false);
    SceneObject* cover = world.CreateObject("Fader");
    auto* image = cover->AddComponent<Image>();
    auto* fader = cover->AddComponent<ScreenFader>();
    fader->delay = 0.5f;
    fader->timeFade = 0.5f;
    world.StepFrames(90, 1 / 60.f);
    ASSERT_FLOAT_EQ(image->RenderOpacity(), 0.0f);
    Time::SetTimeScale(0);
    fader->FadeOn();
    world.StepFrames(120, 1 / 60.f);
    EXPECT_FLOAT_EQ(image->RenderOpacity(), 0.0f);  // the delay does not pass while paused
    Time::SetTimeScale(1);
    world.StepFrames(31, 1 / 60.f);  // the delay ends, the fade starts
    Time::SetTimeScale(0);
    world.StepFrames(31, 1 / 60.f);  // and runs on in real time
    EXPECT_FLOAT_EQ(image->RenderOpacity(), 1.0f);
}
