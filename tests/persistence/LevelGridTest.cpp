// The level grid. Grid: the grid component on its own: one button per record in list order,
// unlocked by the stored flags, pressable and labelled as the records say, and loading "Level" +
// the label as it reads when pressed. MenuGrid: the shipped grid scene "Menu": with nothing
// stored only button 1 can be pressed, a stored unlock opens its button, locked buttons show the
// lock picture, button 1 opens Level1 and the back control the main menu. FlowGrid: the grid
// reached from the main menu through input only: a win of Level1 unlocks button 2, in the same
// run and after a restart on the same data folder, and the back key leaves the grid as its back
// button does.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"
#include "persistence/BotaoLevel.h"
#include "persistence/LevelManager.h"
#include "persistence/ONDEESTOU.h"
#include "scenarios/FlowPlayer.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

class Grid : public ::testing::Test {
  protected:
    Grid() {
        tw.WriteAsset("build.json",
                      R"({"scenes": ["Splash", "MainMenu", "Menu", "Level1", "Level2", "Level3"]})");
        for (const char* scene : {"Splash", "MainMenu", "Menu", "Level1", "Level2", "Level3"})
            tw.WriteAsset(std::string("scenes/") + scene + ".json", R"({"objects": []})");
    }
    /// The scene's grid: a container and a button template whose label starts hidden.
    LevelManager* MakeGrid(std::vector<LevelManager::Level> records) {
        SceneObject* button = tw->CreateTemplateObject("LevelButton");
        button->SetLocalPosition({5, 7, 0});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        auto* botao = button->AddComponent<BotaoLevel>();
        auto* label = tw->CreateTemplateObject("Label", button)->AddComponent<Text>();
        label->text = "?";
        label->SetEnabled(false);
        botao->levelTxtBTN = Ref<Text>(label);
        botao->cadeado = Ref<Image>(tw->CreateTemplateObject("Lock", button)->AddComponent<Image>());

        container = tw.CreateObject("Grid");
        container->SetPosition({100, 0, 0});
        auto* grid = tw.CreateObject("LevelSelect")->AddComponent<LevelManager>();
        grid->botao = Ref<SceneObject>(button);
        grid->localBtn = Ref<SceneObject>(container);
        grid->levelList = std::move(records);
        return grid;
    }
    static LevelManager::Level Record(const char* text, bool enabled) { return {text, enabled, 0, enabled}; }
    BotaoLevel* ButtonAt(size_t i) const { return container->Children().at(i)->GetComponent<BotaoLevel>(); }
    bool Pressable(size_t i) const { return ButtonAt(i)->GetComponent<Button>()->interactable; }
    bool LabelShown(size_t i) const { return ButtonAt(i)->levelTxtBTN->Enabled(); }
    bool LockShown(size_t i) const { return ButtonAt(i)->cadeado->Enabled(); }

    TestWorld tw{{.registerTypes = RegisterMatch3Types}};
    SceneObject* container = nullptr;
};

}  // namespace

TEST_F(Grid, WithNothingStoredOnlyTheScenesEnabledRecordsArePressable) {
    LevelManager* grid = MakeGrid({Record("1", true), Record("2", false), Record("3", false)});
    tw.Step();
    ASSERT_EQ(container->Children().size(), 3u);
    const char* labels[] = {"1", "2", "3"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ButtonAt(i)->levelTxtBTN->text, labels[i]);
        EXPECT_EQ(Pressable(i), i == 0);
        EXPECT_EQ(LabelShown(i), i == 0);
        EXPECT_EQ(LockShown(i), i != 0);
        EXPECT_EQ(ButtonAt(i)->desbloqueadoBTN, 0);
        EXPECT_EQ(ButtonAt(i)->Object().LocalPosition(), (Vec3{5, 7, 0}));  // local placement kept
    }
    EXPECT_EQ(grid->levelList[0].desbloqueado, 0);
}

TEST_F(Grid, AStoredFlagOfOneUnlocksItsButton) {
    Prefs::SetInt("Level3", 1);  // what a win in the scene at build index 4 stores
    Prefs::SetInt("Level2", 2);  // anything but 1 leaves the record as the scene set it
    LevelManager* grid = MakeGrid({Record("1", true), Record("2", false), Record("3", false)});
    tw.Step();
    EXPECT_TRUE(Pressable(2));
    EXPECT_TRUE(LabelShown(2));
    EXPECT_FALSE(LockShown(2));
    EXPECT_EQ(ButtonAt(2)->desbloqueadoBTN, 1);
    EXPECT_EQ(grid->levelList[2].desbloqueado, 1);
    EXPECT_TRUE(grid->levelList[2].habilitado);
    EXPECT_FALSE(Pressable(1));
    EXPECT_FALSE(LabelShown(1));
    EXPECT_TRUE(LockShown(1));
}

