// The splash screen: fade on at first activation, then on request a pause, the fade off together
// with the main menu load, and its removal once the fade off is over.

#include "MenuFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "menus/DontDestroyOnLoad.h"
#include "menus/SplashScreen.h"
#include "presentation/ScreenFader.h"

using namespace LevelManagement;
using namespace menus_test;

TEST(Splash, FadesOnThenFadesOffWithTheMainMenuLoadAndGoesWhenTheFadeIsOver) {
    MenuGame game;
    game.test.WriteAsset("build.json", R"({"scenes": ["Start", "MainMenu"]})");
    game.test.WriteAsset("scenes/Start.json", R"({"objects": [{"name": "StartMarker"}]})");
    game.test.WriteAsset("scenes/MainMenu.json", R"({"objects": [{"name": "MenuMarker"}]})");
    ASSERT_TRUE(game.test.LoadScene("Start"));

    game.world.BeginBatch();  // as the scene file would make it
    engine::SceneObject* splash = game.world.CreateObject("Splash");
    auto* fader = splash->AddComponent<ScreenFader1>();
    auto* screen = splash->AddComponent<SplashScreen>();
    splash->AddComponent<DontDestroyOnLoad>();  // survives the load to finish its fade
    auto* logo = game.world.CreateObject("Logo", splash)->AddComponent<engine::Image>();
    fader->graphicsToFade = {engine::Ref<engine::Graphic>(logo)};
    game.world.EndBatch();
    EXPECT_NE(splash->GetComponent<ScreenFader>(), nullptr);  // the required companion
    engine::Ref<engine::SceneObject> alive(splash);

    logo->SetRenderOpacity(0.6f);
    game.world.Step(kFrame);  // first activation: from clear, fade on over 2 s of real time
    EXPECT_NEAR(logo->RenderOpacity(), 1.0f / 32, 1e-4);
    game.world.StepFrames(15, kFrame);
    EXPECT_NEAR(logo->RenderOpacity(), 0.5f, 1e-4);
    game.world.StepFrames(16, kFrame);
    EXPECT_EQ(logo->RenderOpacity(), 1);

    screen->FadeAndLoad();
    game.world.StepFrames(15, kFrame);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Start");
    EXPECT_EQ(logo->RenderOpacity(), 1);
    game.world.Step(kFrame);  // 1 s: the fade off starts and the main menu scene loads
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    game.world.StepFrames(16, kFrame);
    EXPECT_NEAR(logo->RenderOpacity(), 0.5f, 1e-4);
    game.world.StepFrames(15, kFrame);
    EXPECT_TRUE(alive);
    game.world.Step(kFrame);  // 2 s after the fade off began
    EXPECT_FALSE(alive);
    EXPECT_TRUE(game.world.Logs().Lines().empty());
}
