// The menu stack: creation of the seven screens, open and close, duplicates and empty templates.

#include <functional>

#include "MenuFixture.h"

using namespace LevelManagement;
using namespace menus_test;
using Names = std::vector<std::string>;

TEST(MenuStack, CreationMakesOneCopyOfEachTemplateUnderASurvivingParentAndOpensOnlyTheMainMenu) {
    MenuGame game;
    engine::World& world = game.world;
    MenuManager* manager = game.MakeManager();
    // The parent is not part of any template or scene in this test; creating the manager makes it,
    // and it is found by name.
    engine::SceneObject* parent = world.FindObject("Menus");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(manager->MenuParent(), parent);
    EXPECT_TRUE(parent->SurvivesLoads());
    EXPECT_TRUE(manager->Object().SurvivesLoads());

    Names children;
    for (auto* child : parent->Children()) children.push_back(child->Name());
    // The children follow the order in which the manager creates its screens, so a change in that
    // order shows up here.
    EXPECT_EQ(children, (Names{"MainMenu", "SettingsMenu", "CreditsScreen", "GameMenu", "PauseMenu",
                               "WinScreen", "LevelSelectMenu"}));
    // The argument includes inactive objects. Six of the seven screens are hidden, so
    // VisibleMenus, which searches without it, finds just one.
    EXPECT_EQ(parent->GetComponentsInChildren<Menu<>>(true).size(), 7u);
    EXPECT_EQ(game.VisibleMenus(), Names{"MainMenu"});
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
    EXPECT_EQ(MainMenu::Instance()->Object().Parent(), parent);
    EXPECT_EQ(WinScreen::Instance()->Object().Parent(), parent);

    world.DestroySceneObjects();  // a scene load keeps the menus and the manager
    // Comparing the pointer shows that the same manager lives on, not that a new one took its
    // place.
    EXPECT_EQ(MenuManager::Instance(), manager);
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
}

TEST(MenuStack, OpeningAndClosingFollowTheStack) {
    struct Case {
        const char* what;
        // Stored as a function because the table is built before any world exists; each action
        // runs later, in the world made for its case.
        std::function<void()> act;
        Names stack;    // after the actions
        Names visible;  // menus shown
        int warnings;   // "No menus in stack!" lines
    };
    // Looks the manager up when it is called, as there is none yet when the table is built.
    auto close = [] { MenuManager::Instance()->CloseMenu(); };
    // clang-format off
    const Case cases[] = {
        {"settings open", [] { SettingsMenu::Open(); }, {"MainMenu", "SettingsMenu"}, {"SettingsMenu"}, 0},
        {"settings open and closed", [&] {SettingsMenu::Open(); close();}, {"MainMenu"}, {"MainMenu"}, 0},
        {"the same menu twice, closed once", [&] {CreditsScreen::Open(); CreditsScreen::Open(); close();}, {"MainMenu", "CreditsScreen"}, {"CreditsScreen"}, 0},
        {"the last menu closed", close, {}, {}, 0},
        {"one close more than menus", [&] {close(); close();}, {}, {}, 1},
        {"the back action of a screen closes the top", [] {SettingsMenu::Open(); CreditsScreen::Open(); CreditsScreen::Instance()->OnBackPressed();}, {"MainMenu", "SettingsMenu"}, {"SettingsMenu"}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A menu opened twice takes two entries, so one close leaves CreditsScreen on top and
        // still visible. Closing the last menu is legal and silent; only a close on an empty stack
        // logs, which is why two closes from one entry give one line.
        SCOPED_TRACE(c.what);
        MenuGame game;
        game.MakeManager();
        c.act();
        EXPECT_EQ(game.StackNames(), c.stack);
        EXPECT_EQ(game.VisibleMenus(), c.visible);
        EXPECT_EQ(game.world.Logs().Count("MENUMANAGER CloseMenu ERROR: No menus in stack!"), c.warnings);
    }
}

TEST(MenuStack, OpeningOverTheMainMenuStartsFromItSoTheStackStaysBounded) {
    struct Case {
        const char* what;
        std::function<void()> act;
        Names stack;
    };
    // A trip to a level and back, as the level selection and the pause menu make it.
    auto trip = [] {
        // Each trip makes five pushes, which would come to 1 + 20 * 5 = 101 entries after twenty
        // trips. Opening another menu while MainMenu is on top first cuts the stack down to a
        // single MainMenu, so every trip starts from one entry.
        LevelSelectMenu::Open();
        GameMenu::Open();
        PauseMenu::Open();
        // The first MainMenu goes over PauseMenu and cuts nothing. The second goes over a MainMenu
        // and leaves the entries beneath alone; further ones do not add to the pair.
        MainMenu::Open();
        MainMenu::Open();
    };
    // clang-format off
    const Case cases[] = {
        {"one trip keeps everything beneath the main menu pushed twice", trip, {"MainMenu", "LevelSelectMenu", "GameMenu", "PauseMenu", "MainMenu", "MainMenu"}},
        {"the next opening over the main menu starts from it", [&] {trip(); LevelSelectMenu::Open();}, {"MainMenu", "LevelSelectMenu"}},
        {"twenty trips end as one did", [&] {for (int i = 0; i < 20; ++i) trip();}, {"MainMenu", "LevelSelectMenu", "GameMenu", "PauseMenu", "MainMenu", "MainMenu"}},
        {"the main menu pushed onto itself again and again keeps two entries", [] {for (int i = 0; i < 5; ++i) MainMenu::Open();}, {"MainMenu", "MainMenu"}},
        {"a menu opened twice over another menu is still pushed twice", [] {SettingsMenu::Open(); CreditsScreen::Open(); CreditsScreen::Open();}, {"MainMenu", "SettingsMenu", "CreditsScreen", "CreditsScreen"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuGame game;
        game.MakeManager();
        c.act();
        EXPECT_EQ(game.StackNames(), c.stack);
        // Every expected stack has at least one entry, so back() is valid, and it names the one
        // menu that is shown.
        EXPECT_EQ(game.VisibleMenus(), Names{c.stack.back()});
    }
}

TEST(MenuStack, TheInGameMenuIsHiddenOnEveryOpeningUntilItIsShown) {
    MenuGame game;
    game.MakeManager();
    // Repeated because showing the menu in one round must not leave it visible for the next
    // opening.
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        LevelSelectMenu::Open();
        GameMenu::Open();
        game.world.Step(kFrame);
        EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "LevelSelectMenu", "GameMenu"}));
        // GameMenu is on top, yet nothing is shown: the menu beneath was hidden when it opened,
        // and it hides itself as well.
        EXPECT_EQ(game.VisibleMenus(), Names{});
        GameMenu::Instance()->Aparece();
        EXPECT_EQ(game.VisibleMenus(), Names{"GameMenu"});
        // Pausing covers the menu and resuming uncovers it. Being uncovered must show it without
        // another call to Aparece, unlike a fresh opening.
        GameMenu::Instance()->OnPausePressed();
        PauseMenu::Instance()->OnResumePressed();  // closing the pause menu shows it again
        EXPECT_EQ(game.VisibleMenus(), Names{"GameMenu"});
        // Puts MainMenu on top, so the next round's LevelSelectMenu cuts the stack back and the
        // same three names are expected each time.
        MainMenu::Open();
    }
}

