// Drawing only what changed: a frame whose draw commands equal the last one's leaves the output
// alone, and the picture built from the cached layers and partial redraws over many frames of
// play (the goal window sliding off, the board filling, swaps and cascades, the hint pulsing)
// equals the same world drawn afresh in full.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Match3Types.h"
#include "presentation/MoveHint.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Pixels of `a` that differ from `b` by more than 1 % in some channel.
int PixelsOff(const Offscreen& a, const Offscreen& b) {
    int off = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int d =
                    std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                if (d > 2) {
                    ++off;
                    break;
                }
            }
        }
    return off;
}

class ChangedParts : public ::testing::Test {
  protected:
    void SetUp() override {
        options.seed = 11;
        test = std::make_unique<test::TestWorld>(options);
        RegisterMatch3Types(test->GetWorld().Types());
        ASSERT_TRUE(target.Ok());
        Screen::SetSize(kWidth, kHeight);
    }
    // The same world drawn by a renderer that has never drawn before.
    int OffFromAFreshDrawing() {
        Offscreen fresh(kWidth, kHeight);
        SdlRenderer full(fresh.Renderer());
        full.Draw(test->GetWorld());
        return PixelsOff(target, fresh);
    }
    test::WorldOptions options;
    std::unique_ptr<test::TestWorld> test;
    Offscreen target{kWidth, kHeight};
    SdlRenderer renderer{target.Renderer()};
};

}  // namespace

TEST_F(ChangedParts, AnUnchangedFrameLeavesTheOutputAloneAndAMoveDrawsAgain) {
    World& world = test->GetWorld();
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 5;
    auto square = std::make_shared<Sprite>();
    square->width = square->height = 10;
    square->pixelsPerUnit = 10;
    square->pixels.assign(100, 0xFFFFFFFFu);
    SceneObject* o = world.CreateObject("square");
    o->AddComponent<SpriteRenderer>()->sprite = square;
    test->Step();
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_FALSE(renderer.Draw(world));
    EXPECT_EQ(target.Pixel(kWidth / 2, kHeight / 2), 0xFFFFFFFFu);

    o->SetPosition({2, 0, 0});  // 192 pixels to the right
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_EQ(OffFromAFreshDrawing(), 0);
    EXPECT_NE(target.Pixel(kWidth / 2, kHeight / 2), 0xFFFFFFFFu);

    renderer.Invalidate();  // the output's pixels were lost: everything is drawn again
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_FALSE(renderer.Draw(world));
}

TEST_F(ChangedParts, TellsWhenOnlySpritesPacedByTheirOwnersChanged) {
    World& world = test->GetWorld();
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 5;
    // Three squares in a row: paced ones on either side of an ordinary one (between them in the
    // drawing order too), so a change of the outer two leaves the middle's command unchanged.
    SpriteRenderer* left = world.CreateObject("left")->AddComponent<SpriteRenderer>();
    SpriteRenderer* middle = world.CreateObject("middle")->AddComponent<SpriteRenderer>();
    SpriteRenderer* right = world.CreateObject("right")->AddComponent<SpriteRenderer>();
    left->Object().SetPosition({-2, 0, 0});
    right->Object().SetPosition({2, 0, 0});
    left->sortingOrder = 0;
    middle->sortingOrder = 1;
    right->sortingOrder = 2;
    left->pacedByOwner = right->pacedByOwner = true;
    test->Step();
    ASSERT_TRUE(renderer.Draw(world));
    EXPECT_FALSE(renderer.OnlyPacedChanged()) << "the first drawing draws everything";

    struct Case {
        const char* what;
        std::vector<SpriteRenderer*> changed;
        bool drawn, onlyPaced;
    };
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"one paced sprite", {left}, true, true},
        {"both paced sprites", {left, right}, true, true},
        {"the ordinary sprite", {middle}, true, false},
        {"a paced and the ordinary sprite", {right, middle}, true, false},
    };
    float shade = 0.9f;
    for (const Case& c : cases) {
        for (SpriteRenderer* sr : c.changed) sr->color = Color(shade, shade, shade, 1);
        shade -= 0.1f;
        EXPECT_EQ(renderer.Draw(world), c.drawn) << c.what;
        EXPECT_EQ(renderer.OnlyPacedChanged(), c.onlyPaced) << c.what;
        EXPECT_EQ(OffFromAFreshDrawing(), 0) << c.what;
    }
    // A paced sprite that appears or goes is a paced change too; a lost output is not.
    right->Object().SetActive(false);
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_TRUE(renderer.OnlyPacedChanged());
    right->Object().SetActive(true);
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_TRUE(renderer.OnlyPacedChanged());
    left->color = Color(0.2f, 0.2f, 0.2f, 1);
    renderer.Invalidate();
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_FALSE(renderer.OnlyPacedChanged());
}

