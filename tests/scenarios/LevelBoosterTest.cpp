// The three boosters of a shipped level used as a player uses them: a tap on the icon arms it,
// then the icon is dragged onto a tile and let go there.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "board/Board.h"
#include "board/Bomb.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Booster.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/ScoreManager.h"
#include "tools/BoardWatch.h"
#include "tools/ToolWorld.h"

namespace {

// Plays shipped levels through pointer input, one sixtieth of a second per frame, and checks what
// the boosters do to the board, the goal and their own charges. Start builds a world, opens the
// level and fills the shared world, board and game fields, so it has to run before the other
// helpers. UseBooster builds on Tap to arm an icon and then drags it to a tile, while Settled
// tells the tests when the board can be read or acted on again.
constexpr float kFrame = 1.0f / 60;

// The board and game pointers belong to the current world, and each Start replaces that world. A
// pointer a test took from the world before a second Start must be looked up again after it.
class LevelBoosters : public ::testing::Test {
  protected:
    /// Loads the level, starts it by a tap on Start and waits for its board to settle.
    void Start(const std::string& scene) {
        ToolWorldOptions options;
        options.seed = 3;
        world = MakeToolWorld(options);
        engine::SceneManager::LoadScene(scene);
        world->StepFrames(60, kFrame);
        Tap("StartButton");
        board = world->FindObjectOfType<Board>();
        ASSERT_NE(board, nullptr);
        // Waits at most 900 frames, 15 seconds of game time, and stops at the first settled frame.
        // The assertion after the loop tells a settled board from a wait that ran out.
        for (int i = 0; i < 900 && !Settled(); ++i) world->Step(kFrame);
        ASSERT_TRUE(Settled());
        game = world->FindObjectOfType<GameManager>();
    }
    // Idleness alone is not enough, since a board without pieces must not count as settled. It
    // dereferences board, so Start must have found one.
    bool Settled() const { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); }
    engine::EventSystem& Events() { return engine::EventSystem::Of(*world); }
    void Tap(const std::string& name) {
        const auto at = engine::EventSystem::ScreenCenterOf(*world->FindObject(name));
        ASSERT_TRUE(at) << name;
        // Press and release each get a frame of their own, so the world steps once with the
        // pointer down before it comes up.
        Events().PointerDown(*at);
        world->Step(kFrame);
        Events().PointerUp(*at);
        world->Step(kFrame);
    }
    /// Arms the booster with a tap, drags its icon onto the tile at (x, y) and lets go.
    void UseBooster(const std::string& name, int x, int y) {
        // The booster must not be armed yet, because a tap on an armed one disarms it and the drag
        // would then carry nothing.
        Tap(name);
        const engine::Vec2 from = *engine::EventSystem::ScreenCenterOf(*world->FindObject(name));
        // A tile's column and row serve directly as world coordinates, so tile (3, 3) is aimed at
        // through world point (3, 3, 0).
        const engine::Vec2 to =
            engine::Camera::Main()->WorldToScreenPoint({static_cast<float>(x), static_cast<float>(y), 0});
        Events().PointerDown(from);
        world->Step(kFrame);
        // The last step, t = 1, brings the pointer onto the tile itself, so the release happens
        // where the drag ended.
        for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
            Events().PointerMove(from + (to - from) * t);
            world->Step(kFrame);
        }
        Events().PointerUp(to);
        world->Step(kFrame);
    }

    std::unique_ptr<engine::World> world;
    Board* board = nullptr;
    GameManager* game = nullptr;
};

}  // namespace

TEST_F(LevelBoosters, RemoveClearsThePieceAndColourBombReplacesItWhereDropped) {
    Start("Level1");
    // The reference follows this one piece. The tile is refilled afterwards, so looking at the
    // tile alone would not show that the piece was destroyed.
    engine::Ref<GamePiece> target(board->PieceAt(3, 3));
    UseBooster("BoosterRemove", 3, 3);
    for (int i = 0; i < 900 && !Settled(); ++i) world->Step(kFrame);
    EXPECT_FALSE(target) << "the piece under the drop was not removed";
    EXPECT_NE(board->PieceAt(3, 3), nullptr);  // refilled
    EXPECT_GT(ScoreManager::Instance()->CurrentScore(), 0);

    UseBooster("BoosterBomb", 2, 4);
    world->Step(kFrame);
    // The cast gives null for an ordinary piece as well as for an empty tile, so the assertion
    // covers both.
    const auto* bomb = dynamic_cast<const Bomb*>(board->PieceAt(2, 4));
    ASSERT_NE(bomb, nullptr) << "no colour bomb where the booster was dropped";
    EXPECT_EQ(bomb->bombType, BombType::Color);
    EXPECT_EQ(game->LevelGoal()->movesLeft, 15) << "boosters use no move";
    EXPECT_FALSE(Booster::ActiveBooster.Get());
}

TEST_F(LevelBoosters, AddTimeRefillsTheClockOnATimedLevelAndIsLockedOnAMoveLevel) {
    Start("Level2");
    world->StepFrames(60 * 6, kFrame);
    const int before = game->LevelGoal()->timeLeft;
    // The clock must have dropped below 40 first, or a refill capped at 40 could not be seen.
    ASSERT_LT(before, 40);
    UseBooster("BoosterTime", 2, 2);
    // The gain is 15 with a ceiling of 40: from 34 the clock goes to 40, not 49, and from 20 it
    // goes to 35.
    EXPECT_EQ(game->LevelGoal()->timeLeft, std::min(before + 15, 40));

    Start("Level1");
    Booster* clock = world->FindObject("BoosterTime")->GetComponent<Booster>();
    EXPECT_TRUE(clock->isLocked);
    const engine::Vec2 home = clock->Object().Rect()->anchoredPosition;
    UseBooster("BoosterTime", 2, 2);
    EXPECT_EQ(clock->Object().Rect()->anchoredPosition, home) << "a locked booster is not dragged";
    EXPECT_EQ(game->LevelGoal()->movesLeft, 15);
}

