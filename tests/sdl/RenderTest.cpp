// Real drawing with the software renderer into memory: a sprite and a text label land where they
// belong, the game screen is letterboxed, radial fills and canvas-group fades show.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

int R(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
int G(uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
int B(uint32_t argb) {
    return argb & 0xFF;
}

// A one-unit square sprite of one colour, made in code.
std::shared_ptr<Sprite> Square(uint32_t rgba) {
    auto s = std::make_shared<Sprite>();
    s->name = "square";
    s->width = s->height = 10;
    s->pixelsPerUnit = 10;
    s->pixels.assign(100, rgba);
    return s;
}

class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Logs().SetEcho(false);
        SceneObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5;  // 960 pixels high: 96 pixels a unit
        camera->backgroundColor = {0, 0, 0.5f, 1};
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Counts bright pixels (all channels above 200) in a rectangle of the output.
    int Bright(const Offscreen& o, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = o.Pixel(x, y);
                n += R(p) > 200 && G(p) > 200 && B(p) > 200;
            }
        return n;
    }
    SceneObject* UiRect(const std::string& name, Vec2 centre, Vec2 size) {
        SceneObject* o = world.CreateObject(name, canvas);
        auto* r = o->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return o;
    }
    World world;
    SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(Drawing, ASpriteAndALabelLandWhereTheyBelong) {
    SceneObject* box = world.CreateObject("box");
    box->SetPosition({2, 1, 0});
    box->AddComponent<SpriteRenderer>()->sprite = Square(0xFF0000FF);
    // A label in the top part of the canvas: canvas (140..940, 1600..1800) is screen
    // (70..470, 60..160) at half scale, from the top.
    Text* label = UiRect("label", {540, 1700}, {800, 200})->AddComponent<Text>();
    label->text = "HELLO";
    label->fontSize = 120;

    Offscreen out(540, 960);
    ASSERT_TRUE(out.Ok());
    SdlRenderer renderer(out.Renderer());
    renderer.Draw(world);

    // The sprite: centred at (270 + 2 * 96, 480 - 96), 96 pixels wide.
    const uint32_t centre = out.Pixel(462, 384);
    EXPECT_EQ(R(centre), 255);
    EXPECT_EQ(B(centre), 0);
    EXPECT_EQ(R(out.Pixel(462 + 40, 384 + 40)), 255);
    EXPECT_EQ(out.Pixel(462 + 56, 384), out.Pixel(10, 700));  // just outside: the background
    EXPECT_EQ(B(out.Pixel(10, 700)), 128);

    // The label: white glyphs inside its rectangle, none anywhere else.
    EXPECT_GT(Bright(out, 70, 60, 470, 160), 500);
    EXPECT_EQ(Bright(out, 0, 0, 540, 50), 0);
    EXPECT_EQ(Bright(out, 0, 170, 540, 960), 0);
    EXPECT_EQ(Screen::Width(), 540);

    if (const char* dir = std::getenv("M3_SHOT_DIR")) renderer.SavePng(std::string(dir) + "/render_test.png");
}

TEST_F(Drawing, AWideOutputIsLetterboxedAndTheGameSeesAPortraitScreen) {
    world.CreateObject("box")->AddComponent<SpriteRenderer>()->sprite = Square(0xFFFFFFFF);
    Offscreen out(800, 960);
    SdlRenderer renderer(out.Renderer());
    renderer.Draw(world);
    EXPECT_EQ(renderer.Viewport().x, 130);
    EXPECT_EQ(renderer.Viewport().w, 540);
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(out.Pixel(60, 480) & 0xFFFFFF, 0u);  // the bar is black
    EXPECT_EQ(R(out.Pixel(400, 480)), 255);        // the sprite in the middle of the window
    EXPECT_EQ(B(out.Pixel(140, 480)), 128);        // the game's own background
}

TEST_F(Drawing, RadialFillsAndGroupFadesShow) {
    SceneObject* clock = UiRect("clock", {540, 960}, {400, 400});  // screen (170..370, 380..580)
    auto* image = clock->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = static_cast<int>(Image::Origin360::Top);
    image->fillAmount = 0.25f;                                     // the top-right quarter
    SceneObject* faded = UiRect("faded", {200, 200}, {100, 100});  // screen (75..125, 835..885)
    faded->AddComponent<Image>();
    faded->AddComponent<CanvasGroup>()->alpha = 0;

    Offscreen out(540, 960);
    SdlRenderer renderer(out.Renderer());
    renderer.Draw(world);
    EXPECT_GT(R(out.Pixel(320, 430)), 250);  // top right: drawn white
    EXPECT_LT(R(out.Pixel(220, 430)), 10);   // top left: background
    EXPECT_LT(R(out.Pixel(320, 530)), 10);   // bottom right
    EXPECT_LT(R(out.Pixel(100, 860)), 10);   // an image in a group at alpha 0 is not drawn

    image->fillAmount = 1;
    renderer.Draw(world);
    EXPECT_GT(R(out.Pixel(220, 530)), 250);
}

TEST_F(Drawing, AHeldButtonSinksAndComesBackWhenReleased) {
    // A white button at screen (170..370, 430..530); 7% smaller it leaves its edge at 175.
    SceneObject* o = UiRect("button", {540, 960}, {400, 200});
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    world.Step(0.016f);

    Offscreen out(540, 960);
    SdlRenderer renderer(out.Renderer());
    renderer.Draw(world);
    EXPECT_GT(R(out.Pixel(172, 480)), 250);

    button->OnPointerDown({});
    world.Step(0.016f);
    renderer.Draw(world);
    EXPECT_LT(R(out.Pixel(172, 480)), 10);   // the edge drew in
    EXPECT_GT(R(out.Pixel(270, 480)), 150);  // the middle is there, darkened
    EXPECT_LT(R(out.Pixel(270, 480)), 250);

    button->OnPointerUp({});
    world.Step(0.016f);
    renderer.Draw(world);
    EXPECT_GT(R(out.Pixel(172, 480)), 250);
}

TEST_F(Drawing, WorldEffectsOfTheTopSortingOrdersBurstOverTheUserInterface) {
    // A white panel over the whole screen; a red sprite below the top orders and one at them.
    UiRect("panel", {540, 960}, {1080, 1920})->AddComponent<Image>();
    SceneObject* under = world.CreateObject("under");
    under->SetPosition({-2, 0, 0});
    under->AddComponent<SpriteRenderer>()->sprite = Square(0xFF0000FF);
    SceneObject* over = world.CreateObject("over");
    over->SetPosition({2, 0, 0});
    auto* overSprite = over->AddComponent<SpriteRenderer>();
    overSprite->sprite = Square(0xFF0000FF);
    overSprite->sortingOrder = SdlRenderer::kOverUi;

    Offscreen out(540, 960);
    SdlRenderer renderer(out.Renderer());
    renderer.Draw(world);
    EXPECT_GT(B(out.Pixel(270 - 192, 480)), 250);  // hidden under the panel
    EXPECT_EQ(B(out.Pixel(270 + 192, 480)), 0);    // drawn over it
    EXPECT_EQ(R(out.Pixel(270 + 192, 480)), 255);
}

TEST_F(Drawing, AFadingImageShowsEachOpacityItIsDrawnAt) {
    // A white sprite image over the black-blue background, drawn at falling then full opacity
    // (a fade keeps one picture and modulates it; each step must still show its own opacity).
    auto* image = UiRect("fader", {540, 960}, {400, 400})->AddComponent<Image>();
    image->sprite = Square(0xFFFFFFFF);
    Offscreen out(540, 960);
    SdlRenderer renderer(out.Renderer());
    for (float alpha : {1.0f, 0.5f, 0.25f, 1.0f}) {
        image->SetTint({1, 1, 1, alpha});
        renderer.Draw(world);
        EXPECT_NEAR(R(out.Pixel(270, 480)), 255 * alpha, 3) << alpha;
    }
}
