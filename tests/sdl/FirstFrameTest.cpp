// The game played headless frame by frame as the window shows it, watched for pictures a player
// sees for one frame only (FrameWatch): the boot through the menus into a level, a game the bot
// plays to its result window, and the way back.

#include <gtest/gtest.h>

#include <string>

#include "board/Board.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/Match3Types.h"
#include "sdl/FrameWatch.h"
#include "tools/BoardWatch.h"
#include "tools/Bot.h"

using namespace engine;

namespace {

test::WorldOptions Options() {
    test::WorldOptions options;
    options.seed = 7;
    options.registerTypes = RegisterMatch3Types;
    return options;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

}  // namespace

TEST(FirstFrame, TheMenusIntoALevelAndAGameToItsEnd) {
    test::TestWorld test(Options());
    World& world = test.GetWorld();
    frame_watch::FrameWatch watch(test);
    ASSERT_TRUE(test.LoadScene(0));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("TapArea"));
    ASSERT_TRUE(watch.StepUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 5));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("PlayButton"));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("PlayButton"));
    ASSERT_TRUE(watch.StepUntil([] { return SceneManager::ActiveSceneName() == "Level1"; }, 5));
    watch.StepSeconds(1.5f);
    ASSERT_TRUE(watch.Tap("StartButton"));
    Board* board = world.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(
        watch.StepUntil([&] { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); }, 10));
    ASSERT_TRUE(watch.Tap("PauseButton"));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("Resume"));
    watch.StepSeconds(0.5f);
    Bot bot(world);
    ASSERT_TRUE(watch.StepUntil(
        [&] {
            bot.Update();
            return bot.Done();
        },
        600));
    watch.StepSeconds(4);
    EXPECT_TRUE(watch.Findings().empty()) << Lines(watch.Findings());
}

TEST(FirstFrame, TheOtherMenus) {
    test::TestWorld test(Options());
    frame_watch::FrameWatch watch(test);
    ASSERT_TRUE(test.LoadScene(0));
    watch.StepSeconds(3.5f);
    ASSERT_TRUE(watch.StepUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 5));
    watch.StepSeconds(1);
    for (const char* screen : {"SettingsButton", "CreditsButton"}) {
        ASSERT_TRUE(watch.Tap(screen));
        watch.StepSeconds(1);
        ASSERT_TRUE(watch.Tap("BackButton"));
        watch.StepSeconds(1);
    }
    ASSERT_TRUE(watch.Tap("LevelsButton"));
    ASSERT_TRUE(watch.StepUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 5));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("BackButton"));
    watch.StepSeconds(2);
    ASSERT_TRUE(watch.Tap("PlayButton"));
    watch.StepSeconds(1);
    for (int i = 0; i < 13; ++i) {
        ASSERT_TRUE(watch.Tap("Next"));
        watch.StepSeconds(0.5f);
    }
    ASSERT_TRUE(watch.Tap("PlayButton"));
    watch.StepSeconds(4);
    EXPECT_TRUE(watch.Findings().empty()) << Lines(watch.Findings());
}

class FirstFrameLevels : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstFrameLevels, ABotGame) {
    test::TestWorld test(Options());
    World& world = test.GetWorld();
    // First activations only: drawing every frame of twelve games takes minutes (the flows above
    // draw theirs).
    frame_watch::FrameWatch watch(test, false);
    ASSERT_TRUE(test.LoadScene(GetParam()));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("StartButton"));
    Board* board = world.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(
        watch.StepUntil([&] { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); }, 10));
    for (const char* booster : {"BoosterRemove", "BoosterBomb", "BoosterTime"}) {
        SceneObject* icon = world.FindObject(booster);
        if (!icon) continue;
        ASSERT_TRUE(watch.Tap(booster));
        const Vec2 from = *EventSystem::ScreenCenterOf(*icon);
        watch.Drag(from, Camera::Main()->WorldToScreenPoint({2, 2, 0}));
        watch.StepUntil([&] { return BoardWatch::IsIdle(*board); }, 10);
    }
    Bot bot(world);
    ASSERT_TRUE(watch.StepUntil(
        [&] {
            bot.Update();
            return bot.Done();
        },
        600));
    watch.StepSeconds(5);
    ASSERT_TRUE(watch.Tap("StartButton"));  // the result window's button plays the level again
    watch.StepSeconds(3);
    EXPECT_TRUE(watch.Findings().empty()) << Lines(watch.Findings());
}

INSTANTIATE_TEST_SUITE_P(Shipped, FirstFrameLevels,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6",
                                           "Level7", "Level8", "Level9", "Level10", "Level11", "Level12"));

TEST(FirstFrame, TheSampleScenePausedAndWon) {
    test::TestWorld test(Options());
    World& world = test.GetWorld();
    frame_watch::FrameWatch watch(test);
    ASSERT_TRUE(test.LoadScene("Sample"));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("PauseButton"));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("Resume"));
    watch.StepSeconds(0.5f);
    SceneObject* goal = world.FindObject("Goal");
    ASSERT_NE(goal, nullptr);
    const Vec2 at = *EventSystem::ScreenCenterOf(*goal);
    EventSystem::Of(world).PointerDown(at);
    watch.StepSeconds(4);
    EventSystem::Of(world).PointerUp(at);
    watch.StepSeconds(6);
    EXPECT_TRUE(watch.Findings().empty()) << Lines(watch.Findings());
}
