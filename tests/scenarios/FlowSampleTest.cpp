// The sample scene as a mission, through input only: the level selection wraps back to it, the
// character walks into the objective (by the arrow keys, or by a press on the point to walk to),
// the win screen opens, and its MENU button returns to the main menu. The scene pauses through
// its own pause panel, as the levels do.

#include "FlowPlayer.h"
#include "sample/Objective.h"

TEST(FlowSample, TheSampleIsWonByWalkingIntoTheObjective) {
    for (bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "arrow keys" : "press on the goal");
        flow::Player p;
        p.StartToMainMenu();
        p.Tap("PlayButton");
        p.Tap("Previous");  // before the first mission comes the last: the sample
        EXPECT_EQ(p.world.FindObject("MissionName")->GetComponent<engine::Text>()->text, "Garden Walk");
        p.Tap("PlayButton");
        ASSERT_TRUE(p.WaitForScene("Sample"));
        p.Wait(1.5f);  // the transition has cleared

        auto* objective = p.world.FindObjectOfType<SampleGame::Objective>();
        engine::SceneObject* player = p.world.FindWithTag("Player");
        ASSERT_NE(objective, nullptr);
        ASSERT_NE(player, nullptr);
        const engine::Vec2 goal = objective->Object().Position().XY();
        if (keys) {
            // The scene's own pause panel: paused, the character stays where it is.
            p.Tap("PauseButton");
            EXPECT_EQ(engine::Time::TimeScale(), 0);
            const engine::Vec3 before = player->Position();
            p.Input().KeyDown(engine::Key::Up);
            p.Wait(1);
            p.Input().KeyUp(engine::Key::Up);
            EXPECT_EQ(player->Position().y, before.y);
            p.TapAt(engine::EventSystem::WorldToScreen(goal));  // the dimmed screen takes it
            p.Tap("Resume");
            EXPECT_EQ(engine::Time::TimeScale(), 1);
            EXPECT_EQ(p.world.FindObject("PausePanel"), nullptr);
            p.Wait(0.5f);
            EXPECT_EQ(player->Position().y, before.y);

            // Across to the goal's column, then up into it.
            p.Input().KeyDown(engine::Key::Right);
            EXPECT_TRUE(p.WaitFor([&] { return player->Position().x >= goal.x - 0.1f; }, 5));
            p.Input().KeyUp(engine::Key::Right);
            p.Input().KeyDown(engine::Key::Up);
            EXPECT_TRUE(p.WaitFor([&] { return objective->IsComplete(); }, 5));
            p.Input().KeyUp(engine::Key::Up);
        } else {
            p.TapAt(engine::EventSystem::WorldToScreen(goal));
            EXPECT_TRUE(p.WaitFor([&] { return objective->IsComplete(); }, 5));
        }
        ASSERT_TRUE(objective->IsComplete());

        ASSERT_TRUE(p.WaitFor([&] { return p.VisibleMenus() == std::vector<std::string>{"WinScreen"}; }, 5));
        p.Wait(1.5f);  // the end transition has cleared
        p.Tap("MainMenuButton");
        ASSERT_TRUE(p.WaitForScene("MainMenu"));
        EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"MainMenu"});
        EXPECT_EQ(p.Problems(), "");
    }
}
