// The game played headless frame by frame as the window shows it, watched for pictures a player
// sees for one frame only (FrameWatch): the boot through the menus into Level1 and a bot game to
// its result window and the level again; the other menus and 13 mission cards; a level from the
// grid paused, restarted and left; the sample mission won; and a bot game of every level with its
// tips and boosters.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/Match3Types.h"
#include "sample/Objective.h"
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

// From a game's end: after a win the interstitial advert, if any (a level loaded alone has no
// advert manager), covers the window and is closed; then the window's button plays the level
// again and its start window shows.
void PlayAgainFromTheResult(frame_watch::FrameWatch& watch, World& world) {
    const bool won = world.FindObjectOfType<GameManager>()->IsWinner();
    if (won && watch.StepUntil([&] { return world.FindObject("HouseInterstitialClose") != nullptr; }, 3)) {
        watch.StepSeconds(0.5f);
        ASSERT_TRUE(watch.Tap("HouseInterstitialClose"));
    }
    watch.StepSeconds(3);
    ASSERT_TRUE(watch.Tap(won ? "OkButton" : "StartButton"));
    ASSERT_TRUE(watch.StepUntil([&] { return world.FindObject("StartButton") != nullptr; }, 5));
    watch.StepSeconds(2);
}

// The seeded bot plays the level to its end; then the level is played again from the result.
void PlayToTheEndAndAgain(frame_watch::FrameWatch& watch, World& world) {
    Bot bot(world);
    ASSERT_TRUE(watch.StepUntil(
        [&] {
            bot.Update();
            return bot.Done();
        },
        600));
    PlayAgainFromTheResult(watch, world);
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
    PlayToTheEndAndAgain(watch, world);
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

TEST(FirstFrame, ALevelFromTheGridRestartedAndLeftForTheGrid) {
    test::TestWorld test(Options());
    World& world = test.GetWorld();
    frame_watch::FrameWatch watch(test);
    auto scene = [](const char* name) { return [name] { return SceneManager::ActiveSceneName() == name; }; };
    auto settled = [&] {
        Board* board = world.FindObjectOfType<Board>();
        return board && BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board);
    };
    ASSERT_TRUE(test.LoadScene(0));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("TapArea"));
    ASSERT_TRUE(watch.StepUntil(scene("MainMenu"), 5));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("LevelsButton"));
    ASSERT_TRUE(watch.StepUntil(scene("Menu"), 5));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("Cell1"));
    ASSERT_TRUE(watch.StepUntil(scene("Level1"), 5));
    watch.StepSeconds(1.5f);
    ASSERT_TRUE(watch.Tap("StartButton"));
    ASSERT_TRUE(watch.StepUntil(settled, 10));
    ASSERT_TRUE(watch.Tap("PauseButton"));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("Restart"));
    watch.StepSeconds(1.5f);
    ASSERT_TRUE(watch.Tap("StartButton"));
    ASSERT_TRUE(watch.StepUntil(settled, 10));
    ASSERT_TRUE(watch.Tap("PauseButton"));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("Levels"));
    ASSERT_TRUE(watch.StepUntil(scene("Menu"), 5));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("BackButton"));
    ASSERT_TRUE(watch.StepUntil(scene("MainMenu"), 5));
    watch.StepSeconds(2);
    EXPECT_TRUE(watch.Findings().empty()) << Lines(watch.Findings());
}

class FirstFrameLevels : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstFrameLevels, ABotGame) {
    test::TestWorld test(Options());
    World& world = test.GetWorld();
    // First activations only, unless M3_FLASH_PICTURES is set: drawing every frame of twelve
    // games takes about two minutes (the flows above draw theirs).
    frame_watch::FrameWatch watch(test, std::getenv("M3_FLASH_PICTURES") != nullptr);
    ASSERT_TRUE(test.LoadScene(GetParam()));
    watch.StepSeconds(1);
    for (int i = 0; i < 4 && world.FindObject("TipClose"); ++i) {  // each first-time tip, "Got it"
        ASSERT_TRUE(watch.Tap("TipClose"));
        watch.StepSeconds(0.5f);
    }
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
    PlayToTheEndAndAgain(watch, world);
    EXPECT_TRUE(watch.Findings().empty()) << Lines(watch.Findings());
}

INSTANTIATE_TEST_SUITE_P(Shipped, FirstFrameLevels,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6",
                                           "Level7", "Level8", "Level9", "Level10", "Level11", "Level12"));

TEST(FirstFrame, TheSampleMissionPausedWonAndLeft) {
    test::TestWorld test(Options());
    World& world = test.GetWorld();
    frame_watch::FrameWatch watch(test);
    auto scene = [](const char* name) { return [name] { return SceneManager::ActiveSceneName() == name; }; };
    ASSERT_TRUE(test.LoadScene(0));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("TapArea"));
    ASSERT_TRUE(watch.StepUntil(scene("MainMenu"), 5));
    watch.StepSeconds(1);
    ASSERT_TRUE(watch.Tap("PlayButton"));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("Previous"));  // before the first mission comes the last: the sample
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("PlayButton"));
    ASSERT_TRUE(watch.StepUntil(scene("Sample"), 5));
    watch.StepSeconds(1.5f);
    ASSERT_TRUE(watch.Tap("PauseButton"));
    watch.StepSeconds(0.5f);
    ASSERT_TRUE(watch.Tap("Resume"));
    watch.StepSeconds(0.5f);
    auto* objective = world.FindObjectOfType<SampleGame::Objective>();
    ASSERT_NE(objective, nullptr);
    watch.TapAt(EventSystem::WorldToScreen(objective->Object().Position().XY()));
    ASSERT_TRUE(watch.StepUntil([&] { return objective->IsComplete(); }, 5));
    SceneObject* win = nullptr;
    ASSERT_TRUE(watch.StepUntil([&] { return (win = world.FindObject("WinScreen")) != nullptr; }, 5));
    watch.StepSeconds(1.5f);
    ASSERT_TRUE(watch.Tap("MainMenuButton"));
    ASSERT_TRUE(watch.StepUntil(scene("MainMenu"), 5));
    watch.StepSeconds(2);
    EXPECT_TRUE(watch.Findings().empty()) << Lines(watch.Findings());
}
