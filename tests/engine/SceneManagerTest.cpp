// The scene manager: the build list, loads at the end of the frame, survivors, background loads
// with held activation, and the scene-loaded notification.

#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

/// Counts frames in a routine and records its scene-loaded notifications.
struct Ticker : Component {
    int ticks = 0;
    bool survive = false, started = false;
    std::vector<std::string> heard;
    void Reflect(Reflector& r) override { r.Field("survive", survive); }
    void OnCreate() override {
        if (survive) Object().MarkSurviveLoads();
        SceneManager::SubscribeSceneLoaded(this, [this](const Scene& s, LoadSceneMode) {
            heard.push_back(s.name + "@" + std::to_string(s.buildIndex));
        });
        StartRoutine(Tick());
    }
    void OnStart() override { started = true; }
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        tw->Types().Add<Ticker>("Ticker");
        tw.WriteAsset("build.json", R"({"scenes": ["Splash", "MainMenu", "Level1"]})");
        tw.WriteAsset("scenes/Splash.json",
                      R"({"objects": [{"name": "Logo", "components": [{"type": "Ticker"}]},
            {"name": "Music", "components": [{"type": "Ticker", "fields": {"survive": true}}]}]})");
        tw.WriteAsset("scenes/MainMenu.json",
                      R"({"objects": [{"name": "Menu", "components": [{"type": "Ticker"}]}]})");
        tw.WriteAsset("scenes/Level1.json", R"({"objects": [{"name": "Board"}, {"name": "Camera"}]})");
    }
    Ticker* Find(const std::string& name) {
        SceneObject* o = tw->FindObject(name);
        return o ? o->GetComponent<Ticker>() : nullptr;
    }
    TestWorld tw;
};

}  // namespace

TEST_F(Scenes, TheBuildListGivesNamesIndexesAndCount) {
    EXPECT_EQ(SceneManager::SceneCount(), 3);
    EXPECT_TRUE(SceneManager::CanLoad("MainMenu"));
    EXPECT_FALSE(SceneManager::CanLoad("Level2"));
    EXPECT_FALSE(SceneManager::CanLoad("mainmenu"));
    EXPECT_EQ(SceneManager::SceneNameAt(2), "Level1");
    EXPECT_EQ(SceneManager::SceneNameAt(3), "");
    EXPECT_FALSE(SceneManager::ActiveScene().IsValid());
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
    ASSERT_TRUE(tw.LoadScene(1));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(Scenes, UnknownNamesAndIndexesAreRefusedWithAWarningNamingThem) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    struct Case {
        std::function<bool()> load;
        std::string warning;
    } cases[] = {
        {[] { return SceneManager::LoadScene("Level9"); }, "'Level9' in the build list"},
        {[] { return SceneManager::LoadScene(-1); }, "build index -1"},
        {[] { return SceneManager::LoadScene(3); }, "build index 3"},
        {[] { return SceneManager::LoadSceneAsync(7)->Failed(); }, "build index 7"},
        {[] { return SceneManager::LoadSceneAsync("Nope")->Failed(); }, "'Nope' in the build list"},
    };
    for (auto& c : cases) {
        tw.ClearLogs();
        c.load();
        const auto warnings = tw.LogTexts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.warning;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        tw.Step();
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
        EXPECT_NE(Find("Logo"), nullptr);
    }
    // A listed scene whose file is missing is refused by the loader; the scene stays too.
    tw.WriteAsset("build.json", R"({"scenes": ["Splash", "Gone"]})");
    EXPECT_FALSE(SceneManager::LoadScene("Gone"));
    EXPECT_TRUE(tw.LogContains("Scene file 'scenes/Gone.json' refused: cannot read"));
}

TEST_F(Scenes, ALoadTakesEffectAtTheEndOfTheFrameKeepingSurvivorsOnly) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    Ref<Ticker> logo(Find("Logo")), music(Find("Music"));
    ASSERT_TRUE(logo && music);
    tw.Step(3);
    const int musicTicks = music->ticks;
    ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
    EXPECT_TRUE(logo);  // not yet: the load waits for the end of the frame
    EXPECT_EQ(Find("Menu"), nullptr);
    tw.Step();
    EXPECT_FALSE(logo);  // destroyed with its routine
    ASSERT_TRUE(music);
    ASSERT_NE(Find("Menu"), nullptr);
    EXPECT_EQ(tw->ObjectCount(), 2u);
    tw.Step(2);
    EXPECT_EQ(music->ticks, musicTicks + 3);  // the survivor's routine goes on
    EXPECT_EQ(Find("Menu")->ticks, 3);
    // A later request in the same frame replaces an earlier one.
    SceneManager::LoadScene("Level1");
    SceneManager::LoadScene(1);
    tw.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(tw->ObjectCount(), 2u);
}

// A window shows a new scene from the frame after its load, once its objects have started (the
// splash's graphics start clear: drawn at once they flashed at full strength for a frame).
TEST_F(Scenes, TheFrameThatReplacesTheSceneIsMarkedAndTheNextIsDueAtOnce) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    tw.Step();
    EXPECT_FALSE(tw->SceneChangedLastStep());
    ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
    tw.Step();
    EXPECT_TRUE(tw->SceneChangedLastStep());
    ASSERT_NE(Find("Menu"), nullptr);
    EXPECT_FALSE(Find("Menu")->started);
    EXPECT_EQ(tw->SecondsToNextWakeUp(), 0.0);
    tw.Step();
    EXPECT_FALSE(tw->SceneChangedLastStep());
    EXPECT_TRUE(Find("Menu")->started);
}

