// Shipped levels played through pointer input only, to their result window: one level of each
// kind by the seeded bot, a timed level left alone until its time runs out, and the unlock a win
// stores for the next level (its grid button, and the win window's way on to it).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "persistence/BotaoLevel.h"
#include "persistence/ONDEESTOU.h"
#include "presentation/MessageWindow.h"
#include "presentation/MessageWindow1.h"
#include "presentation/UIManager.h"
#include "tools/BotGame.h"
#include "tools/ToolWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60;

std::unique_ptr<engine::World> NewWorld(uint32_t seed) {
    ToolWorldOptions options;
    options.seed = seed;
    return MakeToolWorld(options);
}

/// A window is on screen once it has slid to the middle.
bool OnScreen(const engine::Component* window) {
    const engine::RectTransform* rect = window ? window->Object().Rect() : nullptr;
    return rect && window->Object().ActiveInHierarchy() && std::abs(rect->anchoredPosition.x) < 1 &&
           std::abs(rect->anchoredPosition.y) < 1;
}

void Click(engine::World& world, const std::string& name) {
    engine::SceneObject* object = world.FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    const auto centre = engine::EventSystem::ScreenCenterOf(*object);
    ASSERT_TRUE(centre) << name;
    auto& events = engine::EventSystem::Of(world);
    events.PointerDown(*centre);
    world.Step(kFrame);
    events.PointerUp(*centre);
    world.Step(kFrame);
}

std::string Text(const engine::Ref<engine::Text>& text) {
    return text ? text->text : "<none>";
}

/// After the level's end: the window that matches the result is on screen, with the loss
/// caption for what ran out; its button reloads the level.
void ExpectResultWindowAndReload(engine::World& world, bool won, LevelCounter counter) {
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(OnScreen(ui->messageWindow2.Get()), won);
    EXPECT_EQ(OnScreen(ui->messageWindow.Get()), !won);
    if (!won) {
        EXPECT_EQ(Text(ui->messageWindow->messageText), "Level\nfailed");
        EXPECT_EQ(Text(ui->messageWindow->goalText),
                  counter == LevelCounter::Timer ? "Out of time!" : "Out of moves!");
    }
    GameManager* before = world.FindObjectOfType<GameManager>();
    Click(world, won ? "OkButton" : "StartButton");
    world.StepFrames(180, kFrame);
    GameManager* after = world.FindObjectOfType<GameManager>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the level was not loaded again";
    EXPECT_FALSE(after->IsGameOver());
    EXPECT_TRUE(OnScreen(UIManager::Instance()->messageWindow.Get()));
}

std::map<std::string, engine::Button*> GridButtons(engine::World& world) {
    std::map<std::string, engine::Button*> buttons;
    for (BotaoLevel* b : world.FindObjectsOfType<BotaoLevel>())
        buttons[b->levelTxtBTN->text] = b->Object().GetComponent<engine::Button>();
    return buttons;
}

}  // namespace

TEST(LevelPlay, EachKindOfLevelPlayedByTheBotEndsInItsResultWindow) {
    struct Case {
        const char* scene;
        LevelCounter counter;
    };
    // Scored on moves, scored on time, collection on moves, collection on time.
    for (const Case& level : {Case{"Level1", LevelCounter::Moves}, Case{"Level2", LevelCounter::Timer},
                              Case{"Level3", LevelCounter::Moves}, Case{"Level5", LevelCounter::Timer}}) {
        SCOPED_TRACE(level.scene);
        auto world = NewWorld(1);
        const BotGameResult result = BotGame::Play(*world, level.scene, 1);
        ASSERT_TRUE(result.finished) << result.problem;
        EXPECT_EQ(result.counter, level.counter == LevelCounter::Timer ? "Timer" : "Moves");
        GameManager* game = world->FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->IsGameOver());
        EXPECT_EQ(game->IsWinner(), result.won);
        for (const auto& line : world->Logs().Lines())
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
        ExpectResultWindowAndReload(*world, result.won, level.counter);
    }
}

TEST(LevelPlay, ATimedLevelLeftAloneRunsOutOfTime) {
    auto world = NewWorld(5);
    engine::SceneManager::LoadScene("Level2");
    world->StepFrames(60, kFrame);
    Click(*world, "StartButton");
    world->StepFrames(60 * 70, kFrame);
    GameManager* game = world->FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_FALSE(game->IsWinner());
    EXPECT_EQ(game->LevelGoal()->timeLeft, 0);
    ExpectResultWindowAndReload(*world, false, LevelCounter::Timer);
}

TEST(LevelPlay, WinningALevelUnlocksTheNextOnTheGrid) {
    // The key is "Level" + (build index - 1): LevelK sits at build index K + 2.
    for (int k : {1, 3}) {
        const std::string scene = "Level" + std::to_string(k);
        SCOPED_TRACE(scene);
        bool won = false;
        for (uint32_t seed = 1; seed <= 5 && !won; ++seed) {
            auto world = NewWorld(seed);
            // The scene tracker comes from the main menu scene and survives loads.
            world->CreateObject("ONDEESTOU")->AddComponent<ONDEESTOU>();
            const BotGameResult result = BotGame::Play(*world, scene, seed);
            ASSERT_TRUE(result.finished) << result.problem;
            const std::string next = "Level" + std::to_string(k + 1);
            if (!result.won) {
                EXPECT_FALSE(engine::Prefs::HasKey(next));
                continue;
            }
            won = true;
            EXPECT_EQ(engine::Prefs::GetInt(next), 1);
            // Besides the first-time tips the level showed (Start stores the one up).
            size_t tipsSeen = 0;
            for (const auto& [key, value] : engine::Prefs::All()) tipsSeen += key.starts_with("Tip");
            EXPECT_EQ(engine::Prefs::All().size() - tipsSeen, 4u)
                << "the unlock, the high score and the level's record only";
            EXPECT_TRUE(engine::Prefs::HasKey("Best" + std::to_string(k)));
            EXPECT_TRUE(engine::Prefs::HasKey("Stars" + std::to_string(k)));
            // The win window's way on opens the next level.
            Click(*world, "NextButton");
            world->StepFrames(3, kFrame);
            EXPECT_EQ(engine::SceneManager::ActiveSceneName(), next);
            engine::SceneManager::LoadScene("Menu");
            world->StepFrames(3, kFrame);
            auto buttons = GridButtons(*world);
            ASSERT_EQ(buttons.size(), 12u);
            EXPECT_TRUE(buttons[std::to_string(k + 1)]->interactable);
            EXPECT_FALSE(buttons[std::to_string(k + 2)]->interactable);
        }
        EXPECT_TRUE(won) << "the bot won none of five games";
    }
}
