// The settings' "Reduce motion" switch in the real game: stored at once, shown on the switch,
// and in a level the score pop-ups stay where they appear and the camera never shakes.

#include <map>

#include "FlowPlayer.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "menus/SettingsMenu.h"
#include "presentation/ClearFeedback.h"

TEST(FlowReduceMotion, TheSwitchIsStoredAndKeepsALevelStill) {
    flow::Player p;
    p.StartToMainMenu();
    p.Tap("SettingsButton");
    auto label = [&] { return p.world.FindObject("ReduceMotionLabel")->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(label(), "Reduce motion: Off");
    EXPECT_FALSE(engine::Prefs::HasKey("ReduceMotion"));
    p.Tap("ReduceMotionButton");
    EXPECT_EQ(label(), "Reduce motion: On");
    EXPECT_EQ(engine::Prefs::GetInt("ReduceMotion"), 1);
    p.Tap("ReduceMotionButton");
    EXPECT_EQ(engine::Prefs::GetInt("ReduceMotion"), 0);
    EXPECT_EQ(label(), "Reduce motion: Off");
    p.Tap("ReduceMotionButton");
    // The menus and the levels read the same key.
    EXPECT_STREQ(LevelManagement::SettingsMenu::kReduceMotionKey, ClearFeedback::kReduceMotionKey);
    EXPECT_TRUE(ClearFeedback::ReduceMotion());
    p.Tap("BackButton");
    p.Tap("PlayButton");
    p.Tap("PlayButton");
    ASSERT_TRUE(p.WaitForScene("Level1"));
    p.StartLevel();
    if (HasFatalFailure()) return;

    engine::SceneObject* camera = &engine::Camera::Main()->Object();
    const engine::Vec3 cameraAt = camera->Position();
    Bot bot(p.world);
    std::map<engine::SceneObject*, float> popups;
    int seen = 0;
    bool still = true;
    ASSERT_TRUE(p.WaitFor(
        [&] {
            bot.Update();
            for (engine::SceneObject* o : p.world.Objects()) {
                if (!o || o->DestroyRequested() || o->Name() != "ScorePopup") continue;
                const float y = o->Rect()->anchoredPosition.y;
                auto [it, added] = popups.emplace(o, y);
                seen += added;
                still = still && (added || it->second == y);
            }
            // Forget the destroyed ones (a new pop-up may take an old one's address).
            std::erase_if(popups, [&](const auto& e) {
                for (engine::SceneObject* o : p.world.Objects())
                    if (o == e.first && !o->DestroyRequested()) return false;
                return true;
            });
            still = still && camera->Position() == cameraAt;
            return bot.Done();
        },
        600));
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(still);
}
