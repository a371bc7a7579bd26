#pragma once
// The game as a player meets it, for play-through tests: the real build list and scenes from
// build index 0, and a player who acts only through input (pointer presses at the screen points
// of named user-interface elements, drags, typed text, keys). Reading state to decide what to
// do next is allowed; changing it is not.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "board/Board.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Match3Types.h"
#include "menus/MenuManager.h"
#include "tools/BoardWatch.h"
#include "tools/Bot.h"

namespace flow {

inline engine::test::WorldOptions Options(const std::string& dataFolder = {}) {
    engine::test::WorldOptions options;
    options.seed = 7;
    options.dataFolder = dataFolder;
    options.registerTypes = RegisterMatch3Types;
    return options;
}

class Player {
  public:
    explicit Player(const std::string& dataFolder = {}) : test(Options(dataFolder)), world(test.GetWorld()) {}

    engine::test::TestWorld test;
    engine::World& world;

    engine::EventSystem& Input() { return engine::EventSystem::Of(world); }
    std::string Scene() const { return engine::SceneManager::ActiveSceneName(); }

    /// The screen point at (fx, fy) of the named active element's rectangle (0.5, 0.5: centre).
    std::optional<engine::Vec2> PointOn(const std::string& name, float fx = 0.5f, float fy = 0.5f) {
        engine::SceneObject* o = world.FindObject(name);
        if (!o) return std::nullopt;
        if (engine::RectTransform* rect = o->Rect(); rect && rect->GetCanvas()) {
            engine::RectF r = rect->CanvasRect();
            return rect->GetCanvas()->CanvasToScreenPoint({r.x + r.width * fx, r.y + r.height * fy});
        }
        return engine::EventSystem::ScreenCenterOf(*o);
    }

    /// Presses and releases at a screen point (one frame each).
    void TapAt(engine::Vec2 p) {
        Input().PointerDown(p);
        world.Step(test.FrameTime());
        Input().PointerUp(p);
        world.Step(test.FrameTime());
    }

    /// Taps the centre of the named active element; whatever is on top there takes the tap.
    void Tap(const std::string& name) {
        auto p = PointOn(name);
        ASSERT_TRUE(p) << "no active element " << name << " in " << Scene();
        TapAt(*p);
    }

    /// From build index 0, as the game starts: the splash, a tap, the main menu showing.
    void StartToMainMenu() {
        ASSERT_TRUE(test.LoadScene(0));
        Wait(0.5f);
        Tap("TapArea");
        ASSERT_TRUE(WaitForScene("MainMenu", 5));
        Wait(1);  // the splash has faded off and gone
        ASSERT_EQ(VisibleMenus(), std::vector<std::string>{"MainMenu"});
    }

    /// Presses at `from`, moves to `to` in a few frames and releases there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        Input().PointerDown(from);
        world.Step(test.FrameTime());
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / float(steps);
            Input().PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            world.Step(test.FrameTime());
        }
        Input().PointerUp(to);
        world.Step(test.FrameTime());
    }

    void Key(engine::Key key) {
        Input().KeyDown(key);
        world.Step(test.FrameTime());
        Input().KeyUp(key);
        world.Step(test.FrameTime());
    }

    void Type(const std::string& text) {
        Input().TextInput(text);
        world.Step(test.FrameTime());
    }

    void Wait(float seconds) { test.StepSeconds(seconds); }

    /// Steps until `done` holds, at most `seconds` of frames.
    bool WaitFor(const std::function<bool()>& done, float seconds = 10) {
        return test.StepUntil(done, int(seconds / test.FrameTime()) + 1);
    }

    /// Waits until this scene is the active one and its first frame has run.
    bool WaitForScene(const std::string& name, float seconds = 10) {
        bool ok = WaitFor([&] { return Scene() == name; }, seconds);
        world.Step(test.FrameTime());
        return ok;
    }

    /// The menus that are showing, by object name, each once (a menu may be stacked twice).
    std::vector<std::string> VisibleMenus() const {
        std::vector<std::string> names;
        if (auto* manager = LevelManagement::MenuManager::Instance())
            for (auto* menu : manager->MenuStack())
                if (menu->Object().ActiveInHierarchy() &&
                    std::find(names.begin(), names.end(), menu->Object().Name()) == names.end())
                    names.push_back(menu->Object().Name());
        return names;
    }

    /// The menu stack, bottom first, by object name.
    std::vector<std::string> MenuStack() const {
        std::vector<std::string> names;
        if (auto* manager = LevelManagement::MenuManager::Instance())
            for (auto* menu : manager->MenuStack()) names.push_back(menu->Object().Name());
        return names;
    }

    /// Taps the level's Start and waits until its board is filled and takes a swap.
    void StartLevel() {
        Wait(1);  // the start window has slid on
        Tap("StartButton");
        Board* board = world.FindObjectOfType<Board>();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(WaitFor([&] { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); }, 10));
    }

    /// Lets the bot finish the level through pointer input; true once a result window is on
    /// screen.
    bool PlayLevelToItsEnd(float seconds = 600) {
        Bot bot(world);
        return WaitFor(
            [&] {
                bot.Update();
                return bot.Done();
            },
            seconds);
    }

    /// Plays the level with the bot until a game is won (a lost game is played again from its
    /// loss window, as a player would); false when `tries` games are all lost.
    bool WinLevel(int tries = 5) {
        for (int i = 0; i < tries; ++i) {
            if (!PlayLevelToItsEnd()) return false;
            auto* manager = world.FindObjectOfType<GameManager>();
            if (manager->IsWinner()) return true;
            engine::Ref<GameManager> lost(manager);
            Tap("StartButton");  // the loss window's button loads the level again
            if (!WaitFor([&] { return !lost && world.FindObjectOfType<GameManager>(); }, 5)) return false;
        }
        return false;
    }

    /// Closes the interstitial advert (shown after a win) with its close button, when it shows.
    void CloseAdvert() {
        if (WaitFor([&] { return world.FindObject("HouseInterstitialClose") != nullptr; }, 3))
            Tap("HouseInterstitialClose");
    }

    /// The save file's text ("" when there is none).
    std::string SaveFile() {
        std::string path = engine::Files::DataFolder(world) + "/saveData1.sav";
        return engine::Files::Exists(path) ? engine::Files::ReadText(path) : "";
    }

    /// Warnings and errors logged so far, one per line.
    std::string Problems() const {
        std::string out;
        for (const auto& line : world.Logs().Lines())
            if (line.level != engine::LogLevel::Info) out += line.text + "\n";
        return out;
    }
};

}  // namespace flow
