// The start-up banner covers no control: from its request on, the game's screens make room for
// its strip, so a mission's PLAY button and a level's boosters take a press even at their lowest
// edge and its arrival moves no control; once it has gone the level keeps its layout, and the
// next screen has the whole height.

#include "FlowPlayer.h"
#include "game/Booster.h"

namespace {

// The screen rows (pixels from the bottom) an element covers.
std::pair<float, float> Rows(flow::Player& p, const std::string& name) {
    const auto low = p.PointOn(name, 0.5f, 0.0f), high = p.PointOn(name, 0.5f, 1.0f);
    EXPECT_TRUE(low && high) << name;
    return low && high ? std::pair{low->y, high->y} : std::pair{0.0f, 0.0f};
}

}  // namespace

// A player aiming at PLAY while the banner loads hits it: the menu has made room for the strip
// before the banner arrives.
TEST(FlowBanner, TheBannersArrivalMovesNoControl) {
    flow::Player p;
    p.StartToMainMenu();
    ASSERT_EQ(p.world.FindObject("HouseBanner"), nullptr) << "the banner came before the menu showed";
    const auto before = Rows(p, "PlayButton");
    ASSERT_TRUE(p.WaitFor([&] { return p.world.FindObject("HouseBanner") != nullptr; }, 3));
    EXPECT_EQ(Rows(p, "PlayButton"), before);
    EXPECT_GE(before.first, Rows(p, "HouseBanner").second);
}

TEST(FlowBanner, WhileTheBannerShowsEveryControlSitsAboveItAndTakesPressesAtItsEdge) {
    flow::Player p;
    p.StartToMainMenu();
    ASSERT_TRUE(p.WaitFor([&] { return p.world.FindObject("HouseBanner") != nullptr; }, 3));
    const float bannerTop = Rows(p, "HouseBanner").second;
    EXPECT_GT(bannerTop, 0);

    p.Tap("PlayButton");  // the main menu's: the missions
    EXPECT_GE(Rows(p, "PlayButton").first, bannerTop);
    p.TapAt(*p.PointOn("PlayButton", 0.5f, 0.05f));  // the mission's PLAY, at its lowest edge
    ASSERT_TRUE(p.WaitForScene("Level1", 3));
    p.StartLevel();
    if (HasFatalFailure()) return;
    ASSERT_NE(p.world.FindObject("HouseBanner"), nullptr) << "the banner went too soon for the test";
    for (const char* booster : {"BoosterRemove", "BoosterBomb"}) {
        SCOPED_TRACE(booster);
        EXPECT_GE(Rows(p, booster).first, bannerTop);
        p.TapAt(*p.PointOn(booster, 0.5f, 0.05f));
        engine::SceneObject* armed = Booster::ActiveBooster.Get().Get();
        ASSERT_NE(armed, nullptr);
        EXPECT_EQ(armed->Name(), booster);
        p.TapAt(*p.PointOn(booster, 0.5f, 0.05f));  // and disarmed again
        EXPECT_EQ(Booster::ActiveBooster.Get().Get(), nullptr);
    }

    // Ten seconds after start-up the banner goes; the level's controls stay where they are until
    // the player leaves it, and the next screen has the whole height again.
    const auto booster = Rows(p, "BoosterRemove");
    ASSERT_TRUE(p.WaitFor([&] { return p.world.FindObject("HouseBanner") == nullptr; }, 12));
    p.Wait(0.1f);
    EXPECT_EQ(Rows(p, "BoosterRemove"), booster);
    p.Tap("PauseButton");
    p.Tap("Levels");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    engine::SceneObject* back = p.world.FindObject("BackButton");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Rect()->GetCanvas()->RootCanvas()->Area().y, 0);
    EXPECT_EQ(p.Problems(), "");
}
