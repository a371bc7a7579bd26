// Scene loading through the LevelLoader: bounds, the main menu at index 1, the next level, loads by
// name, the background load behind the progress bar, and the screens that change scenes.

#include "MenuFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "menus/CarregaNFases.h"
#include "menus/DontDestroyOnLoad.h"
#include "menus/LevelLoader.h"
#include "menus/LoadProgressBar.h"

using namespace LevelManagement;
using namespace menus_test;
using engine::SceneManager;
using Names = std::vector<std::string>;

namespace {

// Text of the load by index when the index is out of range; the load by name reports with the
// other one.
constexpr const char* kIndexWarning = "LEVELLOADER LoadLevel Error: invalid scene specified!";
constexpr const char* kNameWarning = "GAMEMANAGER LoadLevel Error: invalid scene specified!";

/// A scene holding one object named after it, and a LevelLoader when asked.
std::string SceneText(const std::string& name, const std::string& loader) {
    // For "Level1" this gives an object named "Level1Marker".
    std::string objects = R"({"name": ")" + name + R"(Marker"})";
    // The text is spliced in as the component's fields, so "{}" makes a loader with nothing set,
    // while "" makes no loader at all.
    if (!loader.empty())
        objects +=
            R"(, {"name": "Loader", "components": [{"type": "LevelManagement.LevelLoader", "fields": )" +
            loader + "}]}";
    return R"({"objects": [)" + objects + "]}";
}

/// Four scenes (Start, MainMenu, Level1, Level2), a progress bar template with a slider, one
/// without and one whose slider stops at 0.5. `loader` is the LevelLoader's fields in every scene
/// ("" for no loader).
struct Build : MenuGame {
    explicit Build(const std::string& loader = "") {
        // The order here gives the build indices the tests rely on: Start 0, MainMenu 1, Level1 2,
        // Level2 3.
        test.WriteAsset("build.json", R"({"scenes": ["Start", "MainMenu", "Level1", "Level2"]})");
        for (const char* name : {"Start", "MainMenu", "Level1", "Level2"})
            test.WriteAsset(std::string("scenes/") + name + ".json", SceneText(name, loader));
        const std::string bar = R"({"objects": [{"name": "Bar", "components": [
            {"type": "LevelManagement.LoadProgressBar"}, {"type": "Slider", "fields": {"maxValue": MAX}}]}]})";
        // Each replacement works on a fresh copy, so the MAX placeholder is still in `bar` for the
        // second template.
        test.WriteAsset("templates/Bar.json", std::string(bar).replace(bar.find("MAX"), 3, "1"));
        test.WriteAsset("templates/ShortBar.json", std::string(bar).replace(bar.find("MAX"), 3, "0.5"));
        test.WriteAsset(
            "templates/NoSlider.json",
            R"({"objects": [{"name": "Bar", "components": [{"type": "LevelManagement.LoadProgressBar"}]}]})");
    }
    /// Starts in `scene` with the menus made (main menu open).
    void StartIn(const std::string& scene) {
        // The scene comes first and the manager is made in it. Logs are cleared last, so a test
        // counts only the lines its own actions cause.
        EXPECT_TRUE(test.LoadScene(scene));
        MakeManager();
        world.Logs().Clear();
    }
    /// Steps until no load is pending (at most two seconds).
    void Settle() {
        // 32 frames of 1/16 s make the two seconds. The bar is watched as well as the pending
        // change, because a load shown by a bar is over only when the bar has gone.
        for (int i = 0;
             i < 32 && (world.HasPendingSceneChange() || world.FindObjectOfType<LoadProgressBar>()); ++i)
            world.Step(kFrame);
        // One more frame runs even when nothing was pending, so a load that was refused gets a
        // frame too.
        world.Step(kFrame);
    }
    std::string Active() const { return SceneManager::ActiveSceneName(); }
};

}  // namespace

