// Screenshots of the shipped scenes drawn by the software renderer at phone size (540 x 960):
// a level in play (its board framed in the middle, the HUD readable above and the boosters
// below, no window left over the board), the main menu and the win window. With
// M3_SCREENSHOT_DIR set the pictures are written there as PNG files (docs/screenshots).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/Match3Types.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Draws the world and writes the picture when asked for one.
void Shoot(World& world, Offscreen& target, SdlRenderer& renderer, const std::string& name) {
    renderer.Draw(world);
    if (const char* dir = std::getenv("M3_SCREENSHOT_DIR")) {
        EXPECT_TRUE(renderer.SavePng(std::string(dir) + "/" + name + ".png"));
    }
    (void)target;
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        options.seed = 7;
        test = std::make_unique<test::TestWorld>(options);
        RegisterMatch3Types(test->GetWorld().Types());
        ASSERT_TRUE(target.Ok());
        Screen::SetSize(kWidth, kHeight);
    }
    void Press(const std::string& name) {
        SceneObject* o = test->GetWorld().FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<Button>()->Press();
    }
    test::WorldOptions options;
    std::unique_ptr<test::TestWorld> test;
    Offscreen target{kWidth, kHeight};
    SdlRenderer renderer{target.Renderer()};
};

}  // namespace

TEST_F(Screenshot, ALevelInPlay) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("Level1"));
    test->Step(60);
    Shoot(world, target, renderer, "level-start");
    Press("StartButton");
    test->StepSeconds(4);
    ASSERT_EQ(world.FindObjectsOfType<GamePiece>().size(), 49u);
    Shoot(world, target, renderer, "level");
}

TEST_F(Screenshot, TheMainMenu) {
    ASSERT_TRUE(test->LoadScene("MainMenu"));
    test->StepSeconds(2);
    Shoot(test->GetWorld(), target, renderer, "main-menu");
}
