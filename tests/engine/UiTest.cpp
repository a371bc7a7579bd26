// User-interface values: radial fills, cross-fades over real time, canvas scaling and conversions.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
struct FillCase {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 point;  // in the rectangle, 0..1 from the bottom-left
    bool drawn;
};
}  // namespace

TEST(ImageFill, RadialAndLinearFillsDrawTheRightPart) {
    using M = Image::FillMethod;
    const FillCase cases[] = {
        // The clock of a timer: radial 360 from the top, clockwise.
        {M::Radial360, 2, true, 1.0f / 3, {0.9f, 0.6f}, true},   // just right of 12 o'clock
        {M::Radial360, 2, true, 1.0f / 3, {0.9f, 0.3f}, true},   // about 4 o'clock, inside 120 degrees
        {M::Radial360, 2, true, 1.0f / 3, {0.5f, 0.1f}, false},  // 6 o'clock
        {M::Radial360, 2, true, 1.0f / 3, {0.1f, 0.6f}, false},  // left of 12 o'clock
        {M::Radial360, 2, false, 0.25f, {0.1f, 0.6f}, true},     // counter-clockwise goes left first
        {M::Radial360, 2, false, 0.25f, {0.9f, 0.6f}, false},
        {M::Radial360, 0, true, 0.5f, {0.1f, 0.5f}, true},  // from the bottom: the left half
        {M::Radial360, 2, true, 0.0f, {0.5f, 0.9f}, false},
        {M::Radial360, 2, true, 1.0f, {0.1f, 0.6f}, true},
        {M::Horizontal, 0, true, 0.5f, {0.4f, 0.5f}, true},
        {M::Horizontal, 1, true, 0.5f, {0.4f, 0.5f}, false},
        {M::Vertical, 0, true, 0.25f, {0.5f, 0.3f}, false},
        {M::Radial90, 0, true, 0.5f, {0.2f, 0.9f}, true},  // from the bottom-left corner, up first
        {M::Radial90, 0, true, 0.5f, {0.9f, 0.2f}, false},
    };
    for (const auto& c : cases) {
        Image image;
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        EXPECT_EQ(image.FillContains(c.point), c.drawn)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
            << " at (" << c.point.x << ", " << c.point.y << ")";
    }
}

TEST(ImageFill, TheRadialPolygonFollowsTheAmount) {
    Image image;
    image.type = Image::Type::Filled;
    image.fillOrigin = 2;
    image.fillAmount = 0.25f;
    const auto fan = image.FillPolygon();
    ASSERT_GE(fan.size(), 3u);
    EXPECT_EQ(fan.front(), Vec2(0.5f, 0.5f));
    EXPECT_NEAR(fan[1].x, 0.5f, 1e-4);  // starts at the top middle
    EXPECT_NEAR(fan[1].y, 1.0f, 1e-4);
    EXPECT_NEAR(fan.back().x, 1.0f, 1e-4);  // a quarter ends at the right middle
    EXPECT_NEAR(fan.back().y, 0.5f, 1e-4);
    image.fillAmount = 0;
    EXPECT_TRUE(image.FillPolygon().empty());
}

TEST(CrossFade, RealTimeFadesRunWhileTheGameIsPausedAndScaledOnesWait) {
    World world;
    auto* real = world.CreateObject("real")->AddComponent<Image>();
    auto* scaled = world.CreateObject("scaled")->AddComponent<Image>();
    world.Step(0.1f);
    world.GetClock().timeScale = 0;

    real->CrossFadeAlpha(0, 1.0f, true);
    scaled->CrossFadeAlpha(0, 1.0f, false);
    world.StepFrames(5, 0.1f);
    EXPECT_NEAR(real->RenderOpacity(), 0.5f, 1e-4);
    EXPECT_NEAR(scaled->RenderOpacity(), 1.0f, 1e-4);
    world.StepFrames(6, 0.1f);
    EXPECT_FLOAT_EQ(real->RenderOpacity(), 0.0f);
    EXPECT_FALSE(real->Fading());

    // Colour fades with alpha: to red and back, the scene colour untouched.
    real->color = {0.2f, 0.4f, 0.6f, 1};
    real->SetRenderOpacity(1);
    real->CrossFadeColor({1, 0, 0, 1}, 0.3f, true, true);
    world.StepFrames(3, 0.1f);
    EXPECT_EQ(real->Tint(), Color(1, 0, 0, 1));
    EXPECT_EQ(real->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_NEAR(real->DrawColor().r, 0.2f, 1e-5);
    EXPECT_NEAR(real->DrawColor().g, 0.0f, 1e-5);

    // A later request wins over one in progress.
    real->CrossFadeAlpha(1, 1.0f, true);
    world.Step(0.1f);
    real->CrossFadeAlpha(0.2f, 0, true);
    world.StepFrames(12, 0.1f);
    EXPECT_FLOAT_EQ(real->RenderOpacity(), 0.2f);
}

TEST(CanvasLayout, TheReferenceScalesUniformlyAndGroupsMultiplyAlpha) {
    World world;
    Screen::SetSize(540, 960);
    SceneObject* root = world.CreateObject("canvas");
    auto* canvas = root->AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->ScreenToCanvasPoint({270, 480}), Vec2(540, 960));

    SceneObject* panel = world.CreateObject("panel", root);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    SceneObject* leaf = world.CreateObject("leaf", panel);
    auto* image = leaf->AddComponent<Image>();
    image->Object().Rect()->anchorMin = {0, 0};
    image->Object().Rect()->anchorMax = {1, 1};
    image->Object().Rect()->sizeDelta = {0, 0};
    leaf->AddComponent<CanvasGroup>()->alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*leaf), 0.25f);
    const RectF r = leaf->Rect()->CanvasRect();
    EXPECT_EQ(r.width, 1080);
    EXPECT_EQ(r.height, 1920);

    // A wider screen widens the canvas; the reference height still fits.
    Screen::SetSize(1200, 960);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(leaf->Rect()->CanvasRect().width, 2400);
    Screen::SetSize(1080, 1920);
}

