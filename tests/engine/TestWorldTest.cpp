// The test harness: repeatable worlds, their own data folders, scenes from text, frame stepping.

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using engine::test::TestWorld;
using engine::test::WorldOptions;

TEST(TestWorld, IsRepeatableWithItsSeedAndFixedFrameTime) {
    auto run = [](uint32_t seed) {
        TestWorld tw(WorldOptions{.frameTime = 0.02f, .seed = seed});
        std::vector<int> draws;
        for (int i = 0; i < 5; ++i) draws.push_back(Random::Range(0, 1000));
        // One second at 0.02 s a frame makes 1.0 / 0.02 = 50 steps, the count checked next.
        tw.StepSeconds(1.0f);
        EXPECT_EQ(tw->GetClock().frameCount, 50);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
        return draws;
    };
    // Random is reached through static calls, so equal draws show that building a world restarts
    // the sequence from its seed, whatever the previous run drew.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(TestWorld, KeepsStoredSettingsInItsOwnFolderOrInAGivenOne) {
    engine::test::TempFolder shared;
    {
        TestWorld a(WorldOptions{.dataFolder = shared.Path()});
        Prefs::SetInt("HiScore", 10);
        // Built while the first world is still alive: Prefs now answers from this world's own
        // folder, so the key just set is absent.
        TestWorld fresh;
        EXPECT_FALSE(Prefs::HasKey("HiScore"));
        EXPECT_NE(fresh.DataFolder(), a.DataFolder());
    }
    // Both earlier worlds are gone by now, but the shared folder is declared outside their block
    // and outlives them, so the 10 can be read back.
    TestWorld restarted(WorldOptions{.dataFolder = shared.Path()});
    EXPECT_EQ(Prefs::GetInt("HiScore"), 10);
}

TEST(TestWorld, LoadsSceneTextAndStepsUntilAConditionHolds) {
    TestWorld tw;
    ASSERT_TRUE(
        tw.LoadSceneText("Inline", R"({"objects": [{"name": "A"}, {"name": "B", "tag": "Player"}]})"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Inline");
    // Scenes loaded from text have no place in the build list, hence -1.
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
    EXPECT_NE(tw->FindWithTag("Player"), nullptr);
    EXPECT_FALSE(tw.LoadSceneText("Broken", R"({"objects": [{"nam": "A"}]})"));
    EXPECT_EQ(tw.CountLogs(LogLevel::Error), 1);
    EXPECT_TRUE(tw.LogContains("Scene file 'Broken' refused: object 'Object': unknown key 'nam'"));
    EXPECT_TRUE(tw.StepUntil([&] { return tw->GetClock().frameCount >= 10; }, 100));
    // The second argument bounds the wait, so a condition that never holds ends in false.
    EXPECT_FALSE(tw.StepUntil([] { return false; }, 3));
}