TEST_F(ChangedParts, PlayDrawnPieceByPieceEqualsAFreshDrawing) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("Level1"));
    Board* board = world.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    size_t mostCached = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            test->Step();
            renderer.Draw(world);
            mostCached = std::max(mostCached, renderer.CachedCommandCount());
        }
    };
    play(60);
    EXPECT_EQ(OffFromAFreshDrawing(), 0) << "goal window in";
    world.FindObject("StartButton")->GetComponent<Button>()->Press();
    play(150);
    EXPECT_EQ(OffFromAFreshDrawing(), 0) << "board filling";
    for (int swap = 0; swap < 3; ++swap) {
        play(120);
        const std::optional<MoveHint::Move> move = MoveHint::FindMove(*board);
        ASSERT_TRUE(move.has_value());
        board->ClickTile(board->TileAt((*move)[0].x, (*move)[0].y));
        board->DragToTile(board->TileAt((*move)[1].x, (*move)[1].y));
        board->ReleaseTile();
        play(12);
        EXPECT_EQ(OffFromAFreshDrawing(), 0) << "swap " << swap << " under way";
        play(48);
        EXPECT_EQ(OffFromAFreshDrawing(), 0) << "swap " << swap << " cascading";
    }
    play(400);  // the hint shows and pulses
    ASSERT_TRUE(world.FindObjectOfType<MoveHint>()->Showing());
    EXPECT_EQ(OffFromAFreshDrawing(), 0) << "hint pulsing";
    EXPECT_GT(mostCached, 50u) << "the background, frame and tiles come from the cached picture";
}

TEST_F(ChangedParts, ASceneChangeNeverHoldsTheOldPicturesBesideTheNewOnesPastTheBudget) {
    // Two sets of six large pictures (480 x 480 on screen, 0.9 MB each): either set fits the
    // budget, both together do not. The sprites stay alive, as assets do after a scene change.
    World& world = test->GetWorld();
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 96 pixels a unit
    std::vector<std::shared_ptr<Sprite>> sprites;
    auto show = [&](int set) {
        std::vector<SceneObject*> shown;
        for (int i = 0; i < 6; ++i) {
            auto sprite = std::make_shared<Sprite>();
            sprite->width = sprite->height = 50;
            sprite->pixelsPerUnit = 10;  // 5 units: 480 pixels
            sprite->pixels.assign(2500, 0x204080FFu + static_cast<uint32_t>((set * 6 + i) << 24));
            sprites.push_back(sprite);
            SceneObject* o = world.CreateObject("picture");
            o->AddComponent<SpriteRenderer>()->sprite = sprite;
            o->SetPosition({static_cast<float>(i % 2) * 0.5f, static_cast<float>(i / 2) * 0.5f, 0});
            shown.push_back(o);
        }
        return shown;
    };
    const std::vector<SceneObject*> first = show(0);
    test->Step();
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_GT(renderer.CachedBytes(), SdlRenderer::kCacheBudgetBytes / 2) << "the first set is cached";
    for (SceneObject* o : first) world.Destroy(o);
    show(1);
    test->Step();
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_LE(renderer.PeakCachedBytes(), SdlRenderer::kCacheBudgetBytes);
    EXPECT_EQ(OffFromAFreshDrawing(), 0);
}