TEST(CanvasLayout, AReservedStripIsKeptClearOfEveryControlButOverlaysSpanTheScreen) {
    World world;
    Screen::SetSize(540, 960);
    auto* game = world.CreateObject("game")->AddComponent<Canvas>();
    // A control laid out the way the boosters are: 50 units above the reference's bottom edge.
    SceneObject* control = world.CreateObject("control", &game->Object());
    control->AddComponent<Image>();
    int clicks = 0;
    control->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    control->Rect()->anchoredPosition = {0, -840};
    control->Rect()->sizeDelta = {140, 140};
    auto* ads = world.CreateObject("ads")->AddComponent<Canvas>();
    ads->overlay = true;
    ads->sortingOrder = 100;

    struct Case {
        float bottom, top;
    };
    for (const Case c : {Case{150, 0}, Case{0, 150}, Case{150, 150}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.bottom) + " / " + std::to_string(c.top));
        Canvas::ReserveStrips(c.bottom, c.top);
        // In pixels the strips are 75 high (the reference canvas is at half scale on this screen).
        const float s = game->ScaleFactor();
        const RectF r = control->Rect()->CanvasRect();
        EXPECT_GE(r.y * s, c.bottom / 2 - 0.01f);
        EXPECT_LE((r.y + r.height) * s, 960 - c.top / 2 + 0.01f);
        const RectF area = game->Area();
        EXPECT_NEAR(area.y * s, c.bottom / 2, 0.01f);
        EXPECT_NEAR((area.y + area.height) * s, 960 - c.top / 2, 0.01f);
        EXPECT_GE(area.width, 1080 - 0.01f);  // the reference still fits whole
        EXPECT_GE(area.height, 1920 - 0.01f);
        EXPECT_EQ(ads->Area().y, 0);
        EXPECT_FLOAT_EQ(ads->ScaleFactor(), 0.5f);
        // A press one pixel inside the control's lowest row reaches it.
        const Vec2 low{(r.x + r.width / 2) * s, r.y * s + 1};
        auto& events = EventSystem::Of(world);
        const int before = clicks;
        events.PointerDown(low);
        world.Step(0.016f);
        events.PointerUp(low);
        world.Step(0.016f);
        EXPECT_EQ(clicks, before + 1);
    }
    Screen::SetSize(1080, 1920);
}

TEST(CanvasLayout, ElementsHaveWorldPositionsThroughTheMainCamera) {
    World world;
    Screen::SetSize(1080, 1920);
    SceneObject* cam = world.CreateObject("cam");
    cam->SetTag("MainCamera");
    cam->SetPosition({3, 4, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    SceneObject* root = world.CreateObject("canvas");
    root->AddComponent<Canvas>();
    SceneObject* icon = world.CreateObject("icon", root);
    auto* rect = icon->AddComponent<RectTransform>();
    EXPECT_NEAR(rect->WorldPosition().x, 3, 1e-4);  // the middle of the screen
    EXPECT_NEAR(rect->WorldPosition().y, 4, 1e-4);

    rect->SetWorldPosition({4, 2, 0});
    EXPECT_NEAR(rect->WorldPosition().x, 4, 1e-4);
    EXPECT_NEAR(rect->WorldPosition().y, 2, 1e-4);
    EXPECT_NEAR(rect->anchoredPosition.x, 192, 1e-3);  // one unit is 192 canvas units here

    Vec3 world3;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {540 + 192, 960}, nullptr, world3));
    EXPECT_NEAR(world3.x, 4, 1e-4);
    EXPECT_NEAR(world3.y, 4, 1e-4);
}

// A button keeps the groups above it between frames; every change to the hierarchy, to the
// groups or to their fields must still give the answer of a fresh walk up the parents.
TEST(CanvasGroupChain, FollowsTheHierarchyAndTheGroups) {
    World world;
    SceneObject* root = world.CreateObject("canvas");
    root->AddComponent<Canvas>();
    SceneObject* panel = world.CreateObject("panel", root);
    SceneObject* other = world.CreateObject("other", root);
    SceneObject* leaf = world.CreateObject("leaf", panel);
    CanvasGroup::Chain chain;
    auto agrees = [&](bool want, const char* step) {
        EXPECT_EQ(CanvasGroup::AllowsInteraction(*leaf), want) << step;
        EXPECT_EQ(chain.AllowsInteraction(*leaf), want) << step;
    };
    agrees(true, "no groups");
    auto* group = panel->AddComponent<CanvasGroup>();
    agrees(true, "an interactable group above");
    group->interactable = false;
    agrees(false, "the group's field turned off");
    leaf->SetParent(other);
    agrees(true, "moved out from under the group");
    other->AddComponent<CanvasGroup>()->interactable = false;
    agrees(false, "a new group above its new parent");
    other->GetComponent<CanvasGroup>()->SetEnabled(false);
    agrees(true, "that group disabled");
    leaf->SetParent(panel);
    agrees(false, "back under the first group");
    world.Destroy(static_cast<Component*>(group));
    agrees(true, "the group asked to go: lookups no longer see it");
    world.Step(1.0f / 60);
    agrees(true, "the group gone");
    auto* second = panel->AddComponent<CanvasGroup>();
    second->interactable = false;
    agrees(false, "another group in its place");
}
