// The level grid: one button per record in list order, unlocked by the stored flags, pressable
// and labelled as the records say, and loading "Level" + the label as it reads when pressed.

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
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

using namespace engine;
using engine::test::TestWorld;

namespace {

class Grid : public ::testing::Test {
  protected:
    Grid() {
        RegisterMatch3Types(tw->Types());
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

    TestWorld tw;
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