TEST_F(Grid, APressLoadsTheSceneNamedByTheLabelAtThatMoment) {
    MakeGrid({Record("1", true), Record("2", true)});
    tw.Step();
    ButtonAt(0)->GetComponent<Button>()->Press();
    tw.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level1");

    MakeGrid({Record("1", true), Record("2", true)});
    tw.Step();
    ButtonAt(1)->levelTxtBTN->text = "3";
    ButtonAt(1)->GetComponent<Button>()->Press();
    tw.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level3");
}

TEST_F(Grid, AWinInTheSceneAtBuildIndexFourUnlocksTheButtonLabelledThree) {
    tw.WriteAsset("scenes/Level2.json", R"({"objects": [{"name": "GameManager", "components": [
        {"type": "GameManager"}, {"type": "LevelGoalScored", "fields": {"scoreGoals": [10]}}]}]})");
    tw.Create<ONDEESTOU>("ONDEESTOU");
    ASSERT_TRUE(tw.LoadScene(4));  // "Level2"
    EXPECT_EQ(ONDEESTOU::instance.Get()->fase, 4);
    tw.Step();
    GameManager::Instance()->BeginGame();
    tw.StepSeconds(1);
    ScoreManager::Instance()->AddScore(10);
    tw.StepSeconds(1);
    ASSERT_TRUE(GameManager::Instance()->IsWinner());
    EXPECT_EQ(Prefs::GetInt("Level3"), 1);

    MakeGrid({Record("1", true), Record("2", false), Record("3", false)});
    tw.Step();
    EXPECT_TRUE(Pressable(2));
    EXPECT_TRUE(LabelShown(2));
    EXPECT_FALSE(Pressable(1));
}

// The shipped grid scene ------------------------------------------------------------------------

namespace {

/// The grid's buttons by their label.
std::map<std::string, engine::Button*> GridButtons(engine::World& world) {
    std::map<std::string, engine::Button*> buttons;
    for (BotaoLevel* b : world.FindObjectsOfType<BotaoLevel>())
        buttons[b->levelTxtBTN->text] = b->Object().GetComponent<engine::Button>();
    return buttons;
}

}  // namespace

TEST(MenuGrid, OnlyButtonOneOrTheStoredUnlocksArePressable) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "level 3 stored" : "nothing stored");
        engine::test::TestWorld test({.registerTypes = RegisterMatch3Types});
        engine::World& world = test.GetWorld();
        if (stored) engine::Prefs::SetInt("Level3", 1);
        ASSERT_TRUE(test.LoadScene("Menu"));
        test.Step(2);
        auto buttons = GridButtons(world);
        ASSERT_EQ(buttons.size(), 12u);
        for (auto& [label, button] : buttons)
            EXPECT_EQ(button->interactable, label == "1" || (stored && label == "3")) << label;
        for (const auto& line : world.Logs().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST(MenuGrid, ButtonOneOpensLevel1AndBackOpensTheMainMenu) {
    for (const char* press : {"1", "back"}) {
        SCOPED_TRACE(press);
        engine::test::TestWorld test({.registerTypes = RegisterMatch3Types});
        engine::World& world = test.GetWorld();
        ASSERT_TRUE(test.LoadScene("Menu"));
        test.Step(2);
        if (std::string(press) == "1")
            GridButtons(world)["1"]->Press();
        else
            world.FindObject("BackButton")->GetComponent<engine::Button>()->Press();
        test.Step(60);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), std::string(press) == "1" ? "Level1" : "MainMenu");
    }
}

