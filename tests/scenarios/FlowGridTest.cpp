// The level grid reached from the main menu, through input only: with nothing stored only button
// 1 opens its level; a win of Level1 unlocks button 2, in the same run and after a restart of the
// game on the same data folder.

#include "FlowPlayer.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"

namespace {

/// Taps grid button K and reports the scene showing a moment later.
std::string TapGridButton(flow::Player& p, int k) {
    p.Tap("Cell" + std::to_string(k));
    p.Wait(0.2f);
    return p.Scene();
}

}  // namespace

TEST(FlowGrid, WithNothingStoredOnlyButtonOneOpensItsLevel) {
    flow::Player p;
    p.StartToMainMenu();
    p.Tap("LevelsButton");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});  // the main menu is out of the way
    for (int k = 2; k <= 12; ++k) EXPECT_EQ(TapGridButton(p, k), "Menu") << "button " << k;
    EXPECT_EQ(TapGridButton(p, 1), "Level1");

    // Back from the grid: the main menu again.
    ASSERT_TRUE(p.WaitForScene("Level1"));
    p.Tap("PauseButton");
    p.Tap("Levels");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    p.Tap("BackButton");
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"MainMenu"});

    // The data manager the menus found at the start survived the loads: a new name is saved.
    p.Tap("NameField");
    p.Type("Jo");
    p.Key(engine::Key::Enter);
    EXPECT_NE(p.SaveFile().find("\"playerName\":\"Jo\""), std::string::npos) << p.SaveFile();
    EXPECT_EQ(p.Problems(), "");
}

TEST(FlowGrid, AWinOfLevelOneUnlocksButtonTwoNowAndAfterARestart) {
    engine::test::TempFolder data;
    {
        flow::Player p(data.Path());
        p.StartToMainMenu();
        p.Tap("LevelsButton");
        ASSERT_TRUE(p.WaitForScene("Menu"));
        ASSERT_EQ(TapGridButton(p, 1), "Level1");
        ASSERT_TRUE(p.WaitForScene("Level1"));
        ASSERT_TRUE(p.WinLevel()) << p.Problems();
        p.CloseAdvert();

        // Out of the level through its pause panel, back to the grid: button 2 now opens Level2.
        p.Tap("PauseButton");
        p.Tap("Levels");
        ASSERT_TRUE(p.WaitForScene("Menu"));
        for (int k = 3; k <= 12; ++k) EXPECT_EQ(TapGridButton(p, k), "Menu") << "button " << k;
        EXPECT_EQ(TapGridButton(p, 2), "Level2");
        EXPECT_EQ(p.Problems(), "");
    }
    flow::Player restarted(data.Path());
    restarted.StartToMainMenu();
    restarted.Tap("LevelsButton");
    ASSERT_TRUE(restarted.WaitForScene("Menu"));
    EXPECT_EQ(TapGridButton(restarted, 3), "Menu");
    EXPECT_EQ(TapGridButton(restarted, 2), "Level2");
}
