// The shipped menu templates, art and mission list: they load without a message and the screens
// can be walked through their own buttons.

#include "MenuFixture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "menus/LoadProgressBar.h"
#include "menus/missions/MissionSelector.h"

using namespace LevelManagement;
using namespace menus_test;
using Names = std::vector<std::string>;

namespace {

/// Presses the button of this name inside the visible top menu.
void Press(const std::string& name) {
    // Only the visible top menu is searched, so names used on several menus, such as "BackButton",
    // hit the one on screen. The assertion below returns from this helper alone: the calling test
    // goes on after the recorded failure.
    Menu<>* top = MenuManager::Instance()->TopVisibleMenu();
    ASSERT_NE(top, nullptr) << "no menu shown to press " << name << " on";
    for (auto* button : top->Object().GetComponentsInChildren<engine::Button>())
        if (button->Object().Name() == name) {
            // The press may close this menu or open another one, so the search ends right after
            // it.
            button->Press();
            return;
        }
    ADD_FAILURE() << "no button " << name << " on " << top->Object().Name();
}

// A scene with the data manager and the menu manager on one object, each menu slot naming a
// shipped template. The field names must match those of the manager, and the template names those
// checked in the first test.
const char* kManagerScene = R"({"objects": [{"name": "MenuManager", "components": [
    {"type": "LevelManagement.Data.DataManager"},
    {"type": "LevelManagement.MenuManager", "fields": {
        "mainMenuPrefab": {"template": "MainMenu"}, "settingsMenuPrefab": {"template": "SettingsMenu"},
        "creditsScreenPrefab": {"template": "CreditsScreen"}, "gameMenuPrefab": {"template": "GameMenu"},
        "pauseMenuPrefab": {"template": "PauseMenu"}, "winScreenPrefab": {"template": "WinScreen"},
        "levelSelectMenuPrefab": {"template": "LevelSelectMenu"}}}]}]})";

}  // namespace

TEST(ShippedMenus, EveryTemplateAndTheMissionListLoadWithoutAMessage) {
    MenuGame game;
    auto& loader = engine::SceneLoader::Of(game.world);
    for (const char* name : {"MainMenu", "SettingsMenu", "CreditsScreen", "GameMenu", "PauseMenu",
                             "WinScreen", "LevelSelectMenu", "LoadProgressBar", "Transition"}) {
        SCOPED_TRACE(name);
        engine::SceneObject* t = loader.Template(name);
        // A missing template ends the test, with the loader's own error as the message.
        ASSERT_NE(t, nullptr) << loader.LastError();
    }
    auto missions = loader.Data<Missions::MissionList>("missions");
    ASSERT_NE(missions, nullptr) << loader.LastError();
    // The list offers every level and the sample scene, in build order.
    Names offered;
    for (int i = 0; i < missions->TotalMissions(); ++i) {
        const Missions::MissionSpecs* m = missions->GetMission(i);
        EXPECT_FALSE(m->Name().empty());
        // Asks whether the scene can be loaded without loading it, so a mission naming an unknown
        // scene is found cheaply.
        EXPECT_TRUE(engine::SceneManager::CanLoad(m->SceneName())) << m->SceneName();
        EXPECT_NE(m->Image(), nullptr) << m->Name();
        offered.push_back(m->SceneName());
    }
    Names expected;
    // Thirteen names in all, Level1 to Level12 and then Sample. The vectors are compared in order,
    // so a swapped, missing or repeated mission fails.
    for (int k = 1; k <= 12; ++k) expected.push_back("Level" + std::to_string(k));
    expected.push_back("Sample");
    EXPECT_EQ(offered, expected);
    auto* bar = loader.Template("LoadProgressBar")->GetComponent<LoadProgressBar>();
    EXPECT_TRUE(bar->CanReach(0.9f));
    // Stricter than the tests below: here a line of any level fails, Info included.
    for (const auto& line : game.world.Logs().Lines()) ADD_FAILURE() << line.text;
}

