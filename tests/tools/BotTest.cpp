// The bot: it starts the level by pressing Start with the pointer, plays swaps as soon as the
// board takes input, and acts only through input: it never draws a random number and never
// changes the game between frames.

#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "board/Board.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/GameManager.h"
#include "tools/BoardWatch.h"
#include "tools/Bot.h"
#include "tools/StateDump.h"

using tools_test::BoardOptions;
using tools_test::BoardScene;

namespace {

/// Stands in for the game manager: its BeginGame sets the board up.
class Starter : public engine::Component {
  public:
    // Looks the board up at the moment of the press, so the starter needs no reference in the
    // scene; with no board in the world the press does nothing.
    void BeginGame() {
        if (auto* board = GetWorld().FindObjectOfType<Board>()) board->SetupBoard();
    }
    // The string registered here is the one the Start button's onClick entry names as its
    // "method"; the two must stay equal, or the press no longer reaches BeginGame.
    void Reflect(engine::Reflector& r) override { r.Method("BeginGame", &Starter::BeginGame); }
};

/// A canvas with a Start button calling the starter's BeginGame, and a cover over it.
const char* kStartObjects[] = {
    R"({"id": 90, "name": "Starter", "components": [{"type": "ToolsTest.Starter"}]})",
    R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Start", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
            {"target": {"id": 90}, "method": "BeginGame"}]}}]},
        {"name": "Cover", "active": false, "components": [{"type": "Image"},
            {"type": "RectTransform", "fields": {"sizeDelta": [1080, 1920]}}]}]})",
};

// A world holding a seven by seven board scene plus the starter objects, loaded and stepped by one
// frame. The board has no pieces until Start is pressed, so every test on it begins with the bot
// in its starting phase.
struct BotWorld : tools_test::Runner {
    explicit BotWorld(uint32_t seed) : Runner(seed) {
        // Has to come before the scene is loaded, because the scene's Starter object names its
        // component by this string.
        world.Types().Add<Starter>("ToolsTest.Starter");
        BoardOptions options;
        options.fillYOffset = 10;
        options.chanceForCollectible = 0.1f;
        options.objects.assign(std::begin(kStartObjects), std::end(kStartObjects));
        const std::vector<std::string> rows(7, ". . . . . . .");
        Write("level.json", BoardScene(rows, options));
        // LoadSceneFile is given no world, so this one must be made current first.
        world.MakeCurrent();
        EXPECT_TRUE(engine::SceneManager::LoadSceneFile(folder / "level.json"));
        world.Step(1.0f / 60);
    }
};

}  // namespace

// Both checks bracket bot.Update() alone: the random draws and the board dump are taken just
// before it and compared just after, so what the game itself does in Step does not count against
// the bot.
TEST(Bot, PlaysThroughInputOnlyWithoutDrawingRandomNumbersAndKeepsTheBoardWhole) {
    BotWorld w(21);
    Bot bot(w.world);
    StateDump dump(w.world);
    int settled = 0;
    // The frame limit ends the loop for a bot that stops settling; the count of 15 below then
    // fails.
    for (int frame = 0; frame < 20000 && settled < 15; ++frame) {
        const uint64_t draws = w.world.GetRandom().Draws();
        const auto before = dump.BoardState();
        bot.Update();
        ASSERT_EQ(w.world.GetRandom().Draws(), draws) << "frame " << frame;
        ASSERT_EQ(dump.BoardState(), before) << "frame " << frame;
        w.world.Step(1.0f / 60);
        if (bot.JustSettled()) {
            ++settled;
            const Board* board = w.world.FindObjectOfType<Board>();
            const auto faults = BoardWatch::Faults(*board);
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(faults.empty()) << faults.front();
        }
    }
    EXPECT_EQ(bot.StartPresses(), 1);
    EXPECT_EQ(bot.GetPhase(), Bot::Phase::Playing);
    // Each swap that clears something leads to one settling, so the two counts must agree.
    // Gestures get only a lower bound.
    EXPECT_EQ(bot.ClearingSwaps(), 15);
    EXPECT_EQ(settled, 15);
    EXPECT_GE(bot.Gestures(), 15);
    // Besides the idle game manager that the board's lookup makes on a scene without one.
    for (const auto& line : w.world.Logs().Lines())
        if (line.text != "GAMEMANAGER No level goal on 'GameManager': the level stays idle") {
            EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
        }
}

