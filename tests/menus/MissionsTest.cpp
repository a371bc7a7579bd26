// Missions: wrap-around of the selector, what the level selection shows, an empty list.

#include <memory>

#include "MenuFixture.h"
#include "menus/missions/MissionSelector.h"

using namespace LevelManagement;
using namespace LevelManagement::Missions;
using namespace menus_test;
using engine::Ref;

namespace {

// Checks the mission selector and the level selection menu against mission lists built in code.
// ListOf makes numbered missions, and SetField puts the list into a selector by the name of its
// field. The menu tests dress a template first and call MakeManager last, because what they then
// look at is the live menu behind LevelSelectMenu::Instance(). Presses move the selector's index,
// and the menu's widgets are read back to see which mission they show.
std::shared_ptr<MissionList> ListOf(int count) {
    std::vector<MissionSpecs> missions;
    for (int i = 0; i < count; ++i) {
        auto picture = std::make_shared<engine::Sprite>();
        picture->name = "mission" + std::to_string(i);
        // The mission number starts at 0 and the scene number at 1, so index 1 is "Mission 1" in
        // scene "Level2". A test can therefore tell an index from a scene name.
        missions.emplace_back("Mission " + std::to_string(i), "Description " + std::to_string(i),
                              "Level" + std::to_string(i + 1), "m" + std::to_string(i), picture);
    }
    return std::make_shared<MissionList>(std::move(missions));
}

// The list goes in after the component is made and before an index call, so the first clamp
// already sees the mission count.
MissionSelector* SelectorWith(engine::World& world, std::shared_ptr<MissionList> list) {
    auto* selector = world.CreateObject("Selector")->AddComponent<MissionSelector>();
    SetField(*selector, "_missionList", engine::AssetRef<MissionList>(std::move(list)));
    return selector;
}

}  // namespace

// An index past either end goes to the opposite end instead of being reduced by modulo: with 3
// missions 5 becomes 0, where a modulo would give 2, and -4 becomes 2, the last one.
TEST(Missions, TheSelectorWrapsAroundTheList) {
    enum Step { Next, Previous, Set };
    struct Case {
        int missions;
        int start;
        Step step;
        // Read only when step is Set; the Next and Previous rows carry 0 to fill the place.
        int setTo;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {3, 2, Next, 0, 0},
        {3, 0, Previous, 0, 2},
        {3, 1, Next, 0, 2},
        {3, 0, Set, 5, 0},
        {3, 0, Set, -4, 2},
        {3, 0, Set, 3, 0},
        {1, 0, Next, 0, 0},
        {1, 0, Previous, 0, 0},
        {0, 0, Previous, 0, 0},
        {0, 0, Next, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.missions) + " missions from " + std::to_string(c.start) + " step " +
                     std::to_string(c.step));
        // A new game for each row starts with an empty log, which the message count below depends
        // on.
        MenuGame game;
        MissionSelector* selector = SelectorWith(game.world, ListOf(c.missions));
        // Skipped for an empty list, where this extra call could log the setup message too and
        // spoil the expected count of one.
        if (c.missions > 0) selector->SetIndex(c.start);
        if (c.step == Next) selector->IncrementIndex();
        if (c.step == Previous) selector->DecrementIndex();
        if (c.step == Set) selector->SetIndex(c.setTo);
        EXPECT_EQ(selector->CurrentIndex(), c.expected);
        // One step on an empty list logs the message once and leaves the index at 0. The text must
        // match the logged spelling letter for letter.
        EXPECT_EQ(game.world.Logs().Count("MISSION SELECTOR ClampINdex: missing mission setup!"),
                  c.missions == 0 ? 1 : 0);
    }
}

TEST(Missions, TheLevelSelectionShowsTheCurrentMissionUntintedOnEveryOpening) {
    MenuGame game;
    game.levelSelectTemplate = game.MenuTemplate<LevelSelectMenu>("LevelSelectMenu");
    engine::SceneObject* root = &game.levelSelectTemplate->Object();
    SetField(*root->AddComponent<MissionSelector>(), "_missionList",
             engine::AssetRef<MissionList>(ListOf(3)));
    auto* name = game.world.CreateTemplateObject("Name", root)->AddComponent<engine::Text>();
    auto* description = game.world.CreateTemplateObject("Description", root)->AddComponent<engine::Text>();
    auto* preview = game.world.CreateTemplateObject("Preview", root)->AddComponent<engine::Image>();
    // Half-transparent red on the template, so that white in the live menu shows the menu sets the
    // colour itself.
    preview->color = {1, 0, 0, 0.5f};
    SetField(*game.levelSelectTemplate, "_nameText", Ref<engine::Text>(name));
    SetField(*game.levelSelectTemplate, "_descriptionText", Ref<engine::Text>(description));
    SetField(*game.levelSelectTemplate, "_previewImage", Ref<engine::Image>(preview));
    game.MakeManager();

    LevelSelectMenu* menu = LevelSelectMenu::Instance();
    // name, description and preview above belong to the template. The menu on screen is a copy
    // with children of its own, so these are looked up by name.
    engine::SceneObject* copy = &menu->Object();
    auto text = [&](const char* child) { return copy->FindChild(child)->GetComponent<engine::Text>()->text; };
    auto* shown = copy->FindChild("Preview")->GetComponent<engine::Image>();
    EXPECT_EQ(text("Name"), "Mission 0");  // shown since creation
    // From index 0 of 3 a step back wraps to 2, so one press checks both the wrap and the refresh
    // of all the widgets.
    menu->OnPreviousPressed();
    EXPECT_EQ(text("Name"), "Mission 2");
    EXPECT_EQ(text("Description"), "Description 2");
    EXPECT_EQ(shown->sprite->name, "mission2");
    EXPECT_EQ(shown->color, engine::Color::White());

    // This reaches the selector directly and not through a menu handler, so only the next Open can
    // bring the new mission to the widgets.
    copy->GetComponent<MissionSelector>()->SetIndex(1);  // changed behind its back
    LevelSelectMenu::Open();
    EXPECT_EQ(text("Name"), "Mission 1");
    EXPECT_EQ(menu->CurrentMission()->SceneName(), "Level2");
}

