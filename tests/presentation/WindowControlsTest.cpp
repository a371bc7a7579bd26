// Message windows take presses on their controls only at rest: a press while the window slides
// (on or off) does nothing, so a request the mover would drop can never be half carried out.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Match3Types.h"
#include "presentation/MessageWindow.h"
#include "presentation/RectXformMover.h"

using namespace engine;

namespace {

struct Window {
    explicit Window(bool sceneGroupInteractable = true) {
        SceneObject* root = world.CreateObject("MessageWindow");
        if (!sceneGroupInteractable) root->AddComponent<CanvasGroup>()->interactable = false;
        mover = root->AddComponent<RectXformMover>();
        mover->startPosition = {0, -1000, 0};
        mover->endPosition = {0, 1000, 0};
        mover->timeToMove = 0.5f;
        root->AddComponent<MessageWindow>();
        button = world.CreateObject("StartButton", root)->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    void Frames(int n) { world.StepFrames(n, 1 / 60.f); }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    RectXformMover* mover = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST(WindowControls, TakePressesOnlyWhileTheWindowIsAtRest) {
    Window w;
    w.Frames(1);
    w.button->Press();
    EXPECT_EQ(w.clicks, 1);  // at rest before any slide

    w.mover->MoveOn();
    for (int frame = 0; frame < 25; ++frame) {
        w.Frames(1);
        ASSERT_TRUE(w.mover->IsMoving());
        w.button->Press();
    }
    EXPECT_EQ(w.clicks, 1);  // none while sliding on

    w.Frames(8);  // at rest on screen
    ASSERT_FALSE(w.mover->IsMoving());
    w.button->Press();
    EXPECT_EQ(w.clicks, 2);

    w.mover->MoveOff();
    w.Frames(5);
    w.button->Press();
    EXPECT_EQ(w.clicks, 2);  // none while sliding off
}

TEST(WindowControls, AGroupTheSceneTurnedOffStaysOffAtRest) {
    Window w(false);
    w.mover->MoveOn();
    w.Frames(40);
    ASSERT_FALSE(w.mover->IsMoving());
    w.button->Press();
    EXPECT_EQ(w.clicks, 0);
}

// The window follows the mover its object has now (the first one not being destroyed): a mover
// added later and one destroyed are both seen from the next frame on.
TEST(WindowControls, FollowTheMoverTheWindowHasNow) {
    Window w;
    SceneObject& root = w.mover->Object();
    auto addSliding = [&root] {
        RectXformMover* mover = root.AddComponent<RectXformMover>();
        mover->startPosition = {0, -1000, 0};
        mover->endPosition = {0, 1000, 0};
        mover->timeToMove = 0.5f;
        mover->MoveOn();
        return mover;
    };
    RectXformMover* second = addSliding();
    w.Frames(1);
    w.button->Press();
    EXPECT_EQ(w.clicks, 1);  // the first mover, at rest, is the window's

    Destroy(w.mover);
    w.Frames(1);
    ASSERT_TRUE(second->IsMoving());
    w.button->Press();
    EXPECT_EQ(w.clicks, 1);  // now the second one, sliding

    Destroy(second);
    w.Frames(1);
    w.button->Press();
    EXPECT_EQ(w.clicks, 2);  // no mover at all

    addSliding();
    w.Frames(1);
    w.button->Press();
    EXPECT_EQ(w.clicks, 2);  // a mover added later, sliding
}
