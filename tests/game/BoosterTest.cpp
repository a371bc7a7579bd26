// Boosters on a level scene: arming and the shared label, drags that do nothing, drops on a
// tile, outside the board and during a refill, and the add-time effect.

#include "game/Booster.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/LevelGoalScored.h"
#include "game/LevelGoalTimed.h"
#include "game/LevelScene.h"

using namespace engine;
using level::LevelScene;

namespace {

// Each letter stands once in every row and every column, so the starting board has no line of
// equal pieces that could clear by itself and disturb the scores and cells the tests check.
const std::vector<std::string> kRows = {
    "RGBYP", "BYPRG", "PRGBY", "GBYPR", "YPRGB",
};

// Fixture with a level, two boosters and the label they share. Call Make first in each test: until
// then the pointers below are null. Tests then arm a booster, drop it with DropAt and, where the
// board has to come to rest, call Settle before checking.
class Boosters : public LevelScene {
  protected:
    template <typename Kind = LevelGoalScored>
    void Make(int timeLeft = 60) {
        Build(kRows, [timeLeft](SceneObject& o) -> LevelGoal* {
            auto* g = o.AddComponent<Kind>();
            g->timeLeft = timeLeft;
            return g;
        });
        SceneObject* canvas = world.FindObject("Canvas");
        // The label has to exist before MakeBooster runs, since each booster takes its reference
        // to it there.
        label = world.CreateObject("Instructions", canvas)->AddComponent<Text>();
        remover = MakeBooster(canvas, "Remove", "drag over game piece to remove");
        bomber = MakeBooster(canvas, "Bomb", "drag to drop a colour bomb");
        // The listener decides what a booster does when it is used. Both are attached before
        // Begin, and a test can give a further booster another effect the same way.
        remover->boostEvent.AddListener([this] { remover->RemoveOneGamePiece(); });
        bomber->boostEvent.AddListener([this] { bomber->DropColorBomb(); });
        Begin();
        Settle();
    }
    Booster* MakeBooster(SceneObject* canvas, const std::string& name, const std::string& text) {
        SceneObject* icon = world.CreateObject(name, canvas);
        auto* booster = icon->AddComponent<Booster>();
        booster->instructionsText = Ref<Text>(label);
        booster->instructions = text;
        // AtHome compares against these same numbers, so change both together. The position is set
        // before the frame is stepped.
        icon->Rect()->anchoredPosition = {-300, -800};
        world.Step(level::kFrame);
        return booster;
    }
    /// Whether the icon stands at its home position (to within rounding of the screen round trip).
    static bool AtHome(Booster* b) {
        // An icon at x = -300.004 is 0.004 off and still counts as home; one that is 0.01 or more
        // off on either axis does not.
        const Vec2 p = b->Object().Rect()->anchoredPosition;
        return std::abs(p.x + 300) < 0.01f && std::abs(p.y + 800) < 0.01f;
    }
    static Color ImageColor(Booster* b) { return b->GetComponent<Image>()->color; }
    // Cell indices serve as world coordinates here, so ScreenOf(2, 2) points at the tile in column
    // 2, row 2.
    Vec2 ScreenOf(float x, float y) const { return Camera::Main()->WorldToScreenPoint({x, y, 0}); }
    /// Drags the booster to a screen point and lets go.
    void DropAt(Booster* booster, Vec2 screen) {
        // One event serves all three calls, so the drag begins, moves and ends at the same point.
        // Nothing is stepped or settled here; the caller does that when needed.
        PointerEvent e;
        e.screenPosition = screen;
        booster->OnBeginDrag(e);
        booster->OnDrag(e);
        booster->OnEndDrag(e);
    }
    Text* label = nullptr;
    Booster* remover = nullptr;
    Booster* bomber = nullptr;
};

}  // namespace

