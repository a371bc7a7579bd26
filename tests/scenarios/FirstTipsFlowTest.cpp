// First-time tips in the shipped levels, played through the pointer: a level's tips show before
// Start one after another, each kind once; Start puts the panel away; a later level shows only
// the kinds not met yet; Level1 has none.

#include "FlowPlayer.h"
#include "engine/platform/Prefs.h"
#include "presentation/FirstTips.h"

namespace {

std::string TipShowing(flow::Player& p) {
    engine::SceneObject* panel = p.world.FindObject("TipPanel");
    if (!panel || !panel->ActiveInHierarchy()) return "";
    return p.world.FindObject("TipTitle")->GetComponent<engine::Text>()->text;
}

}  // namespace

TEST(FirstTipsFlow, EachKindIsExplainedOnceBeforeStart) {
    flow::Player p;
    ASSERT_TRUE(p.test.LoadScene("Level1"));
    p.Wait(1);
    EXPECT_EQ(TipShowing(p), "");
    EXPECT_EQ(p.world.FindObject("FirstTips"), nullptr);

    // Level3: a collection goal and blocks, one tip after the other, each closed by its button.
    ASSERT_TRUE(p.test.LoadScene("Level3"));
    p.Wait(1);
    EXPECT_EQ(TipShowing(p), "Collect");
    p.Tap("TipClose");
    EXPECT_EQ(TipShowing(p), "Blocks");
    p.Tap("TipClose");
    EXPECT_EQ(TipShowing(p), "");
    EXPECT_EQ(engine::Prefs::GetInt("TipCollect"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("TipObstacle"), 1);
    // The level again: nothing to explain.
    ASSERT_TRUE(p.test.LoadScene("Level3"));
    p.Wait(1);
    EXPECT_EQ(TipShowing(p), "");

    // Level8 collects among blocks and ice: only the ice is new. Start, pressed with the tip up,
    // begins the level and puts the tip away as seen.
    ASSERT_TRUE(p.test.LoadScene("Level8"));
    p.test.Step(1);
    EXPECT_EQ(TipShowing(p), "Ice");
    p.StartLevel();
    if (HasFatalFailure()) return;
    EXPECT_EQ(TipShowing(p), "");
    EXPECT_EQ(engine::Prefs::GetInt("TipBreakable"), 1);
    EXPECT_FALSE(engine::Prefs::HasKey("TipTimer"));
}