// Runs in two halves: with the cover active the bot may not press for two seconds (120 frames),
// and once the cover is gone it must press within ten frames.
TEST(Bot, PressesStartOnlyWhenThePointerCanReachIt) {
    BotWorld w(3);
    w.world.FindObject("Canvas")->FindChild("Cover")->SetActive(true);
    Bot bot(w.world);
    for (int i = 0; i < 120; ++i) {
        bot.Update();
        w.world.Step(1.0f / 60);
    }
    EXPECT_EQ(bot.StartPresses(), 0);
    // An empty board confirms from the game's side that BeginGame did not run.
    EXPECT_FALSE(BoardWatch::HasPieces(*w.world.FindObjectOfType<Board>()));

    for (engine::SceneObject* o : w.world.Objects())
        if (o && o->Name() == "Cover") o->SetActive(false);
    for (int i = 0; i < 10 && bot.GetPhase() == Bot::Phase::Starting; ++i) {
        bot.Update();
        w.world.Step(1.0f / 60);
    }
    EXPECT_EQ(bot.StartPresses(), 1);
    EXPECT_EQ(bot.GetPhase(), Bot::Phase::Playing);
}

// Compares the gesture count across three stretches: board free, board covered, board free again.
TEST(Bot, SwapsOnlyWhereThePointerReachesTheBoard) {
    BotWorld w(5);
    Bot bot(w.world);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            bot.Update();
            w.world.Step(1.0f / 60);
        }
    };
    frames(600);
    ASSERT_EQ(bot.GetPhase(), Bot::Phase::Playing);
    // Shows that the bot was swapping before the cover came, so the later standstill can be put
    // down to the cover.
    ASSERT_GT(bot.ClearingSwaps(), 2);
    engine::SceneObject* cover = nullptr;
    for (engine::SceneObject* o : w.world.Objects())
        if (o && o->Name() == "Cover") cover = o;
    cover->SetActive(true);  // a full-screen panel over the board
    // Gives a swap already under way time to finish before the gestures are counted.
    frames(120);
    const int gestures = bot.Gestures();
    frames(300);
    EXPECT_EQ(bot.Gestures(), gestures);
    EXPECT_GT(bot.CoveredFrames(), 200);
    cover->SetActive(false);
    frames(300);
    EXPECT_GT(bot.Gestures(), gestures);
    // The count is of the current covered stretch, not a total: above 200 under the cover, it is
    // back at zero once the board can be reached.
    EXPECT_EQ(bot.CoveredFrames(), 0);
}

TEST(Bot, StopsSwappingOnTheFrameTheGameManagerSaysTheLevelIsOver) {
    BotWorld w(9);
    Bot bot(w.world);
    auto frame = [&] {
        bot.Update();
        w.world.Step(1.0f / 60);
    };
    for (int i = 0; i < 20000 && bot.ClearingSwaps() < 3; ++i) frame();
    ASSERT_EQ(bot.GetPhase(), Bot::Phase::Playing);
    // A negative end time means that the level is not over yet.
    EXPECT_LT(bot.EndTime(), 0);
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Set between two frames, so the next bot.Update() is the first to see it.
    manager->SetIsGameOver(true);
    frame();
    EXPECT_NE(bot.GetPhase(), Bot::Phase::Playing);
    // The frame steps the clock after the bot's update, so the time the bot noted lies one frame,
    // 1/60 s, behind the clock now. The tolerance is far smaller than a frame, so noticing the end
    // one frame late would fail.
    EXPECT_NEAR(bot.EndTime(), w.world.GetClock().time - 1.0 / 60, 1e-3);
    const int gestures = bot.Gestures();
    for (int i = 0; i < 600 && !bot.Done(); ++i) frame();
    EXPECT_TRUE(bot.Done());
    EXPECT_EQ(bot.Gestures(), gestures);
}
