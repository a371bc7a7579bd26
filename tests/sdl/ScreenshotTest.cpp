// Screenshots of the shipped scenes drawn by the software renderer at phone size (540 x 960):
// a level in play (every piece on screen and not covered, the hint pulsing over a move, the
// start window gone), the main menu, the win and lose windows, a mission card, the settings and a
// level with one- and two-hit tiles and the boosters' charge badges, and a cascade with its score
// pop-ups and callout, and a first-time tip. With
// M3_SCREENSHOT_DIR set the pictures are written there as PNG files (docs/screenshots holds the
// shipped ones).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "board/GamePiece.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Match3Types.h"
#include "menus/LevelSelectMenu.h"
#include "menus/SettingsMenu.h"
#include "presentation/MoveHint.h"
#include "tools/Bot.h"
#include "tools/BotGame.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// How far a pixel is from grey: the pieces are vivid, the windows' panels cream.
int Saturation(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b});
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        options.seed = 7;
        options.registerTypes = RegisterMatch3Types;
        test = std::make_unique<test::TestWorld>(options);
        ASSERT_TRUE(target.Ok());
        Screen::SetSize(kWidth, kHeight);
    }
    // Draws the world and writes the picture when asked for one.
    void Shoot(const std::string& name) {
        renderer.Draw(test->GetWorld());
        if (const char* dir = std::getenv("M3_SCREENSHOT_DIR")) {
            EXPECT_TRUE(renderer.SavePng(std::string(dir) + "/" + name + ".png"));
        }
    }
    test::WorldOptions options;
    std::unique_ptr<test::TestWorld> test;
    Offscreen target{kWidth, kHeight};
    SdlRenderer renderer{target.Renderer()};
};

}  // namespace

TEST_F(Screenshot, ALevelInPlayShowsEveryPieceAndTheHint) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("Level1"));
    test->Step(60);
    world.FindObject("StartButton")->GetComponent<Button>()->Press();
    test->StepSeconds(9);  // the window slides away, the board fills, the hint begins to pulse
    ASSERT_NE(world.FindObjectOfType<MoveHint>(), nullptr);
    EXPECT_TRUE(world.FindObjectOfType<MoveHint>()->Showing());
    Shoot("level");

    const auto pieces = world.FindObjectsOfType<GamePiece>();
    ASSERT_EQ(pieces.size(), 49u);
    for (GamePiece* piece : pieces) {
        const Vec2 p = Camera::Main()->WorldToScreenPoint(piece->Object().Position());
        const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
        ASSERT_TRUE(x >= 20 && x < kWidth - 20 && y >= 200 && y < kHeight - 120)
            << "piece at " << piece->xIndex << "," << piece->yIndex << " drawn at " << x << "," << y;
        // Just below the centre, past the highlight: the piece's own colour, not a panel.
        EXPECT_GT(Saturation(target.Pixel(x, y + 8)), 60)
            << "piece at " << piece->xIndex << "," << piece->yIndex;
    }
}

TEST_F(Screenshot, TheMainMenu) {
    ASSERT_TRUE(test->LoadScene("MainMenu"));
    test->StepSeconds(2);
    Shoot("main-menu");
}

TEST_F(Screenshot, TheWinWindow) {
    const BotGameResult result = BotGame::Play(test->GetWorld(), "Level1", 7);
    ASSERT_TRUE(result.finished) << result.problem;
    ASSERT_TRUE(result.won);
    test->StepSeconds(2.5f);  // the stars light one after another, then "New best!" shows
    ASSERT_NE(test->GetWorld().FindObject("NewBest"), nullptr);
    Shoot("win");
}

TEST_F(Screenshot, TheLevelGridWithTheBestStarsOfTheUnlockedLevels) {
    for (int level = 2; level <= 5; ++level) Prefs::SetInt("Level" + std::to_string(level), 1);
    const int stars[] = {3, 2, 3, 1};
    for (int level = 1; level <= 4; ++level) Prefs::SetInt("Stars" + std::to_string(level), stars[level - 1]);
    ASSERT_TRUE(test->LoadScene("Menu"));
    test->StepSeconds(1);
    Shoot("level-grid");
}

TEST_F(Screenshot, TheLoseWindowWithItsIconBesideItsCaption) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("Level2"));  // a timed level: left alone it runs out of time
    test->Step(60);
    world.FindObject("StartButton")->GetComponent<Button>()->Press();
    test->StepSeconds(70);
    const Text* message = world.FindObject("Message")->GetComponent<Text>();
    ASSERT_EQ(message->text, "Level\nfailed");
    Shoot("lose");

    // The cross and the caption share a centre line, the cross just left of the caption's text.
    const RectF icon = world.FindObject("GoalImage")->Rect()->CanvasRect();
    const Text* caption = world.FindObject("GoalText")->GetComponent<Text>();
    ASSERT_EQ(caption->text, "Out of time!");
    const RectF text = caption->Object().Rect()->CanvasRect();
    EXPECT_NEAR(icon.y + icon.height / 2, text.y + text.height / 2, 1.0f);
    EXPECT_LT(icon.x + icon.width, text.x + text.width / 2);
}