TEST(ShippedMenus, TheScreensCanBeWalkedThroughTheirButtons) {
    MenuGame game;
    ASSERT_TRUE(game.test.LoadSceneText("Menus", kManagerScene));
    game.world.Step(kFrame);
    EXPECT_EQ(game.VisibleMenus(), Names{"MainMenu"});

    Press("SettingsButton");
    game.world.Step(kFrame);
    EXPECT_EQ(game.VisibleMenus(), Names{"SettingsMenu"});
    // The sliders come back in the order of the template's children, and the last one is the music
    // volume, as the check after closing confirms.
    auto* music = SettingsMenu::Instance()->Object().GetComponentsInChildren<engine::Slider>().back();
    music->SetValue(0.25f);
    // The menu closes within the press, so the main menu is visible without another frame.
    Press("BackButton");
    EXPECT_EQ(game.VisibleMenus(), Names{"MainMenu"});
    EXPECT_EQ(game.world.FindObjectOfType<Data::DataManager>()->MusicVolume(), 0.25f);

    Press("CreditsButton");
    EXPECT_EQ(game.VisibleMenus(), Names{"CreditsScreen"});
    Press("BackButton");

    Press("PlayButton");
    EXPECT_EQ(game.VisibleMenus(), Names{"LevelSelectMenu"});
    // Goes to the live menu on each call, so it reads the current text. The path Card, then
    // MissionName, is part of the shipped template.
    auto name = [] {
        return LevelSelectMenu::Instance()
            ->Object()
            .FindChild("Card")
            ->FindChild("MissionName")
            ->GetComponent<engine::Text>()
            ->text;
    };
    EXPECT_EQ(name(), "Sweet Start");
    // From the first mission this wraps to the last, "Garden Walk". The two presses of Next after
    // it pass the first again and stop on the second.
    Press("Previous");
    EXPECT_EQ(name(), "Garden Walk");
    Press("Next");
    Press("Next");
    EXPECT_EQ(name(), "Against the Clock");
    Press("BackButton");
    EXPECT_EQ(game.VisibleMenus(), Names{"MainMenu"});

    // Opened directly, since the play button would load a level. The first opening hides the menu,
    // so Aparece is needed before Press can find a visible one.
    GameMenu::Open();
    game.world.Step(kFrame);
    GameMenu::Instance()->Aparece();
    Press("PauseButton");
    EXPECT_EQ(game.VisibleMenus(), Names{"PauseMenu"});
    Press("ResumeButton");
    EXPECT_EQ(game.VisibleMenus(), Names{"GameMenu"});
    WinScreen::Open();
    EXPECT_EQ(game.VisibleMenus(), Names{"WinScreen"});

    // Back to the main menu scene, whose own manager gives way to the first one.
    MenuManager* manager = MenuManager::Instance();
    Press("MainMenuButton");
    // Time for the scene to load and for its second manager to remove itself before the objects
    // are counted.
    game.world.StepFrames(3, kFrame);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    // The pointer is compared, not just the count: the manager that survives must be the old one,
    // since the stack checked below is its own.
    EXPECT_EQ(MenuManager::Instance(), manager);
    EXPECT_EQ(game.world.FindObjectsOfType<MenuManager>().size(), 1u);
    EXPECT_EQ(game.world.FindObjectsOfType<Data::DataManager>().size(), 1u);
    // Nothing is cleared on the way back: the old entries stay, and two more for the main menu lie
    // above them. Only the top one is visible.
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "GameMenu", "WinScreen", "MainMenu", "MainMenu"}));
    EXPECT_EQ(game.VisibleMenus(), Names{"MainMenu"});
    for (const auto& line : game.world.Logs().Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

TEST(ShippedMenus, TheGameStartsOnTheSplashAndATapLeadsToTheMainMenu) {
    MenuGame game;
    ASSERT_TRUE(game.test.LoadScene(0));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
    game.world.StepFrames(40, kFrame);
    engine::SceneObject* tap = game.world.FindObject("TapArea");
    ASSERT_NE(tap, nullptr);
    tap->GetComponent<engine::Button>()->Press();
    tap->GetComponent<engine::Button>()->Press();  // a second tap does nothing more
    // A Ref turns false once its object is gone, so it can still be tested after the splash is
    // destroyed, where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> splash(game.world.FindObject("Splash"));
    game.world.StepFrames(8, kFrame);  // 0.5 s
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
    EXPECT_TRUE(splash);  // fading off over the main menu
    // One more second, 1.5 s after the tap, by which time the splash must have removed itself.
    game.world.StepFrames(16, kFrame);
    EXPECT_FALSE(splash);

    // On to a mission: the transition covers the load and the in-game menu follows.
    Press("PlayButton");
    // From the first mission one step back wraps to the end of the list, which spares twelve
    // presses of Next.
    Press("Previous");  // the last mission: the sample scene
    Press("PlayButton");
    // Looked up right after the press, before a frame is stepped, so the transition must already
    // exist when the load starts.
    engine::Ref<engine::SceneObject> transition(game.world.FindObject("Transition"));
    EXPECT_TRUE(transition);
    game.world.StepFrames(8, kFrame);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Sample");
    // The level selection stays in the stack below the in-game menu, which the level load put on
    // top.
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "LevelSelectMenu", "GameMenu"}));
    // Twenty frames since the press, or 1.25 s at 1/16 s each.
    game.world.StepFrames(12, kFrame);
    EXPECT_FALSE(transition);  // gone after its lifetime
    for (const auto& line : game.world.Logs().Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

TEST(ShippedMenus, TheSplashLeavesByItselfAfterAPauseAndATapLeavesOnlyOnce) {
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tapped" : "left alone");
        MenuGame game;
        ASSERT_TRUE(game.test.LoadScene(0));
        // A tap just before the automatic leave (at 2.5 s), so the splash still exists when it
        // would come.
        game.world.StepFrames(36, kFrame);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
        // 36 frames are 2.25 s, so the tap comes 0.25 s before the automatic leave and both could
        // fire.
        if (tap) game.world.FindObject("TapArea")->GetComponent<engine::Button>()->Press();
        game.world.StepFrames(64, kFrame);  // 4 s more: past the automatic leave
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
        // A second leave would load the main menu scene again and show as a second entry, so a
        // single one proves the splash left once.
        EXPECT_EQ(game.StackNames(), Names{"MainMenu"});  // each load of index 1 opens it again
    }
}