TEST(LevelLoader, LoadsByIndexAreBoundsCheckedAndIndexOneOpensTheMainMenu) {
    struct Case {
        int index;
        bool withLoader;
        std::string scene;  // active afterwards
        Names stack;
        std::vector<std::string> logs;
    };
    // With four scenes the valid indices are 0 to 3, so -1 and 4 fall just outside on either side.
    // Both leave the scene and the stack alone. The "Load Level" line appears only when the scene
    // has a loader, and only index 1 adds a MainMenu entry to the one the manager opened.
    const Case cases[] = {
        {-1, false, "Level1", {"MainMenu"}, {kIndexWarning}},
        {4, true, "Level1", {"MainMenu"}, {kIndexWarning}},
        {3, false, "Level2", {"MainMenu"}, {}},
        {3, true, "Level2", {"MainMenu"}, {"Load Level 3"}},
        {1, false, "MainMenu", {"MainMenu", "MainMenu"}, {}},
        {1, true, "MainMenu", {"MainMenu", "MainMenu"}, {"Load Level 1"}},
        {2, false, "Level1", {"MainMenu"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.withLoader ? " with a loader" : " without a loader"));
        Build game(c.withLoader ? R"({"_loadProgressBarPrefab": {"template": "Bar"}})" : "");
        game.StartIn("Level1");
        LevelLoader::LoadLevel(c.index);
        // Read before any frame has run, so a push that waited for the new scene would fail here.
        EXPECT_EQ(game.StackNames(), c.stack);  // the main menu is pushed before the load begins
        game.Settle();
        EXPECT_EQ(game.Active(), c.scene);
        std::vector<std::string> logs;
        // The whole list of lines is compared, so an unexpected extra line fails the case as well.
        for (const auto& line : game.world.Logs().Lines()) logs.push_back(line.text);
        EXPECT_EQ(logs, c.logs);
        EXPECT_EQ(game.world.FindObjectOfType<LoadProgressBar>(), nullptr);  // went with the old scene
    }
}

TEST(LevelLoader, TheNextLevelNeverComesBackToIndexZero) {
    // Level2 is the last index, 3, and its successor 4 does not exist, so the load goes to index 1
    // rather than 0. Start goes from 0 to 1 in the ordinary way. Both arrive at index 1 and
    // therefore push the main menu; the moves to 2 and 3 push nothing.
    struct Case {
        const char* from;
        const char* to;
        size_t menusPushed;
    };
    // clang-format off
    const Case cases[] = {
        {"Level2", "MainMenu", 1},
        {"Start", "MainMenu", 1},
        {"MainMenu", "Level1", 0},
        {"Level1", "Level2", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Build game;
        game.StartIn(c.from);
        LevelLoader::LoadNextLevel();
        game.Settle();
        EXPECT_EQ(game.Active(), c.to);
        // The 1 is the main menu that the manager opens when it is created.
        EXPECT_EQ(game.StackNames().size(), 1 + c.menusPushed);
    }
}

TEST(LevelLoader, LoadsByNameCheckTheBuildListAndNeverOpenAMenuOrShowTheBar) {
    Build game(R"({"_loadProgressBarPrefab": {"template": "Bar"}})");
    game.StartIn("Level1");
    // An unknown name is refused before any load begins: the active scene stays and two lines are
    // logged, the fixed warning and one with the name.
    LevelLoader::LoadLevel(std::string("Level9"));
    game.Settle();
    EXPECT_EQ(game.Active(), "Level1");
    EXPECT_EQ(game.world.Logs().Count(kNameWarning), 1);
    // A second line names the scene; the first stays as it is.
    EXPECT_TRUE(
        game.world.Logs().Contains("GAMEMANAGER LoadLevel: no scene named 'Level9' in the build list"));
    EXPECT_EQ(game.world.Logs().Lines().back().level, engine::LogLevel::Warning);

    game.world.Logs().Clear();
    LevelLoader::LoadLevel(std::string("MainMenu"));
    // The loader in this scene has a bar template, yet a load by name makes no bar.
    EXPECT_EQ(game.world.FindObjectOfType<LoadProgressBar>(), nullptr);
    game.Settle();
    EXPECT_EQ(game.Active(), "MainMenu");
    // The same scene loaded by index 1 would have added a second MainMenu entry.
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});

    // Reloading goes by neither the bar nor the menu push: one frame is enough, and the stack
    // keeps its single entry even though the active scene is index 1.
    LevelLoader::ReloadLevel();
    game.world.Step(kFrame);
    EXPECT_EQ(game.Active(), "MainMenu");
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
    // Covers the load by name above as well, since the logs were last cleared before it; neither
    // call writes a "Load Level" line.
    EXPECT_TRUE(game.world.Logs().Lines().empty());

    // A scene control that loads by name at once leaves an unknown name to the scene manager.
    auto* control = game.world.CreateObject("Control")->AddComponent<CarregaNFases>();
    control->Carregamento("Nowhere");
    game.world.Step(kFrame);
    EXPECT_EQ(game.Active(), "MainMenu");
    // This control does no check of its own against the build list, so the loader's warning is
    // absent and the line that mentions the name comes from elsewhere.
    EXPECT_EQ(game.world.Logs().Count(kNameWarning), 0);
    EXPECT_TRUE(game.world.Logs().Contains("Nowhere"));
    // Calls the method by its name with a string argument, the way a scene's control would.
    engine::InvokeMethod(*game.world.FindObjectOfType<CarregaNFases>(), "Carregamento",
                         std::string("Level2"));
    game.world.Step(kFrame);
    EXPECT_EQ(game.Active(), "Level2");

    // The loads are scene controls of a loader too; "LoadLevel" takes a name.
    LevelLoader* loader = game.world.FindObjectOfType<LevelLoader>();
    engine::InvokeMethod(*loader, "LoadLevel", std::string("Level9"));
    // The count is 1 because the earlier refusal of Level9 was cleared from the logs.
    EXPECT_EQ(game.world.Logs().Count(kNameWarning), 1);
    // The refused load changed no scene, so `loader` still points to a live component here. After
    // the next step it must not be used, as its scene is replaced.
    engine::InvokeMethod(*loader, "LoadLevel", std::string("Level1"));
    game.world.Step(kFrame);
    EXPECT_EQ(game.Active(), "Level1");
}

