// From the start of the game to a level and back through input only: the splash, the main menu
// (a typed name is saved), the settings (a moved slider is saved on back), the mission selection,
// Level1 played through pointer swaps to its result window, and the reload from that window.

#include "FlowPlayer.h"
#include "board/Board.h"
#include "engine/platform/Json.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/ScoreManager.h"
#include "tools/BoardWatch.h"
#include "tools/MoveFinder.h"

namespace {

using Names = std::vector<std::string>;

/// Makes the best swap the board shows, as a press, a move onto the neighbour and a release.
void SwapBest(flow::Player& p) {
    Board* board = p.world.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(p.WaitFor([&] { return BoardWatch::IsIdle(*board); }, 20)) << "the board never settled";
    auto move = MoveFinder::Best(BoardView::Of(*board));
    ASSERT_TRUE(move) << "no swap on the board";
    auto from = engine::EventSystem::WorldToScreen(BoardWatch::CellPoint(*board, move->x1, move->y1));
    auto to = engine::EventSystem::WorldToScreen(BoardWatch::CellPoint(*board, move->x2, move->y2));
    p.Drag(from, to);
}

}  // namespace

TEST(FlowMenusToLevel, SplashMainMenuSettingsMissionLevelResultAndReload) {
    flow::Player p;
    ASSERT_TRUE(p.test.LoadScene(0));
    EXPECT_EQ(p.Scene(), "Splash");

    // The splash leaves on a tap; the main menu shows with the name field.
    p.Wait(0.5f);
    p.Tap("TapArea");
    ASSERT_TRUE(p.WaitForScene("MainMenu", 5));
    p.Wait(0.5f);
    EXPECT_EQ(p.VisibleMenus(), Names{"MainMenu"});

    // A typed name is kept and saved when the edit ends.
    p.Tap("NameField");
    auto* field = p.world.FindObject("NameField")->GetComponent<engine::InputField>();
    for (size_t i = field->GetText().size(); i > 0; --i) p.Key(engine::Key::Backspace);
    p.Type("Zoë");
    p.Key(engine::Key::Enter);
    EXPECT_NE(p.SaveFile().find("\"playerName\":\"Zoë\""), std::string::npos) << p.SaveFile();

    // Settings: a press a quarter along the music slider sets it; back saves it.
    p.Tap("SettingsButton");
    EXPECT_EQ(p.VisibleMenus(), Names{"SettingsMenu"});
    auto point = p.PointOn("musicSlider", 0.25f, 0.5f);
    ASSERT_TRUE(point);
    p.TapAt(*point);
    float music = p.world.FindObject("musicSlider")->GetComponent<engine::Slider>()->Value();
    EXPECT_NEAR(music, 0.25f, 0.05f);
    p.Tap("BackButton");
    EXPECT_EQ(p.VisibleMenus(), Names{"MainMenu"});
    auto saved = engine::Json::parse(p.SaveFile());
    EXPECT_EQ(saved["musicVolume"].get<float>(), music) << p.SaveFile();
    EXPECT_EQ(saved["playerName"], "Zoë");

    // Mission selection: the first mission is Level1; play loads it behind the transition.
    p.Tap("PlayButton");
    EXPECT_EQ(p.VisibleMenus(), Names{"LevelSelectMenu"});
    EXPECT_EQ(p.world.FindObject("MissionName")->GetComponent<engine::Text>()->text, "Sweet Start");
    p.Tap("PlayButton");
    ASSERT_TRUE(p.WaitForScene("Level1", 5));
    p.Wait(1.5f);  // the transition clears and the start window slides on
    EXPECT_EQ(p.VisibleMenus(), Names{});

    // Start, then a few swaps through the pointer: each clearing swap scores and uses a move.
    p.Tap("StartButton");
    Board* board = p.world.FindObjectOfType<Board>();
    ASSERT_TRUE(p.WaitFor([&] { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); }, 10));
    auto* goal = p.world.FindObjectOfType<LevelGoal>();
    int moves = goal->movesLeft;
    for (int i = 0; i < 3; ++i) SwapBest(p);
    ASSERT_TRUE(p.WaitFor([&] { return BoardWatch::IsIdle(*board); }, 20));
    EXPECT_EQ(goal->movesLeft, moves - 3);
    EXPECT_GT(p.world.FindObjectOfType<ScoreManager>()->CurrentScore(), 0);

    // The rest of the level to its result window, then its ok reloads the level.
    ASSERT_TRUE(p.PlayLevelToItsEnd()) << p.Problems();
    auto* manager = p.world.FindObjectOfType<GameManager>();
    EXPECT_TRUE(manager->IsGameOver());
    // The win window's ok, or the loss window's button (the start window shown again).
    engine::Ref<LevelGoal> played(goal);
    if (manager->IsWinner()) {
        // A win shows the interstitial advert over everything; the player closes it first.
        ASSERT_TRUE(p.WaitFor([&] { return p.world.FindObject("HouseInterstitialClose") != nullptr; }, 3));
        p.Tap("HouseInterstitialClose");
        EXPECT_EQ(p.world.FindObject("HouseInterstitial"), nullptr);
    }
    p.Tap(manager->IsWinner() ? "OkButton" : "StartButton");
    ASSERT_TRUE(p.WaitFor([&] { return !played && p.world.FindObjectOfType<LevelGoal>(); }, 5))
        << "the level was not loaded again";
    p.Wait(1);
    EXPECT_EQ(p.Scene(), "Level1");
    EXPECT_EQ(p.world.FindObjectOfType<LevelGoal>()->movesLeft, moves);
    EXPECT_FALSE(p.world.FindObjectOfType<GameManager>()->IsGameOver());
    EXPECT_EQ(p.Problems(), "");
}
