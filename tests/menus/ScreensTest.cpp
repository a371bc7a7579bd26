// The menu screens: name and volumes through the save file, pausing, the in-game menu.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MenuFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "persistence/DataManager.h"
#include "persistence/JsonSaver.h"

using namespace LevelManagement;
using namespace menus_test;
using engine::Ref;
using engine::SceneObject;
using Names = std::vector<std::string>;

namespace {

// Runs the menu screens through typing, sliders, handlers and the Escape key, and checks the
// outcome in the save file, the time scale and the menu stack. Tests that need stored data write
// the file before MakeManager and the first frame, because the data manager reads it on its first
// activation. Stack and visibility are checked apart: a hidden in-game menu stays on top of the
// stack while no menu is visible.
std::string ReadSave() {
    // Binary mode keeps the bytes as they are, so two reads can be compared exactly. If the file
    // can't be opened the result is an empty string.
    std::ifstream in(Data::JsonSaver::GetSaveFilename(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A scene call to a method of the component `type` on `target`.
engine::EventCall Call(SceneObject* target, const std::string& type, const std::string& method) {
    // Component and method are plain strings resolved at run time, so a misspelt name compiles and
    // shows up only as a handler that doesn't run.
    engine::EventCall call;
    call.target = Ref<SceneObject>(target);
    call.component = type;
    call.method = method;
    return call;
}

/// The main menu with a name field and the settings menu with three sliders, wired as their
/// templates are, and a DataManager in the scene.
struct SaveScreens : MenuGame {
    // Only templates and the data manager are made here. MakeManager is left to the tests, which
    // can then place a save file first.
    SaveScreens() {
        world.CreateObject("DataManager")->AddComponent<Data::DataManager>();

        mainTemplate = MenuTemplate<MainMenu>("MainMenu");
        SceneObject* main = &mainTemplate->Object();
        auto* field = world.CreateTemplateObject("NameField", main)->AddComponent<engine::InputField>();
        field->onValueChanged.calls.push_back(
            Call(main, "LevelManagement.MainMenu", "OnPlayerNameValueChanged"));
        field->onEndEdit.calls.push_back(Call(main, "LevelManagement.MainMenu", "OnPlayerNameEndEdit"));
        SetField(*mainTemplate, "_inputField", Ref<engine::InputField>(field));

        settingsTemplate = MenuTemplate<SettingsMenu>("SettingsMenu");
        SceneObject* settings = &settingsTemplate->Object();
        // Each string is both the name of the slider's object and the name of the menu field that
        // refers to it, which is why SliderNamed takes field names. The handlers below pair with
        // them by position.
        const char* names[] = {"_masterVolumeSlider", "_sfxVolumeSlider", "_musicVolumeSlider"};
        const char* handlers[] = {"OnMasterVolumeChanged", "OnSFXVolumeChanged", "OnMusicVolumeChanged"};
        for (int i = 0; i < 3; ++i) {
            auto* slider = world.CreateTemplateObject(names[i], settings)->AddComponent<engine::Slider>();
            slider->onValueChanged.calls.push_back(
                Call(settings, "LevelManagement.SettingsMenu", handlers[i]));
            SetField(*settingsTemplate, names[i], Ref<engine::Slider>(slider));
        }
    }
    engine::InputField* NameField() const {
        // Looks in the live menu, not in mainTemplate, so it can be used only after MakeManager.
        return MainMenu::Instance()->Object().GetComponentInChildren<engine::InputField>(true);
    }
    engine::Slider* SliderNamed(const std::string& name) const {
        return SettingsMenu::Instance()->Object().FindChild(name)->GetComponent<engine::Slider>();
    }
    Data::DataManager* Data() const { return world.FindObjectOfType<Data::DataManager>(); }
};

}  // namespace

TEST(Screens, TheMainMenuShowsTheStoredNameUpdatesItOnEveryChangeAndSavesAtTheEndOfEditing) {
    SaveScreens game;
    {
        // The record is on disk before the manager and the first frame exist; written later, it
        // would miss the read at first activation.
        Data::SaveData stored;
        stored.playerName = "Ana";
        Data::JsonSaver().Save(stored);
    }
    game.MakeManager();
    game.world.Step(kFrame);  // first activation reads the file
    engine::InputField* field = game.NameField();
    EXPECT_EQ(field->GetText(), "Ana");

    // Taken before typing starts, to prove below that changes reach the data manager without
    // touching the file.
    const std::string before = ReadSave();
    field->Focus();
    field->Type("E");  // focus selects the shown name: the first character replaces it
    EXPECT_EQ(game.Data()->PlayerName(), "E");
    field->Type("vo");
    // The text goes from "Evo" to "Ev", and the next character makes it "Eve".
    field->Backspace();
    field->Type("e");
    EXPECT_EQ(game.Data()->PlayerName(), "Eve");
    EXPECT_EQ(ReadSave(), before);  // typing alone writes nothing
    // The end of editing is what writes the file, with the name the data manager already holds.
    field->EndEdit();
    EXPECT_NE(ReadSave().find("\"playerName\":\"Eve\""), std::string::npos);

    MainMenu::Instance()->OnBackPressed();  // quits, the stack untouched
    EXPECT_TRUE(game.world.QuitRequested());
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
}

TEST(Screens, TheSettingsMenuShowsTheStoredVolumesAndItsBackActionClosesThenSaves) {
    SaveScreens game;
    {
        Data::SaveData stored;
        stored.masterVolume = 0.2f;
        stored.sfxVolume = 0.4f;
        stored.musicVolume = 0.6f;
        Data::JsonSaver().Save(stored);
    }
    game.MakeManager();
    SettingsMenu::Open();
    game.world.Step(kFrame);
    // Exact float equality is meant: the value goes out as JSON text and must come back as the
    // same float.
    EXPECT_EQ(game.SliderNamed("_masterVolumeSlider")->Value(), 0.2f);
    EXPECT_EQ(game.SliderNamed("_sfxVolumeSlider")->Value(), 0.4f);
    EXPECT_EQ(game.SliderNamed("_musicVolumeSlider")->Value(), 0.6f);

    // SetValue fires the wired handler, so the data manager has the new volume at once. The file
    // is checked only after the back action.
    game.SliderNamed("_musicVolumeSlider")->SetValue(0.75f);
    EXPECT_EQ(game.Data()->MusicVolume(), 0.75f);
    SettingsMenu::Instance()->OnBackPressed();
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
    EXPECT_EQ(game.VisibleMenus(), Names{"MainMenu"});
    const std::string saved = ReadSave();
    // rfind with position 0 can match only at the start, so this is a prefix test. It fixes the
    // field order and the short decimals, 0.2 and not 0.200000003, and leaves the rest of the
    // record open.
    EXPECT_EQ(
        saved.rfind(R"({"playerName":"Player","masterVolume":0.2,"sfxVolume":0.4,"musicVolume":0.75,)", 0),
        0u)
        << saved;
}

TEST(Screens, ASaveFileThatIsNotJsonIsReportedAndPlayGoesOnWithTheFileUntouched) {
    SaveScreens game;
    const std::string garbage = "player=Ana; volume=loud";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // manager reads it.
    std::ofstream(Data::JsonSaver::GetSaveFilename(), std::ios::binary) << garbage;
    game.MakeManager();
    game.world.StepFrames(3, kFrame);
    EXPECT_TRUE(game.world.Logs().Contains("saveData1.sav' is not a save file: not JSON"));
    // The report has to be the first line logged, and a warning.
    EXPECT_EQ(game.world.Logs().Lines().at(0).level, engine::LogLevel::Warning);
    EXPECT_EQ(game.NameField()->GetText(), "Player");  // the menu goes on with the record's values
    EXPECT_EQ(game.Data()->PlayerName(), "Player");
    // The default values are used in memory only; they must not overwrite what the player had on
    // disk.
    EXPECT_EQ(ReadSave(), garbage);
    SettingsMenu::Open();
    game.world.Step(kFrame);
    EXPECT_EQ(game.VisibleMenus(), Names{"SettingsMenu"});
}

TEST(Screens, PauseTogglesOnlyAtTimeScalesExactlyOneAndZero) {
    struct Case {
        float scale;
        float after;
        // At scale 0.5 neither branch applies, so false here is just the hidden state the objects
        // were set up with.
        bool shown;  // buttons and image after the toggle
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, true},
        {0, 1, false},
        {0.5f, 0.5f, false},
    };
    // clang-format on
    for (bool panel : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(panel ? "Pause2" : "PauseMenu") + " at " + std::to_string(c.scale));
            MenuGame game;
            SceneObject* root = game.world.CreateObject("Pause");
            std::vector<Ref<engine::Button>> buttons;
            for (const char* name : {"Resume", "Quit"}) {
                SceneObject* b = game.world.CreateObject(name, root);
                // The starting state is the opposite of what the toggle should give: hidden at
                // scale 1, shown at 0. A toggle that changes nothing would fail both rows.
                b->SetActive(c.scale == 0);  // shown while paused
                buttons.emplace_back(b->AddComponent<engine::Button>());
            }
            SceneObject* image = game.world.CreateObject("Shade", root);
            image->SetActive(c.scale == 0);
            Ref<engine::Image> img(image->AddComponent<engine::Image>());
            // The time scale is global and not part of the world, so each row sets its own value
            // just before the toggle.
            engine::Time::SetTimeScale(c.scale);
            // Both types have their own Pause and the same two fields, so they are held to the
            // same table.
            if (panel) {
                auto* p = root->AddComponent<Pause2>();
                p->buttons = buttons;
                p->img = img;
                p->Pause();
            } else {
                auto* p = root->AddComponent<PauseMenu>();
                p->buttons = buttons;
                p->img = img;
                p->Pause();
            }
            EXPECT_EQ(engine::Time::TimeScale(), c.after);
            // The toggle is judged by the active state of the button's object, not by a flag on
            // the button.
            for (auto& b : buttons) EXPECT_EQ(b->Object().ActiveSelf(), c.shown);
            EXPECT_EQ(image->ActiveSelf(), c.shown);
        }
    }
    MenuGame game;  // no buttons: the scale toggles and the image stays as it was
    SceneObject* image = game.world.CreateObject("Shade");
    auto* p = game.world.CreateObject("Pause")->AddComponent<Pause2>();
    p->img = Ref<engine::Image>(image->AddComponent<engine::Image>());
    // The scale isn't set here. The last row above left it at 0.5, so the 0 expected next relies
    // on a new MenuGame starting from 1.
    p->Pause();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(image->ActiveSelf());
}

