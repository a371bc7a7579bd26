// The back key on the level grid does what its back button does: it opens the main menu. On the
// main menu itself the key stays with the menus.

#include "FlowPlayer.h"

TEST(PolishBackKey, EscapeOnTheLevelGridOpensTheMainMenu) {
    flow::Player p;
    p.StartToMainMenu();
    p.Tap("LevelsButton");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    p.Key(engine::Key::Escape);
    ASSERT_TRUE(p.WaitForScene("MainMenu", 5));
    p.Wait(1);
    EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"MainMenu"});

    // Back to the grid and again by key: the grid's listener is its own scene's, not a stale one.
    p.Tap("LevelsButton");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    p.Key(engine::Key::Escape);
    ASSERT_TRUE(p.WaitForScene("MainMenu", 5));
    EXPECT_EQ(p.Problems(), "");
}
