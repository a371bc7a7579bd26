// The house banner's room on the game's canvases: taken when the banner is requested, kept when
// it goes, and given back only at the next scene load, so no control moves while a screen shows.

#include <gtest/gtest.h>

#include "engine/platform/HouseAdService.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

constexpr float kLoadDelay = 1;

class BannerLayout : public ::testing::Test {
  protected:
    BannerLayout() {
        Screen::SetSize(540, 960);
        AdConfig config;
        config.loadDelay = kLoadDelay;
        house = &AdService::Install(world, std::make_unique<HouseAdService>(world, config));
        // A game canvas (kept across loads, as a persistent menu is) with a control at each edge.
        SceneObject* canvas = world.CreateObject("game");
        game = canvas->AddComponent<Canvas>();
        canvas->MarkSurviveLoads();
        low = Control("low", {0.5f, 0}, 40);
        high = Control("high", {0.5f, 1}, -40);
    }
    ~BannerLayout() override { Screen::SetSize(1080, 1920); }

    SceneObject* Control(const char* name, Vec2 anchor, float y) {
        SceneObject* o = world.CreateObject(name, &game->Object());
        o->AddComponent<Image>();
        RectTransform* rect = o->Rect();
        rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
        rect->anchoredPosition = {0, y};
        rect->sizeDelta = {200, 100};
        return o;
    }
    /// The screen rows (pixels from the bottom) of the low control's bottom and the high one's top.
    std::pair<float, float> Rows() const {
        const float s = game->ScaleFactor();
        const RectF l = low->Rect()->CanvasRect(), h = high->Rect()->CanvasRect();
        return {l.y * s, (h.y + h.height) * s};
    }
    /// The pixels the game canvas leaves free at the screen's bottom and top.
    std::pair<float, float> Strips() const {
        const float s = game->ScaleFactor();
        const RectF area = game->Area();
        return {area.y * s, 960 - (area.y + area.height) * s};
    }
    std::shared_ptr<BannerView> Request(const std::string& unit, AdPosition position) {
        auto banner = house->CreateBanner(unit, AdSize::Banner(), position);
        banner->LoadAd(AdService::BuildRequest());
        return banner;
    }
    void Seconds(float s) { tw.StepSeconds(s); }
    bool LoadNextScene() { return tw.LoadSceneText("Next", R"({"objects": [{"name": "Thing"}]})"); }

    test::TestWorld tw;
    World& world = tw.GetWorld();
    AdService* house = nullptr;
    Canvas* game = nullptr;
    SceneObject* low = nullptr;
    SceneObject* high = nullptr;
};

}  // namespace

TEST_F(BannerLayout, TheRoomIsTakenAtTheRequestAndGivenBackOnlyAtTheNextSceneLoad) {
    enum class Goes { Destroyed, Dropped };
    struct Case {
        const char* name;
        std::string unit;
        AdPosition position;
        Goes goes;
        float bottom, top;  // the strips taken, in pixels on this half-scale screen (a banner is 75)
    };
    const Case cases[] = {
        {"bottom, destroyed", "unit", AdPosition::Bottom, Goes::Destroyed, 75, 0},
        {"top, dropped", "unit", AdPosition::Top, Goes::Dropped, 0, 75},
        {"bottom corner", "unit", AdPosition::BottomLeft, Goes::Destroyed, 75, 0},
        {"centre: no strip", "unit", AdPosition::Center, Goes::Destroyed, 0, 0},
        {"no unit: never loads", "", AdPosition::Bottom, Goes::Destroyed, 0, 0},
    };
    const std::pair<float, float> free = Rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Rows(), free);
        auto banner = Request(c.unit, c.position);
        const std::pair<float, float> held = Rows();
        // Held from the request: the controls already keep clear of the strip to come.
        EXPECT_EQ(held.first > free.first, c.bottom > 0);
        EXPECT_EQ(held.second<free.second, c.top> 0);
        EXPECT_GE(held.first, c.bottom);
        EXPECT_LE(held.second, 960 - c.top);

        Seconds(kLoadDelay + 0.1f);
        EXPECT_EQ(banner->IsLoaded(), !c.unit.empty());
        EXPECT_EQ(world.FindObject("HouseBanner") != nullptr, !c.unit.empty());
        EXPECT_EQ(Rows(), held) << "on arrival";

        if (c.goes == Goes::Destroyed) banner->Destroy();
        banner.reset();
        Seconds(0.5f);
        EXPECT_EQ(world.FindObject("HouseBanner"), nullptr);
        EXPECT_EQ(Rows(), held) << "after the banner went";

        ASSERT_TRUE(LoadNextScene());
        EXPECT_EQ(Rows(), free) << "after the next scene load";
        EXPECT_EQ(Canvas::ReservedBottom(), 0);
        EXPECT_EQ(Canvas::ReservedTop(), 0);
    }
}

TEST_F(BannerLayout, ANewRequestBeforeTheLoadKeepsTheRoomThroughIt) {
    const std::pair<float, float> free = Rows();
    auto first = Request("unit", AdPosition::Bottom);
    Seconds(kLoadDelay + 0.1f);
    const std::pair<float, float> held = Rows();
    ASSERT_NE(held, free);
    first->Destroy();
    auto second = Request("unit", AdPosition::Bottom);  // as a replaced banner is asked for again

    ASSERT_TRUE(LoadNextScene());
    EXPECT_EQ(Rows(), held) << "the second banner is still loading";
    Seconds(kLoadDelay + 0.1f);
    ASSERT_NE(world.FindObject("HouseBanner"), nullptr);
    EXPECT_EQ(Rows(), held);
    ASSERT_TRUE(LoadNextScene());
    EXPECT_EQ(Rows(), held) << "the second banner shows";

    // A top banner as well: the bottom strip is kept, the top one added.
    auto top = Request("unit", AdPosition::Top);
    EXPECT_FLOAT_EQ(Strips().first, 75);
    EXPECT_FLOAT_EQ(Strips().second, 75);
    second->Destroy();
    ASSERT_TRUE(LoadNextScene());
    // The bottom strip is given back; the top banner still holds its own.
    EXPECT_FLOAT_EQ(Strips().first, 0);
    EXPECT_FLOAT_EQ(Strips().second, 75);
    top->Destroy();
    ASSERT_TRUE(LoadNextScene());
    EXPECT_EQ(Rows(), free);
}
