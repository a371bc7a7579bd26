// The board on screen: every rectangular level's frame holds all of its cells inside its dark
// back with a margin, between the HUD bar and the boosters; pieces outside the cells (dropping
// in from above) are not drawn at all, and a piece half inside shows only its inside half.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Match3Types.h"
#include "tools/BoardWatch.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class BoardOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        options.seed = 3;
        test = std::make_unique<test::TestWorld>(options);
        RegisterMatch3Types(test->GetWorld().Types());
        ASSERT_TRUE(target.Ok());
        Screen::SetSize(kWidth, kHeight);
    }
    // Screen pixel (x right, y down) of a world point.
    static Vec2 Pixel(Vec2 world) {
        const Vec2 p = Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, kHeight - p.y};
    }
    uint32_t At(Vec2 pixel) const {
        const int x = std::clamp(static_cast<int>(pixel.x), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(pixel.y), 0, kHeight - 1);
        return target.Pixel(x, y);
    }
    // Top and bottom screen rows of a user-interface element.
    static std::pair<float, float> Rows(SceneObject& element) {
        const RectF r = element.Rect()->CanvasRect();
        const float s = element.Rect()->GetCanvas()->ScaleFactor();
        return {kHeight - (r.y + r.height) * s, kHeight - r.y * s};
    }
    test::WorldOptions options;
    std::unique_ptr<test::TestWorld> test;
    Offscreen target{kWidth, kHeight};
    SdlRenderer renderer{target.Renderer()};
};

int Max(uint32_t argb) {
    return std::max({(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF});
}
bool Green(uint32_t argb) {
    return ((argb >> 8) & 0xFF) > 200 && ((argb >> 16) & 0xFF) < 60 && (argb & 0xFF) < 60;
}

}  // namespace

TEST_F(BoardOnScreen, EveryRectangularFrameHoldsItsCellsWithAMarginBetweenTheHudAndTheBoosters) {
    int framed = 0;
    for (int k = 1; k <= 12; ++k) {
        const std::string level = "Level" + std::to_string(k);
        SCOPED_TRACE(level);
        World& world = test->GetWorld();
        ASSERT_TRUE(test->LoadScene(level));
        test->Step(2);
        SceneObject* frame = world.FindObject("BoardFrame");
        ASSERT_NE(frame, nullptr);
        auto* sprite = frame->GetComponent<SpriteRenderer>();
        if (!sprite) continue;  // a board with holes is edged cell by cell
        ++framed;
        const Board* board = world.FindObjectOfType<Board>();
        const auto [hudTop, hudBottom] = Rows(*world.FindObject("HudBar"));
        const auto [boosterTop, boosterBottom] = Rows(*world.FindObject("BoosterRemove"));
        const float frameTop = Pixel({0, frame->Position().y + sprite->DrawSize().y / 2}).y;
        const float frameBottom = Pixel({0, frame->Position().y - sprite->DrawSize().y / 2}).y;
        EXPECT_GT(frameTop, hudBottom);
        EXPECT_LT(frameBottom, boosterTop);

        // The frame alone, on a green screen.
        world.FindObject("Canvas")->SetActive(false);
        world.FindObject("Background")->SetActive(false);
        Camera::Main()->backgroundColor = {0, 1, 0, 1};
        renderer.Draw(world);
        const float w = static_cast<float>(board->width), h = static_cast<float>(board->height);
        const Vec2 low = Pixel({-0.5f, -0.5f}), high = Pixel({w - 0.5f, h - 0.5f});  // y grows down
        // The cells' outline, one pixel in: the frame's dark back (not its rim, lines or the screen).
        for (int i = 0; i <= 20; ++i) {
            const float t = i / 20.0f;
            const float x = low.x + 1 + (high.x - low.x - 2) * t, y = high.y + 1 + (low.y - high.y - 2) * t;
            for (const Vec2 p :
                 {Vec2{x, high.y + 1}, Vec2{x, low.y - 2}, Vec2{low.x + 1, y}, Vec2{high.x - 2, y}}) {
                EXPECT_LT(Max(At(p)), 0x50) << "at " << p.x << "," << p.y << " of cells " << low.x << ".."
                                            << high.x << " x " << high.y << ".." << low.y;
            }
        }
        // A quarter of a cell further out is still frame.
        const float q = (high.x - low.x) / w / 4;
        for (const Vec2 p : {Vec2{low.x - q, (low.y + high.y) / 2}, Vec2{high.x + q, (low.y + high.y) / 2},
                             Vec2{(low.x + high.x) / 2, high.y - q}, Vec2{(low.x + high.x) / 2, low.y + q}})
            EXPECT_FALSE(Green(At(p))) << "at " << p.x << "," << p.y;
    }
    EXPECT_EQ(framed, 6);
}

TEST_F(BoardOnScreen, PiecesOutsideTheCellsAreNotDrawnAndAPieceHalfInShowsItsInsideHalf) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("Level1"));
    test->Step(60);
    world.FindObject("StartButton")->GetComponent<Button>()->Press();
    Board* board = world.FindObjectOfType<Board>();
    test->StepUntil([&] { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); }, 600);
    ASSERT_TRUE(BoardWatch::HasPieces(*board));
    GamePiece* piece = board->PieceAt(3, board->height - 1);
    ASSERT_NE(piece, nullptr);
    const float top = board->height - 0.5f;  // the cells' top edge
    const Vec2 above = Pixel({3, top + 0.25f}), below = Pixel({3, top - 0.25f});

    piece->Object().SetPosition({3, top + 5, 0});  // far above: over the HUD
    renderer.Draw(world);
    const uint32_t aboveWithout = At(above), belowWithout = At(below);
    piece->Object().SetPosition({3, top, 0});  // half in, half out
    renderer.Draw(world);
    EXPECT_EQ(At(above), aboveWithout);
    EXPECT_NE(At(below), belowWithout);
    // And far above, nothing of it shows over the HUD bar: the same picture as with no piece.
    piece->Object().SetPosition({3, top + 3, 0});
    renderer.Draw(world);
    const Vec2 hud = Pixel({3, top + 3});
    const uint32_t withPiece = At(hud);
    piece->Object().SetActive(false);
    renderer.Draw(world);
    EXPECT_EQ(At(hud), withPiece);
}