// Every shipped mission's title and description fit their boxes on the card (long ones drawn
// smaller, never over the picture or each other); the card of a locked mission shows its lock.
TEST_F(Screenshot, TheMissionCardsFitEveryTitleAndShowALockedMission) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("MainMenu"));
    test->StepSeconds(2);
    LevelManagement::LevelSelectMenu::Open();
    auto* menu = LevelManagement::LevelSelectMenu::Instance();
    ASSERT_NE(menu, nullptr);
    test->Step(2);
    auto fits = [&](const char* name) {
        Text* text = world.FindObject(name)->GetComponent<Text>();
        const std::optional<SdlRenderer::TextLayout> layout = renderer.LayoutOf(*text);
        ASSERT_TRUE(layout) << name;
        const RectF box = text->Object().Rect()->CanvasRect();
        const float scale = text->Object().Rect()->GetCanvas()->ScaleFactor();
        EXPECT_LE(layout->width, box.width * scale) << name << " \"" << text->text << "\"";
        EXPECT_LE(layout->height, box.height * scale) << name << " \"" << text->text << "\"";
        EXPECT_GE(layout->px, text->minFontSize * scale - 1) << name;
    };
    // The play button's colour just inside its left end (the label is in the middle).
    auto playColour = [&] {
        renderer.Draw(world);
        const RectF r = world.FindObject("PlayButton")->Rect()->CanvasRect();
        const Vec2 p = world.FindObject("PlayButton")
                           ->Rect()
                           ->GetCanvas()
                           ->CanvasToScreenPoint({r.x + r.width * 0.15f, r.y + r.height * 0.4f});
        return target.Pixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    };
    const uint32_t open = playColour();
    bool shrunk = false;
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(menu->CurrentMission()->Name());
        fits("MissionName");
        fits("MissionDescription");
        Text* title = world.FindObject("MissionName")->GetComponent<Text>();
        shrunk = shrunk || renderer.LayoutOf(*title)->px < title->fontSize * 0.5f;
        if (menu->CurrentMission()->Name() == "Against the Clock") {
            EXPECT_NE(world.FindObject("MissionLock"), nullptr);         // locked for a new player
            EXPECT_LT(Saturation(playColour()), Saturation(open) - 20);  // PLAY greyed
            Shoot("mission-card");
        }
        menu->OnNextPressed();
        test->Step(1);
    }
    EXPECT_TRUE(shrunk);  // the long titles are drawn below the asked size
}

// A level's card previews its own board (holes, obstacles, breakable tiles, starting bombs) with
// the level's best score and stars on the strip under it.
TEST_F(Screenshot, AMissionCardWithItsLevelsBoardAndRecord) {
    Prefs::SetInt("Level7", 1);
    Prefs::SetInt("Best7", 9120);
    Prefs::SetInt("Stars7", 2);
    ASSERT_TRUE(test->LoadScene("MainMenu"));
    test->StepSeconds(2);
    LevelManagement::LevelSelectMenu::Open();
    auto* menu = LevelManagement::LevelSelectMenu::Instance();
    ASSERT_NE(menu, nullptr);
    while (menu->CurrentMission()->SceneName() != "Level7") menu->OnNextPressed();
    test->Step(2);
    Shoot("mission-preview");
}

TEST_F(Screenshot, TheSettingsOfAFreshInstall) {
    ASSERT_TRUE(test->LoadScene("MainMenu"));
    test->StepSeconds(2);
    LevelManagement::SettingsMenu::Open();
    test->Step(2);
    Shoot("settings");
}

TEST_F(Screenshot, BreakableTilesShowTheHitsTheyStillNeed) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("Level11"));  // one- and two-hit tiles side by side
    test->Step(60);
    world.FindObject("StartButton")->GetComponent<Button>()->Press();
    test->StepSeconds(3);
    Shoot("tiles");
}

// A level during a cascade: the score pop-ups over the cleared lines and the multiplier's callout.
TEST_F(Screenshot, AScorePopupAndACascadeCallout) {
    World& world = test->GetWorld();
    ASSERT_TRUE(test->LoadScene("Level1"));
    test->Step(60);
    world.FindObject("StartButton")->GetComponent<Button>()->Press();
    Bot bot(world);
    bool shown = false;
    for (int i = 0; i < 20000 && !shown && !bot.Done(); ++i) {
        bot.Update();
        test->Step(1);
        // A callout a few frames old, with its pop-ups still showing.
        SceneObject* callout = world.FindObject("CascadeCallout");
        shown = callout && world.FindObject("ScorePopup") && callout->GetComponent<Text>()->fontSize > 120;
    }
    ASSERT_TRUE(shown);
    Shoot("feedback");
}

// A first-time tip below the start window of a fresh install's Level2 (its clock).
TEST_F(Screenshot, AFirstTimeTipBeforeStart) {
    ASSERT_TRUE(test->LoadScene("Level2"));
    test->StepSeconds(1);
    SceneObject* panel = test->GetWorld().FindObject("TipPanel");
    ASSERT_TRUE(panel && panel->ActiveInHierarchy());
    Shoot("tip");
}
