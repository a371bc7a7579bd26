// Many trips between the menus and the levels, by every way back: the menu stack keeps the shape
// of a single trip and stays bounded, and a level's pause button opens the level's own pause
// panel on every trip (the in-game menu never shows over it).

#include "FlowPlayer.h"

namespace {

using Names = std::vector<std::string>;

enum class Back { GridBackButton, GridBackKey, PauseMenuOfTheGrid };

// From the main menu, the first mission (Level1) through PLAY, PLAY; then the level's pause
// button, which must open the level's panel and no menu.
void PlayMissionAndPause(flow::Player& p) {
    p.Tap("PlayButton");
    ASSERT_EQ(p.VisibleMenus(), Names{"LevelSelectMenu"});
    ASSERT_EQ(p.world.FindObject("MissionName")->GetComponent<engine::Text>()->text, "Sweet Start");
    p.Tap("PlayButton");
    ASSERT_TRUE(p.WaitForScene("Level1"));
    p.StartLevel();
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(p.MenuStack(), (Names{"MainMenu", "LevelSelectMenu", "GameMenu"}));
    EXPECT_EQ(p.VisibleMenus(), Names{});
    p.Tap("PauseButton");
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_NE(p.world.FindObject("PausePanel"), nullptr);
    EXPECT_EQ(p.VisibleMenus(), Names{});
}

}  // namespace

TEST(FlowRoundTrip, EveryTripKeepsTheStackOfOneTripAndTheLevelsOwnPausePanel) {
    flow::Player p;
    p.StartToMainMenu();
    const Back backs[] = {Back::GridBackButton, Back::GridBackKey, Back::PauseMenuOfTheGrid};
    for (int trip = 1; trip <= 9; ++trip) {
        SCOPED_TRACE("trip " + std::to_string(trip));
        PlayMissionAndPause(p);
        if (HasFatalFailure()) return;
        // The panel's Levels button resumes and leaves for the level grid.
        p.Tap("Levels");
        ASSERT_TRUE(p.WaitForScene("Menu"));
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        switch (backs[(trip - 1) % 3]) {
            case Back::GridBackButton:
                p.Tap("BackButton");
                break;
            case Back::GridBackKey:
                p.Key(engine::Key::Escape);
                break;
            case Back::PauseMenuOfTheGrid:  // a level of the grid, then back to the grid and out
                p.Tap("Cell1");
                ASSERT_TRUE(p.WaitForScene("Level1"));
                p.StartLevel();
                if (HasFatalFailure()) return;
                p.Tap("PauseButton");
                EXPECT_NE(p.world.FindObject("PausePanel"), nullptr);
                EXPECT_EQ(p.VisibleMenus(), Names{});
                p.Tap("Levels");
                ASSERT_TRUE(p.WaitForScene("Menu"));
                p.Tap("BackButton");
                break;
        }
        ASSERT_TRUE(p.WaitForScene("MainMenu"));
        EXPECT_EQ(p.VisibleMenus(), Names{"MainMenu"});
        EXPECT_LE(p.MenuStack().size(), 4u);
    }
    EXPECT_EQ(p.Problems(), "");
}

TEST(FlowRoundTrip, TripsThroughTheLevelGridAloneKeepTheStackAtTwoMainMenus) {
    flow::Player p;
    p.StartToMainMenu();
    for (int trip = 1; trip <= 6; ++trip) {
        SCOPED_TRACE("trip " + std::to_string(trip));
        p.Tap("LevelsButton");
        ASSERT_TRUE(p.WaitForScene("Menu"));
        p.Tap("BackButton");
        ASSERT_TRUE(p.WaitForScene("MainMenu"));
        // One trip pushes the main menu once more (the grid's way back loads the main menu scene);
        // later trips never add to it.
        EXPECT_EQ(p.MenuStack(), (Names{"MainMenu", "MainMenu"}));
        EXPECT_EQ(p.VisibleMenus(), Names{"MainMenu"});
    }
    p.Tap("SettingsButton");
    EXPECT_EQ(p.MenuStack(), (Names{"MainMenu", "SettingsMenu"}));
    p.Key(engine::Key::Escape);
    EXPECT_EQ(p.VisibleMenus(), Names{"MainMenu"});
    EXPECT_EQ(p.Problems(), "");
}