TEST(LevelLoader, TheBackgroundLoadEndsOneFrameAfterTheBarReachesNineTenths) {
    Build game(R"({"_loadProgressBarPrefab": {"template": "Bar"}})");
    game.StartIn("Level1");
    LevelLoader::LoadLevel(3);
    // The bar exists as soon as LoadLevel returns, with no frame in between.
    LoadProgressBar* bar = game.world.FindObjectOfType<LoadProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->sliderValue, 0);
    engine::Slider* slider = bar->Object().GetComponent<engine::Slider>();

    // The engine reports 0.9 while activation is held: the target is 1.05, and the bar covers 0.3
    // of the remaining distance each frame: 0.315, 0.5355, 0.68985, 0.7979, 0.87353, 0.92647.
    std::vector<float> seen;
    while (bar->sliderValue < 0.9f && seen.size() < 20) {
        game.world.Step(kFrame);
        // Frames in which the slider has not moved yet are left out, so the samples start with the
        // first real advance, whichever frame that is.
        if (slider->Value() > 0) seen.push_back(bar->sliderValue);
        EXPECT_EQ(game.Active(), "Level1");
    }
    // The fifth value, 0.87353, is still below 0.9 and the sixth, 0.92647, is the first past it,
    // which ends the loop.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[0], 0.315f, 1e-5);
    EXPECT_NEAR(seen[4], 0.87353f, 1e-4);
    EXPECT_NEAR(seen[5], 0.92647f, 1e-4);
    // The old scene was still active on the frame that passed 0.9; only this further one switches.
    game.world.Step(kFrame);
    EXPECT_EQ(game.Active(), "Level2");

    // Left to itself the bar settles at the slider's maximum: the target is past it.
    auto* lone = game.world.CreateObject("Lone");
    auto* loneSlider = lone->AddComponent<engine::Slider>();
    auto* loneBar = lone->AddComponent<LoadProgressBar>();
    game.world.Step(kFrame);
    // No load is involved: the progress is given by hand. The distance to 1.05 shrinks to 0.7 of
    // itself each frame, leaving about 0.0605 after eight frames (value 0.9895) and 0.0424 after
    // nine (1.0076, held at 1). Forty frames are well past that point.
    loneBar->UpdateProgress(0.9f);
    game.world.StepFrames(40, kFrame);
    EXPECT_EQ(loneSlider->Value(), 1);
    EXPECT_EQ(loneBar->sliderValue, 1);
}

