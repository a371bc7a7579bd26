// The sample scene as a mission, through input only: the level selection wraps back to it, the
// character walks into the objective (by the arrow keys, or by a press on the point to walk to),
// the win screen opens, and its MENU button returns to the main menu. The scene pauses through
// its own pause panel, as the levels do. Walked anywhere, the character stays on the screen; the
// mission card promises what the scene shows.

#include <cmath>

#include "FlowPlayer.h"
#include "engine/platform/Json.h"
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

TEST(FlowSample, TheCharacterStaysOnTheScreenWhereverItIsWalked) {
    struct Case {
        const char* name;
        std::vector<engine::Key> keys;
    };
    const Case cases[] = {{"left", {engine::Key::Left}},
                          {"right", {engine::Key::Right}},
                          {"down", {engine::Key::Down}},
                          {"up and left", {engine::Key::Up, engine::Key::Left}},
                          {"down and right", {engine::Key::Down, engine::Key::Right}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow::Player p;
        ASSERT_TRUE(p.test.LoadScene("Sample"));
        p.Wait(0.5f);
        engine::SceneObject* player = p.world.FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        for (engine::Key key : c.keys) p.Input().KeyDown(key);
        // Eight seconds of walking (far more than the screen) with the character's outline in the
        // view every frame: the camera shows half a height of 5, and 9/16 of that across.
        const engine::Vec3 start = player->Position();
        float moved = 0;
        for (int frame = 0; frame < 480; ++frame) {
            p.test.Step(1);
            const engine::Vec3 at = player->Position();
            ASSERT_LE(std::abs(at.x) + 0.4f, 5 * 9.0f / 16 + 1e-3f) << "frame " << frame;
            ASSERT_GE(at.y - 0.4f, -5 - 1e-3f) << "frame " << frame;
            ASSERT_LE(at.y + 0.4f, 4.0f + 1e-3f) << "frame " << frame;  // under the hint at the top
            moved = std::max(moved, (at - start).XY().Length());
        }
        for (engine::Key key : c.keys) p.Input().KeyUp(key);
        EXPECT_GT(moved, 1.0f);  // it did walk, up to the edge
        EXPECT_EQ(p.Problems(), "");
    }
}

TEST(FlowSample, TheMissionCardAndTheSceneNameTheSameGoal) {
    flow::Player p;
    ASSERT_TRUE(p.test.LoadScene("Sample"));
    const std::string hint = p.world.FindObject("Hint")->GetComponent<engine::Text>()->text;
    const std::string lead = "Walk to the ";
    ASSERT_EQ(hint.rfind(lead, 0), 0u) << hint;
    const std::string goal = hint.substr(lead.size(), hint.find('\n') - lead.size());
    const engine::Json missions =
        engine::ParseJson(engine::Files::ReadText(std::string(M3_SOURCE_DIR) + "/assets/data/missions.json"));
    std::string description;
    for (const auto& mission : missions["fields"]["_missions"])
        if (mission["_sceneName"] == "Sample") description = mission["_description"];
    EXPECT_NE(description.find(goal), std::string::npos) << "card: " << description << "; scene: " << hint;
    EXPECT_EQ(goal, "golden star");
}
