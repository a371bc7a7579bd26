// The shipped sample scene: it loads without a message and is won by walking to the flag.

#include <gtest/gtest.h>

#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/Match3Types.h"
#include "menus/MenuManager.h"
#include "menus/TransitionFader1.h"
#include "menus/WinScreen.h"
#include "sample/GameManager.h"
#include "sample/Objective.h"

using namespace engine;
using engine::test::TestWorld;

TEST(SampleSceneFile, LoadsAndIsWonByWalkingToTheFlag) {
    TestWorld tw({.registerTypes = RegisterMatch3Types});
    // The menus survive from the main menu in the game; here a manager with only a win screen.
    auto* winTemplate = tw->CreateTemplateObject("WinScreen")->AddComponent<LevelManagement::WinScreen>();
    tw->BeginBatch();
    auto* menus = tw.Create<LevelManagement::MenuManager>("MenuManager");
    for (auto& f : FieldsOf(*menus))
        if (std::string(f.name) == "winScreenPrefab")
            *static_cast<Ref<LevelManagement::WinScreen>*>(f.ptr) =
                Ref<LevelManagement::WinScreen>(winTemplate);
    tw->EndBatch();

    ASSERT_TRUE(tw.LoadScene("Sample")) << tw.LogDump();
    EXPECT_EQ(tw.CountLogs(LogLevel::Warning) + tw.CountLogs(LogLevel::Error), 0) << tw.LogDump();
    auto* manager = SampleGame::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    SceneObject* goal = tw->FindObject("Goal");
    ASSERT_NE(goal, nullptr);

    EventSystem::Of(tw).PointerDownAtWorld(goal->Position().XY());
    ASSERT_TRUE(tw.StepUntil([&] { return manager->IsGameOver(); }, 60 * 10)) << "the player never arrived";
    EventSystem::Of(tw).PointerUpAtWorld(goal->Position().XY());
    EXPECT_NE(tw->FindObjectOfType<LevelManagement::TransitionFader1>(), nullptr);
    tw.StepSeconds(1.4f);  // the transition's delay + fade on
    EXPECT_EQ(LevelManagement::MenuManager::Instance()->TopVisibleMenu(),
              LevelManagement::WinScreen::Instance());
}