TEST(LevelLoader, ABarThatCannotReachNineTenthsDoesNotHoldTheLoad) {
    // One bar has no slider to move, and the other has a slider that stops at 0.5, below the 0.9
    // the load waits for. Waiting for either would never end.
    for (const char* bar : {"NoSlider", "ShortBar"}) {
        SCOPED_TRACE(bar);
        Build game(std::string(R"({"_loadProgressBarPrefab": {"template": ")") + bar + R"("}})");
        game.StartIn("Level1");
        LevelLoader::LoadLevel(3);
        game.world.Step(kFrame);  // as without a bar: the next frame allows the activation
        EXPECT_EQ(game.Active(), "Level2");
    }
    // The loader component is present but its template field is empty, so the "Load Level" line is
    // logged and no bar delays the switch.
    Build game(R"({})");  // a loader without a bar template
    game.StartIn("Level1");
    LevelLoader::LoadLevel(3);
    EXPECT_EQ(game.world.Logs().Count("Load Level 3"), 1);
    game.world.Step(kFrame);
    EXPECT_EQ(game.Active(), "Level2");
}

TEST(LevelLoader, ReturningToTheMainMenuFromThePauseMenuPushesTheMainMenuTwice) {
    Build game;
    game.StartIn("Level1");
    // Builds the stack of a running level by hand; the expected list below shows that none of
    // these entries is removed on the way back.
    LevelSelectMenu::Open();
    GameMenu::Open();
    game.world.Step(kFrame);
    // The in-game menu opens hidden and has to be shown before it is used.
    GameMenu::Instance()->Aparece();
    GameMenu::Instance()->OnPausePressed();
    PauseMenu::Instance()->OnMainMenuPressed();
    // Checked right after the press and before any frame, so the scale cannot be left for the new
    // scene to restore.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    game.Settle();
    EXPECT_EQ(game.Active(), "MainMenu");
    EXPECT_EQ(game.StackNames(),
              (Names{"MainMenu", "LevelSelectMenu", "GameMenu", "PauseMenu", "MainMenu", "MainMenu"}));
    // Only the top entry is shown, however many lie beneath it.
    EXPECT_EQ(game.VisibleMenus(), Names{"MainMenu"});
}

TEST(LevelLoader, TheWinScreenClosesItselfBeforeItChangesScenes) {
    struct Case {
        const char* from;
        // A pointer to the button's handler, so one loop can press a different button in each row.
        void (WinScreen::*press)();
        const char* to;
        Names stack;
    };
    // clang-format off
    const Case cases[] = {
        {"Level2", &WinScreen::OnNextLevelPressed, "MainMenu", {"MainMenu", "GameMenu", "MainMenu"}},
        {"Level1", &WinScreen::OnNextLevelPressed, "Level2", {"MainMenu", "GameMenu"}},
        {"Level1", &WinScreen::OnRestartPressed, "Level1", {"MainMenu", "GameMenu"}},
        {"Level1", &WinScreen::OnMainMenuPressed, "MainMenu", {"MainMenu", "GameMenu", "WinScreen", "MainMenu", "MainMenu"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Build game;
        // Closing removes the top entry, so the order matters in the first row: Level2's successor
        // is the main menu, which pushes itself, and a close after that would take MainMenu off
        // and leave WinScreen. The main menu button in the last row is different: WinScreen stays
        // in the stack beneath the two new entries.
        game.StartIn(c.from);
        GameMenu::Open();
        WinScreen::Open();
        (WinScreen::Instance()->*c.press)();
        game.Settle();
        EXPECT_EQ(game.Active(), c.to);
        EXPECT_EQ(game.StackNames(), c.stack);
    }
}

TEST(LevelLoader, PlayingAMissionStartsTheTransitionAndTheLoadAtOnceAndTheGameMenuHalfASecondLater) {
    struct Case {
        const char* scene;
        bool transition;
        const char* active;  // afterwards
        int nameWarnings;
    };
    // clang-format off
    const Case cases[] = {
        {"Level2", true, "Level2", 0},
        {"Level2", false, "Level2", 0},
        {"Nowhere", true, "Level1", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.transition ? " with a transition" : " without one"));
        Build game;
        // Made before StartIn because MakeManager builds only the templates that are still null.
        // This one is kept, together with the mission selector added to it.
        game.levelSelectTemplate = game.MenuTemplate<LevelSelectMenu>("LevelSelectMenu");
        auto* selector = game.levelSelectTemplate->Object().AddComponent<Missions::MissionSelector>();
        // SetField needs the field's exact type, hence the explicit AssetRef around the list. It
        // holds one mission, whose scene name is the value under test.
        SetField(*selector, "_missionList",
                 engine::AssetRef<Missions::MissionList>(std::make_shared<Missions::MissionList>(
                     std::vector<Missions::MissionSpecs>{{"Two", "The second level", c.scene, "m2"}})));
        if (c.transition) {
            engine::SceneObject* t = game.world.CreateTemplateObject("Transition");
            t->AddComponent<TransitionFader1>();
            // Without this component the copy would go with the old scene, and the check after the
            // load would find no transition.
            t->AddComponent<DontDestroyOnLoad>();
            SetField(*game.levelSelectTemplate, "_playTransitionPrefab",
                     engine::Ref<TransitionFader1>(t->GetComponent<TransitionFader1>()));
        }
        game.StartIn("Level1");
        MainMenu::Instance()->OnPlayPressed();
        LevelSelectMenu::Instance()->OnPlayPressed();
        EXPECT_EQ(game.world.FindObjectOfType<TransitionFader1>() != nullptr, c.transition);
        // A known name leaves a scene change pending at once. An unknown one gives the warning
        // instead, but the transition and the later game menu go ahead all the same.
        EXPECT_EQ(game.world.HasPendingSceneChange(), c.nameWarnings == 0);
        EXPECT_EQ(game.world.Logs().Count(kNameWarning), c.nameWarnings);
        // Seven frames stop just short of the half second: the scene has already changed, but the
        // game menu must not be in the stack yet.
        game.world.StepFrames(7, kFrame);  // 0.4375 s
        EXPECT_EQ(game.Active(), std::string(c.active));
        EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "LevelSelectMenu"}));
        EXPECT_EQ(game.world.FindObjectOfType<TransitionFader1>() != nullptr,
                  c.transition);  // it survived the load
        game.world.Step(kFrame);  // 0.5 s
        EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "LevelSelectMenu", "GameMenu"}));
    }
}
