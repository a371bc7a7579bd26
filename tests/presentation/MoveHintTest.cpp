// The move hint: which swap it finds on small text boards, when it shows and goes, and that it
// only draws its own glows (piece transforms and the game's random numbers stay untouched).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "presentation/MoveHint.h"

namespace {

using Move = MoveHint::Move;

// A text board on its own, for the cases of a table.
struct TextBoard : BoardFixture {
    void TestBody() override {}
};

class MoveHintTest : public BoardFixture {
  public:
    MoveHint* hint = nullptr;

    void MakeHint() {
        hint = world.CreateObject("MoveHint")->AddComponent<MoveHint>();
        hint->board = engine::Ref<Board>(board);
    }
    std::map<GamePiece*, engine::Vec3> Positions() const {
        std::map<GamePiece*, engine::Vec3> out;
        for (GamePiece* p : world.FindObjectsOfType<GamePiece>()) out[p] = p->Object().Position();
        return out;
    }
    float GlowAlpha() const {
        engine::SceneObject* glow = world.FindObject("HintGlow1");
        return glow ? glow->GetComponent<engine::SpriteRenderer>()->color.a : -1;
    }
};

}  // namespace

TEST_F(MoveHintTest, FindsTheFirstSwapThatLinesUpThree) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::optional<Move> move;
    };
    const Case cases[] = {
        {"a row completed from the right", {"Y Y B Y"}, Move{{{2, 0}, {3, 0}}}},
        {"a column completed from the side", {"B Y", "Y B", "Y B"}, Move{{{0, 2}, {1, 2}}}},
        {"a colour bomb moves with any neighbour", {"B Y @"}, Move{{{1, 0}, {2, 0}}}},
        {"no swap makes a line", {"Y B Y B", "Y B Y B"}, std::nullopt},
        {"pieces of no colour never match", {"N N Y N"}, std::nullopt},
        {"an obstacle cell is never swapped", {"Y Y # Y"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBoard f;
        f.Build(c.rows);
        EXPECT_EQ(MoveHint::FindMove(*f.board), c.move);
    }
}

TEST_F(MoveHintTest, PulsesAfterFiveIdleSecondsAndOnlyDrawsItsOwnGlows) {
    Build({"R G M R", "G M R G", "Y Y B Y"});
    MakeHint();
    const auto before = Positions();
    const uint64_t draws = world.GetRandom().Draws();

    Seconds(4.8f);
    EXPECT_FALSE(hint->Showing());
    Seconds(0.4f);
    ASSERT_TRUE(hint->Showing());
    EXPECT_EQ(*hint->Shown(), (Move{{{2, 0}, {3, 0}}}));
    EXPECT_EQ(world.FindObject("HintGlow2")->Position(), engine::Vec3(3, 0, 0));
    // The glow swells and fades: its alpha is not constant.
    const float a = GlowAlpha();
    Seconds(0.4f);
    EXPECT_NE(GlowAlpha(), a);

    Seconds(10);
    EXPECT_TRUE(hint->Showing());
    EXPECT_EQ(Positions(), before);
    EXPECT_EQ(world.GetRandom().Draws(), draws);
}

TEST_F(MoveHintTest, ATouchOnTheBoardHidesItAndASwapStartsTheWaitAgain) {
    Build({"R G M R", "G M R G", "Y Y B Y"});
    MakeHint();
    Seconds(5.5f);
    ASSERT_TRUE(hint->Showing());

    board->TileAt(0, 2)->OnPointerDown({});
    Frames(1);
    EXPECT_FALSE(hint->Showing());
    EXPECT_FALSE(hint->Object().Children().at(0)->ActiveSelf());
    board->TileAt(0, 2)->OnPointerUp({});

    // A press anywhere (a booster dragged over the board) hides it too, until idle again.
    Seconds(5.5f);
    ASSERT_TRUE(hint->Showing());
    auto& input = engine::EventSystem::Of(world);
    input.PointerDown({10, 10});
    Frames(1);
    EXPECT_FALSE(hint->Showing());
    input.PointerUp({10, 10});

    // The swap the hint showed: it clears, the board refills and the wait begins anew.
    board->TileAt(2, 0)->OnPointerDown({});
    board->TileAt(3, 0)->OnPointerEnter({});
    board->TileAt(2, 0)->OnPointerUp({});
    Settle();
    Seconds(4);
    EXPECT_FALSE(hint->Showing());
}

TEST_F(MoveHintTest, NothingShowsWithoutAMove) {
    Build({"Y B Y B", "Y B Y B"});
    MakeHint();
    Seconds(8);
    EXPECT_FALSE(hint->Showing());
}

TEST_F(MoveHintTest, AsksTheWindowToWakeWhenItIsDueToShow) {
    Build({"R G M R", "G M R G", "Y Y B Y"});
    MakeHint();
    Seconds(1);
    // Until it shows nothing changes on screen: a resting window may sleep for the rest of the delay.
    EXPECT_NEAR(world.SecondsToNextWakeUp(), hint->delay - 1, 0.05);
    engine::Time::SetTimeScale(0.5f);
    Seconds(0.1f);
    EXPECT_NEAR(world.SecondsToNextWakeUp(), 2 * (hint->delay - 1 - 0.05f), 0.1);
}

TEST_F(MoveHintTest, WhileItPulsesAWindowMayRestAndWakeOnlyToDrawTheNextStep) {
    Build({"R G M R", "G M R G", "Y Y B Y"});
    MakeHint();
    Seconds(5.5f);
    ASSERT_TRUE(hint->Showing());
    for (const char* name : {"HintGlow1", "HintGlow2"})
        EXPECT_TRUE(world.FindObject(name)->GetComponent<engine::SpriteRenderer>()->pacedByOwner) << name;
    EXPECT_NEAR(world.SecondsToNextWakeUp(), hint->drawInterval, 1e-4);
    hint->drawInterval = 0.1f;
    Seconds(0.1f);
    EXPECT_NEAR(world.SecondsToNextWakeUp(), 0.1, 1e-4);
    // Paused, the pulse stands still: nothing to wake for.
    engine::Time::SetTimeScale(0);
    Seconds(0.1f);
    EXPECT_TRUE(hint->Showing());
    EXPECT_TRUE(std::isinf(world.SecondsToNextWakeUp()));
    engine::Time::SetTimeScale(1);
}
