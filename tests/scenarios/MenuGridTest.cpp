// The level grid scene "Menu" as shipped: with nothing stored only button 1 can be pressed; a
// stored unlock opens its button; button 1 opens Level1 and the back control the main menu.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/Match3Types.h"
#include "persistence/BotaoLevel.h"

namespace {

/// The grid's buttons by their label.
std::map<std::string, engine::Button*> GridButtons(engine::World& world) {
    std::map<std::string, engine::Button*> buttons;
    for (BotaoLevel* b : world.FindObjectsOfType<BotaoLevel>())
        buttons[b->levelTxtBTN->text] = b->Object().GetComponent<engine::Button>();
    return buttons;
}

}  // namespace

// The stored pass sets only level 3, so button 2 must stay closed: an unlock opens its own button
// and not the ones before it.
TEST(MenuGrid, OnlyButtonOneOrTheStoredUnlocksArePressable) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "level 3 stored" : "nothing stored");
        engine::test::TestWorld test;
        engine::World& world = test.GetWorld();
        RegisterMatch3Types(world.Types());
        // Stored before the scene loads, so the grid already finds the flag when it sets up its
        // buttons.
        if (stored) engine::Prefs::SetInt("Level3", 1);
        ASSERT_TRUE(test.LoadScene("Menu"));
        test.Step(2);
        auto buttons = GridButtons(world);
        // The map is keyed by label, so two buttons with the same label would collapse into one
        // entry and fail this count.
        ASSERT_EQ(buttons.size(), 12u);
        for (auto& [label, button] : buttons)
            EXPECT_EQ(button->interactable, label == "1" || (stored && label == "3")) << label;
        // Only errors fail here; a warning passes.
        for (const auto& line : world.Logs().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

// Each press leaves the grid scene, so each runs in its own world. Press() is called on the button
// directly, without a pointer.
TEST(MenuGrid, ButtonOneOpensLevel1AndBackOpensTheMainMenu) {
    for (const char* press : {"1", "back"}) {
        SCOPED_TRACE(press);
        engine::test::TestWorld test;
        engine::World& world = test.GetWorld();
        RegisterMatch3Types(world.Types());
        ASSERT_TRUE(test.LoadScene("Menu"));
        test.Step(2);
        // The std::string makes this compare the text; two char pointers would compare addresses.
        if (std::string(press) == "1")
            GridButtons(world)["1"]->Press();
        else
            world.FindObject("BackButton")->GetComponent<engine::Button>()->Press();
        // Sixty steps leave time for the scene change before the active scene is read.
        test.Step(60);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), std::string(press) == "1" ? "Level1" : "MainMenu");
    }
}