TEST_F(LevelBoosters, ChargesCountDownOnTheBadgeAndComeBackWhenTheLevelIsPlayedAgain) {
    Start("Level1");
    auto* remover = world->FindObject("BoosterRemove")->GetComponent<Booster>();
    const int charges = remover->charges;
    ASSERT_GE(charges, 1);
    auto* count = world->FindObject("BoosterRemoveCharges")->GetComponent<engine::Text>();
    EXPECT_EQ(count->text, std::to_string(charges));
    // With two charges the loop expects 1 and then 0. Each pass waits for the board to settle,
    // since a drop during a refill is refused and would use no charge.
    for (int left = charges - 1; left >= 0; --left) {
        UseBooster("BoosterRemove", 3, 3);
        for (int i = 0; i < 900 && !Settled(); ++i) world->Step(kFrame);
        EXPECT_EQ(remover->charges, left);
        EXPECT_EQ(count->text, std::to_string(left));
    }
    engine::Ref<GamePiece> spared(board->PieceAt(3, 3));
    UseBooster("BoosterRemove", 3, 3);
    world->StepFrames(30, kFrame);
    EXPECT_FALSE(remover->isEnabled) << "a tap does not arm a booster with no charge left";
    EXPECT_TRUE(spared);

    Start("Level1");
    // The earlier pointer went away with the first level's world, so the booster is looked up
    // afresh.
    remover = world->FindObject("BoosterRemove")->GetComponent<Booster>();
    EXPECT_EQ(remover->charges, charges);
    EXPECT_EQ(world->FindObject("BoosterRemoveCharges")->GetComponent<engine::Text>()->text,
              std::to_string(charges));
}

TEST_F(LevelBoosters, EveryShippedLevelGivesItsUsableBoostersOneToThreeCharges) {
    for (int n = 1; n <= 12; ++n) {
        const std::string scene = "Level" + std::to_string(n);
        Start(scene);
        for (const char* name : {"BoosterRemove", "BoosterBomb", "BoosterTime"}) {
            auto* booster = world->FindObject(name)->GetComponent<Booster>();
            engine::SceneObject* badge = booster->chargesBadge.Get();
            // A locked booster has a negative charge count and no badge, so it skips the range and
            // badge checks below.
            if (booster->isLocked) {
                EXPECT_LT(booster->charges, 0) << scene << " " << name;
                EXPECT_EQ(badge, nullptr) << scene << " " << name;
                continue;
            }
            EXPECT_GE(booster->charges, 1) << scene << " " << name;
            EXPECT_LE(booster->charges, 3) << scene << " " << name;
            ASSERT_NE(badge, nullptr) << scene << " " << name;
            EXPECT_TRUE(badge->ActiveInHierarchy()) << scene << " " << name;
            ASSERT_NE(booster->chargesText.Get(), nullptr);
            EXPECT_EQ(booster->chargesText->text, std::to_string(booster->charges)) << scene << " " << name;
        }
    }
}

// A booster let go over a piece while a swap moves it would remove or replace a piece the swap
// still holds and break the board's grids: the drop is refused then (as during a refill) and uses
// no charge; once the board is idle the same drop acts.
TEST_F(LevelBoosters, ADropOnTheBoardWhileASwapRunsIsRefusedAndUsesNoCharge) {
    struct Case {
        const char* booster;
        int framesIntoSwap;
    };
    // UseBooster spends seven frames arming and dragging before it lets go, and the swap's own
    // release takes one. The drops therefore land 8, 16 and 22 frames after the swap is released
    // for the values 0, 8 and 14.
    const Case cases[] = {
        {"BoosterRemove", 0}, {"BoosterRemove", 8}, {"BoosterRemove", 14}, {"BoosterBomb", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.booster) + " " + std::to_string(c.framesIntoSwap) +
                     " frames into the swap");
        Start("Level1");
        auto* booster = world->FindObject(c.booster)->GetComponent<Booster>();
        const int charges = booster->charges;
        auto at = [](int x, int y) {
            return engine::Camera::Main()->WorldToScreenPoint(
                {static_cast<float>(x), static_cast<float>(y), 0});
        };
        Events().PointerDown(at(3, 3));
        world->Step(kFrame);
        Events().PointerMove(at(4, 3));
        world->Step(kFrame);
        Events().PointerUp(at(4, 3));
        world->Step(kFrame);
        world->StepFrames(c.framesIntoSwap, kFrame);
        // Without a swap under way here the drop would be an ordinary one, and the unchanged
        // charge count below would prove nothing.
        ASSERT_TRUE(board->isSwiping);
        UseBooster(c.booster, 3, 3);
        EXPECT_EQ(booster->charges, charges);
        for (int i = 0; i < 900 && !Settled(); ++i) world->Step(kFrame);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(BoardWatch::Faults(*board), std::vector<std::string>{});

        engine::Ref<GamePiece> target(board->PieceAt(3, 3));
        if (booster->isEnabled) Tap(c.booster);  // still armed after the refused drop: UseBooster arms it
        UseBooster(c.booster, 3, 3);
        world->StepFrames(2, kFrame);
        EXPECT_EQ(booster->charges, charges - 1) << "once idle the drop acts";
        for (int i = 0; i < 900 && !Settled(); ++i) world->Step(kFrame);
        EXPECT_EQ(BoardWatch::Faults(*board), std::vector<std::string>{});
    }
}