TEST_F(Scenes, TheSceneLoadedNotificationReachesSubscribersUntilTheyAreDestroyed) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    Ref<Ticker> logo(Find("Logo")), music(Find("Music"));
    // Subscribed in OnCreate: they hear of the very load that made them.
    EXPECT_EQ(logo->heard, (std::vector<std::string>{"Splash@0"}));
    SceneObject* listener = tw.CreateObject("Listener");
    std::vector<std::string> heard;
    SceneManager::SubscribeSceneLoaded(listener->AddComponent<Ticker>(),
                                       [&](const Scene& s, LoadSceneMode mode) {
                                           heard.push_back(s.name);
                                           EXPECT_EQ(mode, LoadSceneMode::Single);
                                       });
    int forever = 0;
    const uint64_t id =
        SceneManager::SubscribeSceneLoaded(nullptr, [&](const Scene&, LoadSceneMode) { ++forever; });
    ASSERT_TRUE(tw.LoadScene("MainMenu"));  // the listener is destroyed before the load completes
    ASSERT_TRUE(tw.LoadScene("Level1"));
    EXPECT_EQ(music->heard, (std::vector<std::string>{"Splash@0", "MainMenu@1", "Level1@2"}));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(forever, 2);
    SceneManager::Unsubscribe(id);
    ASSERT_TRUE(tw.LoadScene(2));
    EXPECT_EQ(forever, 2);
}

TEST_F(Scenes, ABackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    ASSERT_TRUE(tw.LoadScene("Splash"));
    auto load = SceneManager::LoadSceneAsync(1);
    load->SetAllowActivation(false);
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(load->SceneName(), "MainMenu");
    for (int frame = 0; frame < 5; ++frame) {
        tw.Step();
        EXPECT_GE(load->Progress(), 0.9f);
        EXPECT_LT(load->Progress(), 1.0f);
        EXPECT_FALSE(load->IsDone());
        EXPECT_NE(Find("Logo"), nullptr);  // the running scene stays while held
    }
    load->SetAllowActivation(true);
    EXPECT_NE(Find("Logo"), nullptr);
    tw.Step();  // activation replaces the scene at the end of this frame
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(Find("Logo"), nullptr);
    EXPECT_NE(Find("Menu"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    // Not held: it completes at the end of the frame it was asked in.
    auto direct = SceneManager::LoadSceneAsync("Level1");
    tw.Step();
    EXPECT_TRUE(direct->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level1");
    // A refused file is done at once and changes nothing.
    tw.WriteAsset("scenes/Splash.json", "{broken");
    tw.ClearLogs();
    auto bad = SceneManager::LoadSceneAsync(0);
    EXPECT_TRUE(bad->Failed());
    EXPECT_TRUE(bad->IsDone());
    EXPECT_EQ(tw.CountLogs(LogLevel::Error), 1);
    tw.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level1");
}

TEST_F(Scenes, AReloadMakesFreshObjectsFromTheFile) {
    ASSERT_TRUE(tw.LoadScene("MainMenu"));
    Ref<Ticker> first(Find("Menu"));
    tw.Step(4);
    ASSERT_TRUE(tw.LoadScene(SceneManager::ActiveSceneName()));
    EXPECT_FALSE(first);
    ASSERT_NE(Find("Menu"), nullptr);
    EXPECT_EQ(Find("Menu")->ticks, 1);  // private state starts again from construction
}

TEST_F(Scenes, ABadBuildListIsReportedAndListsNothing) {
    const char* bad[] = {"[\"A\"]", R"({"scenes": ["A", "A"]})", R"({"scenes": ["../A"]})",
                         R"({"scenes": [1]})", R"({"scenes": ["A"], "extra": 1})"};
    for (const char* text : bad) {
        TestWorld w;
        w.WriteAsset("build.json", text);
        EXPECT_EQ(SceneManager::SceneCount(), 0) << text;
        EXPECT_TRUE(w.LogContains("Build list 'build.json' refused")) << text;
    }
}

TEST(GameBuildList, TheRealBuildListReads) {
    TestWorld tw;
    EXPECT_GT(SceneManager::SceneCount(), 1);
    EXPECT_EQ(tw.CountLogs(LogLevel::Error), 0) << tw.LogDump();
}

TEST(SceneNames, OnlyNamesInsideTheAssetsFolderAreAllowed) {
    for (const char* ok : {"Level1", "ui/Button", "Piece Blue", "menus/main-menu_2"})
        EXPECT_TRUE(SceneLoader::IsSafeName(ok)) << ok;
    for (const char* bad :
         {"", "..", "../x", "a/../../x", "/etc/passwd", "a//b", "a/", "./a", "a\\b", "C:x", "a\nb"})
        EXPECT_FALSE(SceneLoader::IsSafeName(bad)) << bad;
}