TEST(Missions, AnEmptyListShowsAnEmptyMenuAndPlayDoesNothing) {
    MenuGame game;
    game.levelSelectTemplate = game.MenuTemplate<LevelSelectMenu>("LevelSelectMenu");
    engine::SceneObject* root = &game.levelSelectTemplate->Object();
    SetField(*root->AddComponent<MissionSelector>(), "_missionList",
             engine::AssetRef<MissionList>(ListOf(0)));
    auto* name = game.world.CreateTemplateObject("Name", root)->AddComponent<engine::Text>();
    // Some text has to be there first, or the empty string expected below would not show that the
    // menu cleared it. The description and preview fields stay unset, so opening must cope with
    // that as well.
    name->text = "placeholder";
    SetField(*game.levelSelectTemplate, "_nameText", Ref<engine::Text>(name));
    game.MakeManager();
    LevelSelectMenu::Open();
    LevelSelectMenu* menu = LevelSelectMenu::Instance();
    EXPECT_EQ(menu->CurrentMission(), nullptr);
    EXPECT_EQ(menu->Object().FindChild("Name")->GetComponent<engine::Text>()->text, "");
    menu->OnNextPressed();
    menu->OnPlayPressed();
    // Gives a delayed load or menu change time to appear before the stack and the log are checked.
    game.world.StepFrames(20, kFrame);
    EXPECT_EQ(game.StackNames(), (std::vector<std::string>{"MainMenu", "LevelSelectMenu"}));
    EXPECT_FALSE(game.world.Logs().Contains("LoadLevel"));
}

TEST(Missions, ABoardPreviewDrawsTheScenesBoardAndFallsBackToThePictureWithOneWarning) {
    MenuGame game;
    game.levelSelectTemplate = game.MenuTemplate<LevelSelectMenu>("LevelSelectMenu");
    engine::SceneObject* root = &game.levelSelectTemplate->Object();
    std::shared_ptr<MissionList> list = ListOf(3);
    std::vector<MissionSpecs> missions;
    // Copies of the specs, so the changes below need a new MissionList to reach the selector.
    for (int i = 0; i < 3; ++i) missions.push_back(*list->GetMission(i));
    missions[0].SetBoardPreview(true);  // Level1: a board
    // The replacement comes before SetBoardPreview because it overwrites the whole record, flag
    // included. It keeps the picture "mission1", which is the fallback expected later.
    missions[1] = MissionSpecs("No board", "", "MainMenu", "m1", missions[1].Image());
    missions[1].SetBoardPreview(true);  // a scene without a board
    SetField(*root->AddComponent<MissionSelector>(), "_missionList",
             engine::AssetRef<MissionList>(std::make_shared<MissionList>(missions)));
    auto* preview = game.world.CreateTemplateObject("Preview", root)->AddComponent<engine::Image>();
    SetField(*game.levelSelectTemplate, "_previewImage", Ref<engine::Image>(preview));
    game.MakeManager();

    LevelSelectMenu* menu = LevelSelectMenu::Instance();
    auto* shown = menu->Object().FindChild("Preview")->GetComponent<engine::Image>();
    // Stops the test here, as the next line reads through the pointer.
    ASSERT_NE(shown->sprite, nullptr);
    EXPECT_EQ(shown->sprite->name, "board_preview_Level1");
    const char* warning =
        "LEVELSELECTMENU mission \"No board\": the scene \"MainMenu\" holds no board to draw; showing its "
        "picture";
    // Each pass presses Next three times, 0 to 1 to 2 and back to 0, so "No board" is shown twice
    // while its warning may be logged only once.
    for (int pass = 0; pass < 2; ++pass) {
        menu->OnNextPressed();
        EXPECT_EQ(shown->sprite->name, "mission1");
        menu->OnNextPressed();
        EXPECT_EQ(shown->sprite->name, "mission2");  // no board asked for: its picture
        menu->OnNextPressed();
    }
    EXPECT_EQ(game.world.Logs().Count(warning), 1);
}