TEST_F(ChangedParts, ASceneChangeLetsGoOfThePicturesTheLastFrameDidNotDraw) {
    World& world = test->GetWorld();
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 5;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 4; ++i) {
        auto sprite = std::make_shared<Sprite>();
        sprite->width = sprite->height = 20;
        sprite->pixelsPerUnit = 10;  // 192 x 192 on screen
        sprite->pixels.assign(400, 0x30A050FFu + static_cast<uint32_t>(i << 24));
        sprites.push_back(sprite);
        SceneObject* o = world.CreateObject("picture");
        o->AddComponent<SpriteRenderer>()->sprite = sprite;
        o->SetPosition({static_cast<float>(i) - 1.5f, 0, 0});
        objects.push_back(o);
    }
    const size_t picture = size_t{192} * 192 * 4;
    test->Step();
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_EQ(renderer.CachedBytes(), 4 * picture);
    objects[2]->SetActive(false);
    objects[3]->SetActive(false);
    test->Step();
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_EQ(renderer.CachedBytes(), 4 * picture) << "kept for a while when nothing changes scene";
    renderer.SceneChanged();
    EXPECT_EQ(renderer.CachedBytes(), 2 * picture) << "what the last frame drew stays";
    objects[3]->SetActive(true);
    test->Step();
    EXPECT_TRUE(renderer.Draw(world));
    EXPECT_EQ(OffFromAFreshDrawing(), 0);
}

TEST_F(ChangedParts, TheCachesStayWithinTheirBudgetWhateverIsDrawn) {
    World& world = test->GetWorld();
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* label = world.CreateObject("count", canvas);
    auto* rect = label->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    Text* text = label->AddComponent<Text>();
    text->fontSize = 220;
    text->outlineColor = {0, 0, 0, 1};
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {  // a count-up: a new picture of the number every frame
        text->text = std::to_string(100000 + i * 7);
        test->Step();
        EXPECT_TRUE(renderer.Draw(world));
        most = std::max(most, renderer.CachedBytes());
    }
    EXPECT_GT(most, SdlRenderer::kCacheBudgetBytes / 2) << "the frames did fill the caches";
    EXPECT_LE(most, SdlRenderer::kCacheBudgetBytes + (size_t{2} << 20)) << "at most one frame's worth over";
    EXPECT_EQ(OffFromAFreshDrawing(), 0);
}

// The caches' room grows with the screen: a screen of twice the width and height draws every
// picture at four times the pixels. With the room of a 540 x 960 screen, a frame whose pictures
// passed it lost them to the first new picture and made them all again, frame after frame (the
// page on a phone screen of two pixels per CSS pixel fell to 15 frames a second in cascades).
TEST(CacheRoom, TheSameFrameOnAScreenOfTwiceTheSizeMakesNoPictureAgain) {
    struct Case {
        int width, height;
        size_t budget;
    };
    for (const Case c : {Case{540, 960, SdlRenderer::kCacheBudgetBytes},
                         Case{1080, 1920, 4 * SdlRenderer::kCacheBudgetBytes}}) {
        SCOPED_TRACE(c.width);
        test::TestWorld test;
        World& world = test.GetWorld();
        Offscreen target(c.width, c.height);
        ASSERT_TRUE(target.Ok());
        SdlRenderer renderer(target.Renderer());
        SceneObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 5;
        std::vector<std::shared_ptr<Sprite>> sprites;
        auto show = [&](int i, float x, float y, int order) {
            auto sprite = std::make_shared<Sprite>();
            sprite->width = sprite->height = 50;
            sprite->pixelsPerUnit = 10;  // 5 units: 480 pixels on 960, 960 on 1920
            sprite->pixels.assign(2500, 0x204080FFu + static_cast<uint32_t>(i << 24));
            sprites.push_back(sprite);
            SceneObject* o = world.CreateObject("picture");
            auto* r = o->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->sortingOrder = order;
            o->SetPosition({x, y, 0});
        };
        for (int i = 0; i < 6; ++i)
            show(i, static_cast<float>(i % 2) * 0.5f, static_cast<float>(i / 2) * 0.5f, 1);
        test.Step();
        ASSERT_TRUE(renderer.Draw(world));
        EXPECT_EQ(renderer.PicturesMade(), 6u);
        EXPECT_EQ(renderer.CacheBudget(), c.budget);
        EXPECT_LT(renderer.CachedBytes(), c.budget) << "one frame's pictures fit its room";
        // A new picture drawn first in the next frame: the six are kept, not made again.
        show(6, -2, -2, 0);
        test.Step();
        ASSERT_TRUE(renderer.Draw(world));
        EXPECT_EQ(renderer.PicturesMade(), 7u);
    }
}
