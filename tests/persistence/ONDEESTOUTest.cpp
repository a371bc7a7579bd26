// The scene tracker: one tracker survives loads and records the build index after each load;
// play again, next level, back to the menu and quit act through it.

#include "persistence/ONDEESTOU.h"

#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"

using namespace engine;

namespace {

// Loads small made-up scenes and checks that one ONDEESTOU outlives them all, with fase following
// the active scene's build index. The tests reach the survivor through the shared instance, call
// its controls and then step the world, because a requested scene change is only looked for after
// a step. A second tracker, whether from a scene file or made by hand, has to give way to the
// first.
class Tracker : public ::testing::Test {
  protected:
    Tracker() {
        // The position in this list is the build index that fase records: Menu is 1, Level1 is 2,
        // Level2 is 3.
        world.WriteAsset("build.json", R"({"scenes": ["Splash", "Menu", "Level1", "Level2", "Level3"]})");
        const char* withTracker =
            R"({"objects": [{"name": "Tracker", "components": [{"type": "ONDEESTOU"}]}]})";
        for (const char* name : {"Splash", "Level1", "Level2", "Level3"})
            world.WriteAsset(std::string("scenes/") + name + ".json", withTracker);
        // Menu has no tracker of its own, so an instance found there can only have come through
        // the load.
        world.WriteAsset("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
    }
    static ONDEESTOU* Instance() { return ONDEESTOU::instance.Get().Get(); }
    int Trackers() { return static_cast<int>(world->FindObjectsOfType<ONDEESTOU>().size()); }
    test::TestWorld world{{.registerTypes = RegisterMatch3Types}};
};

}  // namespace

TEST_F(Tracker, TheFirstTrackerSurvivesAndFollowsEveryLoad) {
    auto* made = world.Create<ONDEESTOU>("Tracker");
    EXPECT_EQ(made->fase, -1);  // no load seen yet
    ASSERT_TRUE(world.LoadScene("Level1"));
    EXPECT_EQ(Instance(), made);
    EXPECT_EQ(made->fase, 2);
    EXPECT_EQ(Trackers(), 1);  // the scene's own copy removed itself
    ASSERT_TRUE(world.LoadScene("Menu"));
    EXPECT_EQ(made->fase, 1);
}

TEST_F(Tracker, NextLevelPlayAgainMenuAndQuit) {
    ASSERT_TRUE(world.LoadScene("Level1"));
    ONDEESTOU* tracker = Instance();
    ASSERT_NE(tracker, nullptr);
    tracker->Avancar();
    world.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level2");
    EXPECT_EQ(tracker->fase, 3);
    // Replaying reloads the same index, so fase stays 3 where Avancar moved it from 2 to 3.
    tracker->Novamente();
    world.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level2");
    EXPECT_EQ(tracker->fase, 3);
    tracker->Voltar();
    world.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(Instance(), tracker);
    EXPECT_FALSE(world->QuitRequested());
    // Quitting raises a request on the world at once; no step is needed to see it.
    tracker->Exit();
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(Tracker, ControlsOnALaterCopyActThroughTheSurvivingTracker) {
    ASSERT_TRUE(world.LoadScene("Level1"));
    ONDEESTOU* tracker = Instance();
    auto* late = world.Create<ONDEESTOU>("Late copy");  // a copy: destroys its own object
    late->Avancar();
    world.Step();
    EXPECT_EQ(tracker->fase, 3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level2");
    // Covers both extra trackers: the late copy and the one Level2 brought with it.
    EXPECT_EQ(Trackers(), 1);
}