TEST(MenuGrid, LockedButtonsShowTheLockAndUnlockedOnesTheirNumber) {
    engine::test::TestWorld test({.registerTypes = RegisterMatch3Types});
    engine::World& world = test.GetWorld();
    engine::Prefs::SetInt("Level3", 1);
    ASSERT_TRUE(test.LoadScene("Menu"));
    test.Step(2);
    auto buttons = world.FindObjectsOfType<BotaoLevel>();
    ASSERT_EQ(buttons.size(), 12u);
    for (BotaoLevel* b : buttons) {
        const std::string& label = b->levelTxtBTN->text;
        SCOPED_TRACE(label);
        const bool unlocked = label == "1" || label == "3";
        EXPECT_EQ(b->GetComponent<engine::Button>()->interactable, unlocked);
        ASSERT_TRUE(b->cadeado);
        EXPECT_TRUE(b->cadeado->sprite);  // the lock art is found
        EXPECT_EQ(b->cadeado->Enabled() && b->cadeado->Object().ActiveInHierarchy(), !unlocked);
        EXPECT_EQ(b->levelTxtBTN->Enabled(), unlocked);
    }
    EXPECT_EQ(test.LogDump().find("rror"), std::string::npos) << test.LogDump();
}

// Through input only --------------------------------------------------------------------------

namespace {

/// Taps grid button K and reports the scene showing a moment later.
std::string TapGridButton(flow::Player& p, int k) {
    p.Tap("Cell" + std::to_string(k));
    p.Wait(0.2f);
    return p.Scene();
}

}  // namespace

TEST(FlowGrid, WithNothingStoredOnlyButtonOneOpensItsLevel) {
    flow::Player p;
    p.StartToMainMenu();
    p.Tap("LevelsButton");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{});  // the main menu is out of the way
    for (int k = 2; k <= 12; ++k) EXPECT_EQ(TapGridButton(p, k), "Menu") << "button " << k;
    EXPECT_EQ(TapGridButton(p, 1), "Level1");

    // Back from the grid: the main menu again.
    ASSERT_TRUE(p.WaitForScene("Level1"));
    p.Tap("PauseButton");
    p.Tap("Levels");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    p.Tap("BackButton");
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"MainMenu"});

    // The data manager the menus found at the start survived the loads: a new name is saved.
    p.Tap("NameField");
    p.Type("Jo");
    p.Key(engine::Key::Enter);
    EXPECT_NE(p.SaveFile().find("\"playerName\":\"Jo\""), std::string::npos) << p.SaveFile();
    EXPECT_EQ(p.Problems(), "");
}

TEST(FlowGrid, AWinOfLevelOneUnlocksButtonTwoNowAndAfterARestart) {
    engine::test::TempFolder data;
    {
        flow::Player p(data.Path());
        p.StartToMainMenu();
        p.Tap("LevelsButton");
        ASSERT_TRUE(p.WaitForScene("Menu"));
        ASSERT_EQ(TapGridButton(p, 1), "Level1");
        ASSERT_TRUE(p.WaitForScene("Level1"));
        ASSERT_TRUE(p.WinLevel()) << p.Problems();
        p.CloseAdvert();

        // On to the next level (a won level no longer pauses), out of it through its pause panel,
        // back to the grid: button 2 now opens Level2.
        p.Tap("NextButton");
        ASSERT_TRUE(p.WaitForScene("Level2"));
        p.Wait(1);
        p.Tap("PauseButton");
        p.Tap("Levels");
        ASSERT_TRUE(p.WaitForScene("Menu"));
        for (int k = 3; k <= 12; ++k) EXPECT_EQ(TapGridButton(p, k), "Menu") << "button " << k;
        EXPECT_EQ(TapGridButton(p, 2), "Level2");
        EXPECT_EQ(p.Problems(), "");
    }
    flow::Player restarted(data.Path());
    restarted.StartToMainMenu();
    restarted.Tap("LevelsButton");
    ASSERT_TRUE(restarted.WaitForScene("Menu"));
    EXPECT_EQ(TapGridButton(restarted, 3), "Menu");
    EXPECT_EQ(TapGridButton(restarted, 2), "Level2");
}

TEST(FlowGrid, EscapeOnTheLevelGridOpensTheMainMenu) {
    flow::Player p;
    p.StartToMainMenu();
    p.Tap("LevelsButton");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    p.Key(engine::Key::Escape);
    ASSERT_TRUE(p.WaitForScene("MainMenu", 5));
    p.Wait(1);
    EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"MainMenu"});

    // Back to the grid and again by key: the grid's listener is its own scene's, not a stale one.
    p.Tap("LevelsButton");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    p.Key(engine::Key::Escape);
    ASSERT_TRUE(p.WaitForScene("MainMenu", 5));
    EXPECT_EQ(p.Problems(), "");
}