TEST(Screens, TheGameMenuHidesOnItsFirstOpeningAndPauseAndResumeComeBackToIt) {
    MenuGame game;
    game.MakeManager();
    GameMenu::Open();
    game.world.Step(kFrame);  // first activation hides it; it stays the top
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "GameMenu"}));
    EXPECT_EQ(game.VisibleMenus(), Names{});
    GameMenu::Instance()->Aparece();
    EXPECT_EQ(game.VisibleMenus(), Names{"GameMenu"});

    // Pausing stops time and puts the pause menu on top; the in-game menu stays in the stack but
    // is no longer visible.
    GameMenu::Instance()->OnPausePressed();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "GameMenu", "PauseMenu"}));
    EXPECT_EQ(game.VisibleMenus(), Names{"PauseMenu"});
    // Resuming takes the pause menu off and shows the in-game menu again without another Aparece.
    PauseMenu::Instance()->OnResumePressed();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "GameMenu"}));
    EXPECT_EQ(game.VisibleMenus(), Names{"GameMenu"});
    game.world.Step(kFrame);  // later openings show it at once
    EXPECT_EQ(game.VisibleMenus(), Names{"GameMenu"});
}

// The frame that opens the in-game menu is drawn before any first activation runs, so its first
// opening hides it at once, as every later one does; a show (Aparece) after it is not undone by
// that first activation.
TEST(Screens, TheGameMenuIsHiddenInTheFrameOfItsFirstOpening) {
    struct Case {
        const char* name;
        // Whether Aparece is called in the same frame as the opening, before the menu's first
        // activation has run.
        bool showAfterOpening;
        Names visibleAfterAFrame;
    };
    const Case cases[] = {
        {"opened", false, {}},
        {"opened and shown in one frame", true, {"GameMenu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGame game;
        game.MakeManager();
        // Lets the main menu finish its first activation, so that only the in-game menu's is
        // pending in the next step.
        game.world.Step(kFrame);
        GameMenu::Open();
        EXPECT_EQ(game.VisibleMenus(), Names{});  // as the frame is drawn
        if (c.showAfterOpening) GameMenu::Instance()->Aparece();
        game.world.Step(kFrame);
        EXPECT_EQ(game.VisibleMenus(), c.visibleAfterAFrame);
        EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "GameMenu"}));
    }
}