TEST_F(Boosters, ArmingOneDisarmsTheOtherAndTheSharedLabelFollows) {
    Make();
    EXPECT_EQ(ImageColor(remover), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(label->Object().ActiveSelf());
    // The bomber is armed first so that arming the remover has something to switch off.
    bomber->ToggleBooster();
    remover->ToggleBooster();
    EXPECT_TRUE(remover->isEnabled);
    EXPECT_FALSE(bomber->isEnabled);
    EXPECT_EQ(ImageColor(remover), Color(1, 1, 1, 1));
    EXPECT_EQ(ImageColor(bomber), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(label->Object().ActiveSelf());
    EXPECT_EQ(label->text, "drag over game piece to remove");
    EXPECT_EQ(Booster::ActiveBooster.Get().Get(), &remover->Object());
    remover->ToggleBooster();
    EXPECT_FALSE(label->Object().ActiveSelf());
    EXPECT_FALSE(Booster::ActiveBooster.Get());
}

TEST_F(Boosters, DisarmedUndraggableOrLockedBoostersDoNotMove) {
    Make();
    PointerEvent e;
    e.screenPosition = ScreenOf(2, 2);
    // Each variant breaks one condition and keeps the other two: 0 is disarmed, 1 is armed but not
    // draggable, 2 is armed and draggable but locked.
    for (int variant = 0; variant < 3; ++variant) {
        remover->EnableBooster(variant != 0);
        remover->isDraggable = variant != 1;
        remover->isLocked = variant == 2;
        remover->OnBeginDrag(e);
        remover->OnDrag(e);
        EXPECT_TRUE(AtHome(remover)) << variant;
        EXPECT_EQ(remover->TileTarget(), nullptr);
    }
}

TEST_F(Boosters, DroppingTheRemoverOnATileClearsAndScoresThatPieceAndDisarms) {
    Make();
    // The Ref turns empty when this piece is destroyed, which tells it apart from the new piece
    // that later fills the same cell.
    Ref<GamePiece> target(board->PieceAt(2, 2));
    remover->ToggleBooster();
    PointerEvent e;
    e.screenPosition = ScreenOf(2, 2);
    remover->OnBeginDrag(e);
    remover->OnDrag(e);
    EXPECT_FALSE(AtHome(remover));  // follows the pointer
    EXPECT_NEAR(remover->Object().Rect()->ScreenPosition().x, e.screenPosition.x, 0.5f);
    EXPECT_NEAR(remover->Object().Rect()->ScreenPosition().y, e.screenPosition.y, 0.5f);
    ASSERT_NE(remover->TileTarget(), nullptr);
    EXPECT_EQ(remover->TileTarget()->xIndex, 2);
    remover->OnEndDrag(e);
    EXPECT_TRUE(AtHome(remover));  // back home
    Settle();
    EXPECT_FALSE(target);
    // A lower bound, because pieces that fall in during the refill may match and add to the score.
    EXPECT_GE(score->CurrentScore(), 20);
    EXPECT_NE(board->PieceAt(2, 2), nullptr);  // refilled
    EXPECT_FALSE(remover->isEnabled);
    EXPECT_FALSE(label->Object().ActiveSelf());
    EXPECT_EQ(movesText->text, "30");  // a booster uses no move
}

TEST_F(Boosters, ADropOutsideTheBoardOrDuringARefillChangesNothing) {
    Make();
    remover->ToggleBooster();
    // These are screen coordinates, not a cell: the point lies away from the board.
    DropAt(remover, Vec2{5, 5});
    EXPECT_TRUE(remover->isEnabled);
    EXPECT_TRUE(AtHome(remover));
    EXPECT_EQ(score->CurrentScore(), 0);

    // No Settle follows, so the refill is still under way at the drop. The assertion below keeps
    // the test from passing on an idle board.
    board->ClearAndRefillBoard(0, 4);
    ASSERT_TRUE(board->isRefilling);
    Ref<GamePiece> target(board->PieceAt(3, 1));
    DropAt(remover, ScreenOf(3, 1));
    EXPECT_TRUE(remover->isEnabled);
    Settle();
    EXPECT_TRUE(target);
    EXPECT_TRUE(label->Object().ActiveSelf());
}

TEST_F(Boosters, TheColourBombDropReplacesThePieceAndSetsItOff) {
    Make();
    bomber->ToggleBooster();
    DropAt(bomber, ScreenOf(1, 3));
    // Read straight after the drop, with no Settle between, while the bomb still stands in the
    // cell.
    GamePiece* placed = board->PieceAt(1, 3);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(dynamic_cast<Bomb*>(placed), nullptr);
    EXPECT_FALSE(bomber->isEnabled);
}

TEST_F(Boosters, AddTimeAddsOnTimedLevelsOnlyCappedAtTheStart) {
    Make<LevelGoalTimed>(60);
    // Takes the first booster found under the canvas. Which one does not matter, as AddTime is
    // called directly and not through a listener.
    auto* clock = world.FindObject("Canvas")->GetComponentInChildren<Booster>();
    clock->boostTime = 15;
    // Set after Make, so the cap stays at the starting 60: 40 + 15 gives 55, then 55 + 15 would be
    // 70 and is held at 60.
    goal->timeLeft = 40;
    clock->AddTime();
    EXPECT_EQ(goal->timeLeft, 55);
    clock->AddTime();
    EXPECT_EQ(goal->timeLeft, 60);
}

TEST_F(Boosters, AddTimeOnAMovesLevelHasNoEffect) {
    Make();
    const int before = goal->timeLeft;
    remover->AddTime();
    EXPECT_EQ(goal->timeLeft, before);
}

TEST_F(Boosters, UnsetChargesAreUnlimitedAndShowNoBadge) {
    Make();
    SceneObject* badge = world.CreateObject("Badge", &remover->Object());
    remover->chargesBadge = Ref<SceneObject>(badge);
    // Called by hand because the badge is attached only after Make has set the boosters up.
    remover->OnStart();
    EXPECT_FALSE(badge->ActiveSelf());
    for (int use = 0; use < 3; ++use) {
        // Every use has to arm the booster again, since a drop that acts disarms it.
        remover->ToggleBooster();
        ASSERT_TRUE(remover->isEnabled) << use;
        DropAt(remover, ScreenOf(2, 2));
        Settle();
    }
    // -1 marks unlimited charges and is not counted down by the three uses.
    EXPECT_EQ(remover->charges, -1);
}

TEST_F(Boosters, EachActingDropUsesOneChargeAndAnEmptyBoosterCannotBeArmed) {
    Make();
    SceneObject* badge = world.CreateObject("Badge", &remover->Object());
    Text* count = world.CreateObject("Count", badge)->AddComponent<Text>();
    remover->chargesBadge = Ref<SceneObject>(badge);
    remover->chargesText = Ref<Text>(count);
    remover->charges = 2;
    remover->OnStart();
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(count->text, "2");

    // Drops that act on nothing keep the charge: outside the board, during a refill, on an
    // empty cell.
    remover->ToggleBooster();
    // One arming covers the drops that follow: a drop outside the board or during a refill leaves
    // the booster armed, and toggling again would switch it off.
    DropAt(remover, Vec2{5, 5});
    board->ClearAndRefillBoard(0, 4);
    DropAt(remover, ScreenOf(3, 1));
    Settle();
    EXPECT_EQ(remover->charges, 2);
    // Empties the cell without starting a refill, so the drop finds a tile with no piece on it.
    board->ClearPieceAt(1, 1);
    DropAt(remover, ScreenOf(1, 1));
    Settle();
    EXPECT_EQ(remover->charges, 2);
    EXPECT_EQ(count->text, "2");

    for (const char* left : {"1", "0"}) {
        // Toggling arms here because the drop on the empty cell disarmed the booster while keeping
        // its charge. The two uses take the count from 2 to 1 and then to 0.
        remover->ToggleBooster();
        ASSERT_TRUE(remover->isEnabled) << left;
        DropAt(remover, ScreenOf(2, 2));
        Settle();
        EXPECT_EQ(count->text, left);
    }
    EXPECT_TRUE(remover->IsUsedUp());
    EXPECT_TRUE(badge->ActiveSelf()) << "the badge shows the 0";
    EXPECT_EQ(ImageColor(remover), Color(0.35f, 0.35f, 0.35f, 0.5f)) << "greyed, unlike a disarmed booster";

    // Used up: neither its button nor arming in code makes it the active booster; another
    // booster's armed state and label are left alone.
    bomber->ToggleBooster();
    remover->ToggleBooster();
    remover->EnableBooster(true);
    EXPECT_FALSE(remover->isEnabled);
    EXPECT_TRUE(bomber->isEnabled);
    EXPECT_EQ(Booster::ActiveBooster.Get().Get(), &bomber->Object());
    EXPECT_TRUE(label->Object().ActiveSelf());
    EXPECT_EQ(label->text, "drag to drop a colour bomb");
    // Chosen before the drop so that the check follows this very piece, not just a filled cell.
    Ref<GamePiece> spared(board->PieceAt(4, 4));
    DropAt(remover, ScreenOf(4, 4));
    Settle();
    EXPECT_TRUE(spared) << "an empty booster is not dragged";
    EXPECT_EQ(remover->charges, 0);
}

TEST_F(Boosters, AddTimeUsesAChargeOnlyWhenTimeWasAdded) {
    Make<LevelGoalTimed>(60);
    Booster* clock = MakeBooster(world.FindObject("Canvas"), "Clock", "drag to add time");
    clock->boostEvent.AddListener([clock] { clock->AddTime(); });
    clock->charges = 1;
    // The clock already stands at its cap of 60, so the first drop can add nothing and the charge
    // must remain.
    goal->timeLeft = 60;
    clock->ToggleBooster();
    DropAt(clock, ScreenOf(2, 2));  // the clock is full: nothing added
    EXPECT_EQ(clock->charges, 1);
    goal->timeLeft = 30;
    // Armed again because the drop that added nothing still disarmed the booster.
    clock->ToggleBooster();
    DropAt(clock, ScreenOf(2, 2));
    // 30 + 15: boostTime is not set in this test, so the result rests on its default.
    EXPECT_EQ(goal->timeLeft, 45);
    EXPECT_EQ(clock->charges, 0);
}
