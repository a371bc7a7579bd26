// Pause and resume in a level however it was started (from the mission selection, where the
// hidden in-game menu is on top of the stack; from the level grid, where the main menu is hidden
// on it; loaded on its own, with no menus): the level's pause control (or the back key) stops
// scaled time and shows the panel, Resume (or the back key) starts it again, and neither reveals a
// menu or changes the stack; Restart loads the level again, running. Once the level is over
// neither the (hidden) pause button nor the back key pauses over the result window.

#include "FlowPlayer.h"
#include "engine/platform/Prefs.h"
#include "game/LevelGoal.h"
#include "game/Timer.h"
#include "menus/GameMenu.h"

namespace {

enum class Start { Mission, Grid, Alone };

void ReachLevel(flow::Player& p, Start start, const std::string& level) {
    if (start == Start::Alone) {
        ASSERT_TRUE(p.test.LoadScene(level));
        return;
    }
    if (start == Start::Mission) engine::Prefs::SetInt("Level2", 1);  // Level1 won: Level2 is open
    p.StartToMainMenu();
    if (start == Start::Mission) {
        p.Tap("PlayButton");
        while (p.world.FindObject("MissionName")->GetComponent<engine::Text>()->text != "Against the Clock")
            p.Tap("Next");
        p.Tap("PlayButton");
    } else {
        p.Tap("LevelsButton");
        ASSERT_TRUE(p.WaitForScene("Menu"));
        p.Tap("Cell1");
    }
    ASSERT_TRUE(p.WaitForScene(level));
}

}  // namespace

TEST(FlowPause, ALevelPausesResumesAndRestartsHoweverItWasStarted) {
    struct Case {
        Start start;
        const char* level;
        std::vector<std::string> stack;
    };
    const Case cases[] = {
        {Start::Mission, "Level2", {"MainMenu", "LevelSelectMenu", "GameMenu"}},
        {Start::Grid, "Level1", {"MainMenu"}},
        {Start::Alone, "Level1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        flow::Player p;
        ReachLevel(p, c.start, c.level);
        if (HasFatalFailure()) return;
        p.StartLevel();
        if (HasFatalFailure()) return;
        EXPECT_EQ(p.MenuStack(), c.stack);
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});

        auto* goal = p.world.FindObjectOfType<LevelGoal>();
        p.Tap("PauseButton");
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        EXPECT_NE(p.world.FindObject("PausePanel"), nullptr);
        EXPECT_NE(p.world.FindObject("Resume"), nullptr);
        int timeLeft = goal->timeLeft;
        p.Wait(3);  // nothing runs on while paused: a timed level's clock stands still
        EXPECT_EQ(goal->timeLeft, timeLeft);

        p.Tap("Resume");
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.world.FindObject("PausePanel"), nullptr);
        EXPECT_EQ(p.world.FindObject("Resume"), nullptr);
        EXPECT_EQ(p.MenuStack(), c.stack);
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});
        if (c.start == Start::Mission) {
            p.Wait(3);
            EXPECT_LT(goal->timeLeft, timeLeft);  // the clock runs again
        }

        // The back key (Escape) pauses and resumes the same way while no menu shows.
        p.Key(engine::Key::Escape);
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        EXPECT_NE(p.world.FindObject("PausePanel"), nullptr);
        p.Key(engine::Key::Escape);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.world.FindObject("PausePanel"), nullptr);
        EXPECT_EQ(p.MenuStack(), c.stack);

        engine::Ref<LevelGoal> played(goal);
        p.Tap("PauseButton");
        p.Tap("Restart");
        ASSERT_TRUE(p.WaitFor([&] { return !played && p.world.FindObjectOfType<LevelGoal>(); }, 3));
        EXPECT_EQ(p.Scene(), c.level);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.MenuStack(), c.stack);
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});
        EXPECT_EQ(p.Problems(), "");
    }
}

TEST(FlowPause, EveryLevelPausesResumesAndLeavesForTheGridThroughItsPanel) {
    for (int k = 1; k <= 12; ++k) {
        const std::string level = "Level" + std::to_string(k);
        SCOPED_TRACE(level);
        flow::Player p;
        ASSERT_TRUE(p.test.LoadScene(level));
        p.StartLevel();
        if (HasFatalFailure()) return;
        p.Tap("PauseButton");
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        p.Tap("Resume");
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.world.FindObject("PausePanel"), nullptr);
        p.Tap("PauseButton");
        p.Tap("Levels");
        EXPECT_TRUE(p.WaitForScene("Menu", 3));
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.Problems(), "");
    }
}

TEST(FlowPause, WithTheInGameMenuShowingTheBackKeyOpensThePauseMenu) {
    flow::Player p;
    p.StartToMainMenu();
    for (int opening = 1; opening <= 2; ++opening) {
        p.Tap("PlayButton");
        p.Tap("PlayButton");
        ASSERT_TRUE(p.WaitForScene("Level1"));
        p.StartLevel();
        if (HasFatalFailure()) return;
        if (opening == 1) {  // hidden on its first opening: the level's panel pauses
            EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});
            p.Tap("PauseButton");
            p.Tap("Levels");
            ASSERT_TRUE(p.WaitForScene("Menu"));
            p.Tap("BackButton");
            ASSERT_TRUE(p.WaitForScene("MainMenu"));
            continue;
        }
        // Hidden on every later opening too: the level's own panel pauses and resumes.
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});
        p.Tap("PauseButton");
        EXPECT_NE(p.world.FindObject("PausePanel"), nullptr);
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});
        p.Tap("Resume");
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        // Once a scene shows the in-game menu (its scene call to Aparece), the menu takes the back
        // key and its pause button opens the pause menu.
        LevelManagement::GameMenu::Instance()->Aparece();
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"GameMenu"});
        p.Key(engine::Key::Escape);
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"PauseMenu"});
        EXPECT_EQ(p.world.FindObject("PausePanel"), nullptr);
        p.Key(engine::Key::Escape);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"GameMenu"});
        p.Tap("PauseButton");
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"PauseMenu"});
        p.Tap("ResumeButton");
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"GameMenu"});
    }
    EXPECT_EQ(p.Problems(), "");
}

TEST(FlowPause, OnceALevelIsOverNeitherThePauseButtonNorTheBackKeyPauses) {
    struct Case {
        const char* level;
        bool win;  // else left alone: the timed level runs out of time
        const char* window;
    };
    // clang-format off
    const Case cases[] = {
        {"Level1", true, "WinWindow"},
        {"Level2", false, "MessageWindow"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        flow::Player p;
        ASSERT_TRUE(p.test.LoadScene(c.level));
        p.StartLevel();
        if (HasFatalFailure()) return;
        ASSERT_NE(p.world.FindObject("PauseButton"), nullptr);
        auto* manager = p.world.FindObjectOfType<GameManager>();
        if (c.win) {
            ASSERT_TRUE(p.WinLevel());
            p.CloseAdvert();
        } else {
            ASSERT_TRUE(p.WaitFor([&] { return manager->IsGameOver(); }, 70));
        }
        EXPECT_EQ(p.world.FindObject("PauseButton"), nullptr);  // hidden as soon as it is over
        p.Wait(2);                                              // the result window is on
        p.Key(engine::Key::Escape);
        p.Wait(1);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(p.world.FindObject("PausePanel"), nullptr);
        EXPECT_EQ(p.world.FindObject(c.window)->Rect()->anchoredPosition, (engine::Vec2{0, 0}));
        EXPECT_EQ(p.Problems(), "");
    }
}