TEST(Screens, ThePausePanelResumesWithoutPoppingAMenuThatIsNotThePauseMenu) {
    struct Case {
        const char* name;
        bool pauseMenuOnTop;
        // The same in both rows: a pause menu on top is popped, while a hidden in-game menu must
        // be left where it is.
        Names stackAfter;
    };
    const Case cases[] = {
        {"hidden in-game menu on top", false, {"MainMenu", "GameMenu"}},
        {"pause menu on top", true, {"MainMenu", "GameMenu"}},
    };
    for (const Case& c : cases)
        for (bool restart : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (restart ? ", restart" : ", resume"));
            MenuGame game;
            game.MakeManager();
            GameMenu::Open();
            game.world.Step(kFrame);  // the in-game menu hides itself, as during a level
            if (c.pauseMenuOnTop) GameMenu::Instance()->OnPausePressed();
            // Needed for the row without a pause menu, where nothing has stopped time yet. In the
            // other row the scale is already 0.
            engine::Time::SetTimeScale(0);
            // The panel is an object of the scene and not an entry in the menu stack, so closing
            // the top menu blindly would remove the in-game menu.
            auto* panel = game.world.CreateObject("Pause2")->AddComponent<Pause2>();
            if (restart)
                panel->OnRestartPressed();
            else
                panel->OnResumePressed();
            // No frame is stepped after the press, so these checks cover what the handler does at
            // once, for resume and restart alike.
            EXPECT_EQ(engine::Time::TimeScale(), 1);
            EXPECT_EQ(game.StackNames(), c.stackAfter);
            // Popping the pause menu shows the in-game menu under it. With nothing popped the
            // in-game menu stays hidden.
            EXPECT_EQ(game.VisibleMenus(), c.pauseMenuOnTop ? Names{"GameMenu"} : Names{});
        }
}

TEST(Screens, TheBackKeyPressesTheBackControlOfTheVisibleTopMenu) {
    MenuGame game;
    game.MakeManager();
    auto& events = engine::EventSystem::Of(game.world);
    auto back = [&] {
        // Down, up and one frame make a complete press, so the next call counts as a new one and
        // not as a held key.
        events.KeyDown(engine::Key::Escape);
        events.KeyUp(engine::Key::Escape);
        game.world.Step(kFrame);
    };
    SettingsMenu::Open();
    back();  // settings: closes
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});

    GameMenu::Open();
    game.world.Step(kFrame);  // hides itself: no menu is shown, the key does nothing
    back();
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "GameMenu"}));
    GameMenu::Instance()->Aparece();
    back();  // in play: pauses
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "GameMenu", "PauseMenu"}));
    back();  // paused: resumes
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(game.VisibleMenus(), Names{"GameMenu"});
    // None of the presses so far may have reached the main menu's back action, which quits.
    EXPECT_FALSE(game.world.QuitRequested());

    // Takes the in-game menu off, leaving the main menu as the visible top for the last press.
    MenuManager::Instance()->CloseMenu();
    back();  // main menu: quits
    EXPECT_TRUE(game.world.QuitRequested());
}