TEST(MenuStack, AMissingMenuIsReportedAndLeavesTheStackAsItWas) {
    MenuGame game;
    MenuManager* manager = game.MakeManager();
    manager->OpenMenu(nullptr);
    EXPECT_EQ(game.world.Logs().Count("MENUMANAGER OpenMenu ERROR: invalid menu"), 1);
    // The text says ERROR, but the line is logged at Info level.
    EXPECT_EQ(game.world.Logs().Lines().back().level, engine::LogLevel::Info);
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
}

TEST(MenuStack, ALaterManagerAndALaterMenuCopyDestroyThemselves) {
    MenuGame game;
    MenuManager* first = game.MakeManager();
    SettingsMenu::Open();
    // The template pointers are already set, so this call reuses them and adds just another
    // manager object.
    MenuManager* second = game.MakeManager();
    // A reference taken while the object is alive; `second` itself must not be used once the step
    // below has run.
    engine::Ref<engine::SceneObject> secondObject(&second->Object());
    engine::Ref<engine::SceneObject> strayMenu(game.world.CreateObject("Stray"));
    strayMenu->AddComponent<SettingsMenu>();
    const SettingsMenu* settings = SettingsMenu::Instance();
    // The extra objects are gone once this frame has run, so their absence is checked only after
    // it.
    game.world.Step(kFrame);

    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(strayMenu);
    EXPECT_EQ(MenuManager::Instance(), first);
    EXPECT_EQ(SettingsMenu::Instance(), settings);
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "SettingsMenu"}));
    // Hidden menus are counted too: still the first seven, so neither the second manager nor the
    // stray object left a copy behind.
    EXPECT_EQ(game.world.FindObjectsOfType<Menu<>>(true).size(), 7u);
}

TEST(MenuStack, EmptyTemplatesAndAMissingManagerMakeOpenAndBackDoNothing) {
    MenuGame game;
    // The two named fields stay empty on the manager. Without a main menu there is nothing to open
    // at creation, so the stack starts empty.
    game.MakeManager({"mainMenuPrefab", "creditsScreenPrefab"});
    EXPECT_EQ(game.StackNames(), Names{});
    EXPECT_EQ(CreditsScreen::Instance(), nullptr);
    // No copy was made from the empty template, so there is no instance to open; the call returns
    // without a log line.
    CreditsScreen::Open();
    EXPECT_EQ(game.StackNames(), Names{});
    SettingsMenu::Open();
    // The other screens work as usual, even as the first entry of an empty stack.
    EXPECT_EQ(game.StackNames(), Names{"SettingsMenu"});
    EXPECT_TRUE(game.world.Logs().Lines().empty());

    MenuGame bare;  // menus but no manager
    SettingsMenu* lone = bare.world.CreateObject("Settings")->AddComponent<SettingsMenu>();
    // The screen exists but there is no manager to hold a stack. Opening it and going back both
    // leave it active and log nothing.
    SettingsMenu::Open();
    lone->OnBackPressed();
    EXPECT_TRUE(lone->Object().ActiveSelf());
    EXPECT_TRUE(bare.world.Logs().Lines().empty());
}

TEST(MenuStack, Menu2KeepsItsOwnRecordAndTheSameBackAction) {
    struct Panel : Menu2<Panel> {};
    MenuGame game;
    game.MakeManager();
    Panel* panel = game.world.CreateObject("Panel")->AddComponent<Panel>();
    // The record is filled as soon as the component is added and belongs to this type alone.
    EXPECT_EQ(Panel::Instance(), panel);
    // The canvas comes with the menu; the test adds none.
    EXPECT_NE(panel->GetComponent<engine::Canvas>(), nullptr);
    Panel::Open();
    EXPECT_EQ(game.StackNames(), (Names{"MainMenu", "Panel"}));
    panel->OnBackPressed();
    EXPECT_EQ(game.StackNames(), Names{"MainMenu"});
    // Closing deactivates the object but does not destroy it, so `panel` is still valid here.
    EXPECT_FALSE(panel->Object().ActiveSelf());
}
