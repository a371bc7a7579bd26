// Swaps: the gesture, refusals, the slide back, bombs left by lines of four and five, colour
// bombs, and the waits for the pieces' arrival at several frame rates and an uneven clock.

#include <functional>
#include <random>

#include "BoardFixture.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

class Swaps : public BoardFixture {
  public:
    void Press(int x, int y) { board->TileAt(x, y)->OnPointerDown({}); }
    void Enter(int x, int y) { board->TileAt(x, y)->OnPointerEnter({}); }
    void Release(int x, int y) { board->TileAt(x, y)->OnPointerUp({}); }
    void SwapCells(int x1, int y1, int x2, int y2) {
        Press(x1, y1);
        Enter(x2, y2);
        Release(x1, y1);
    }
    /// Steps until `done` holds, at most `limit` frames; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int limit = 600, float dt = kFrame) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Step(dt);
        }
        return done();
    }
    /// The bomb that the current swap leaves, once the cascade has entered it in the grid.
    Bomb* BombEnteredAt(int x, int y) {
        Bomb* found = nullptr;
        StepUntil([&] {
            GamePiece* p = board->PieceAt(x, y);
            found = p ? p->Object().GetComponent<Bomb>() : nullptr;
            return found != nullptr;
        });
        return found;
    }
};

// A 6 x 6 board of fillers with a few pieces placed: rows top first.
const Strings kFiller = {"_ _ _ _ _ _", "_ _ _ _ _ _", "_ _ _ _ _ _",
                         "_ _ _ _ _ _", "_ _ _ _ _ _", "_ _ _ _ _ _"};

Strings With(std::initializer_list<std::pair<std::pair<int, int>, const char*>> cells) {
    auto tokens = BoardFixture::Tokens(kFiller);
    for (auto& [xy, token] : cells)
        tokens[static_cast<size_t>(5 - xy.second)][static_cast<size_t>(xy.first)] = token;
    Strings rows;
    for (auto& row : tokens) {
        std::string line;
        for (auto& t : row) line += (line.empty() ? "" : " ") + t;
        rows.push_back(line);
    }
    return rows;
}

TEST_F(Swaps, GestureTable) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> entered;  // tiles entered after the press on (1, 1)
        int targetX, targetY;                      // -1: no target
    };
    const Case cases[] = {
        {"neighbour", {{2, 1}}, 2, 1},
        {"then a non-neighbour keeps it", {{2, 1}, {3, 3}}, 2, 1},
        {"the last neighbour wins", {{2, 1}, {1, 2}}, 1, 2},
        {"a diagonal is never the target", {{2, 2}}, -1, -1},
        {"no tile entered", {}, -1, -1},
    };
    Build(kFiller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(1, 1);
        for (auto [x, y] : c.entered) Enter(x, y);
        Press(4, 4);  // a press while one is held changes nothing
        EXPECT_EQ(board->ClickedTile(), board->TileAt(1, 1));
        EXPECT_EQ(board->TargetTile(), c.targetX < 0 ? nullptr : board->TileAt(c.targetX, c.targetY));
        board->ReleaseTile();
        EXPECT_EQ(board->ClickedTile(), nullptr);
        EXPECT_EQ(board->TargetTile(), nullptr);
        EXPECT_EQ(board->isSwiping, c.targetX >= 0);
        Settle();
    }
    EXPECT_FALSE(board->IsNextTo(board->TileAt(0, 0), board->TileAt(2, 0)));
    EXPECT_TRUE(board->IsNextTo(board->TileAt(0, 1), board->TileAt(0, 0)));
}

TEST_F(Swaps, ASwapWithoutLineSlidesBackWithinTwiceTheSwapTime) {
    Build(kFiller);
    GamePiece* a = board->PieceAt(0, 0);
    GamePiece* b = board->PieceAt(1, 0);
    SwapCells(0, 0, 1, 0);
    bool refilled = false;
    int frames = 0;
    while (board->isSwiping && frames < 200) {
        world.Step(kFrame);
        refilled |= board->isRefilling;
        ++frames;
    }
    EXPECT_EQ(frames, 36);  // 0.3 s over and 0.3 s back: the pieces arrive just before the wait ends
    EXPECT_FALSE(refilled);
    EXPECT_EQ(board->PieceAt(0, 0), a);
    EXPECT_EQ(board->PieceAt(1, 0), b);
    EXPECT_EQ(a->Object().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(board->ScoreMultiplier(), 0);
    ExpectConsistentGrid();
}

TEST_F(Swaps, SwapsWithAnEmptyCellOrWhileRefusedDoNothing) {
    Build(With({{{0, 0}, "."}, {{2, 0}, "#"}}));
    SwapCells(0, 0, 1, 0);
    EXPECT_FALSE(board->isSwiping);
    SwapCells(1, 0, 2, 0);
    EXPECT_FALSE(board->isSwiping);
    // During a cascade input is off: a swap released then is dropped.
    board->ClearAndRefillBoard(5, 5);
    EXPECT_FALSE(board->PlayerInputEnabled());
    GamePiece* before = board->PieceAt(3, 3);
    SwapCells(3, 3, 4, 3);
    EXPECT_FALSE(board->isSwiping);
    Settle();
    EXPECT_EQ(board->PieceAt(3, 3), before);
    // And later swaps work again.
    SwapCells(3, 3, 4, 3);
    EXPECT_TRUE(board->isSwiping);
}

struct BombCase {
    const char* what;
    Strings rows;
    int fromX, fromY, toX, toY;  // the swap
    int bombX, bombY;
    BombType type;
    MatchValue colour;
};

TEST_F(Swaps, LinesOfFourAndFiveLeaveBombs) {
    // clang-format off
    const BombCase cases[] = {
        {"horizontal swap completing a vertical four: row bomb", With({{{1, 3}, "R"}, {{1, 2}, "R"}, {{1, 1}, "R"}, {{0, 0}, "R"}, {{1, 0}, "G"}}), 0, 0, 1, 0, 1, 0, BombType::Row, MatchValue::Red},
        {"vertical swap completing a horizontal four: column bomb", With({{{0, 0}, "R"}, {{1, 0}, "R"}, {{3, 0}, "R"}, {{2, 0}, "G"}, {{2, 1}, "R"}}), 2, 1, 2, 0, 2, 0, BombType::Column, MatchValue::Red},
        {"straight five: colour bomb", With({{{0, 0}, "R"}, {{1, 0}, "R"}, {{3, 0}, "R"}, {{4, 0}, "R"}, {{2, 0}, "G"}, {{2, 1}, "R"}}), 2, 1, 2, 0, 2, 0, BombType::Color, MatchValue::Wild},
        {"L of five with its joint in the cell: adjacent bomb", With({{{0, 0}, "R"}, {{1, 0}, "R"}, {{2, 1}, "R"}, {{2, 2}, "R"}, {{2, 0}, "G"}, {{3, 0}, "R"}}), 3, 0, 2, 0, 2, 0, BombType::Adjacent, MatchValue::Red},
    };
    // clang-format on
    for (const BombCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild(c.rows);
        SwapCells(c.fromX, c.fromY, c.toX, c.toY);
        Bomb* bomb = BombEnteredAt(c.bombX, c.bombY);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->bombType, c.type);
        EXPECT_EQ(bomb->matchValue, c.colour);
        EXPECT_EQ(bomb->GetBoard(), board);
        Settle();
        ExpectConsistentGrid();
    }
}

TEST_F(Swaps, EachCellCompletingItsOwnFourLeavesItsOwnBomb) {
    Build(With({{{1, 0}, "R"},
                {{2, 0}, "G"},
                {{3, 0}, "R"},
                {{4, 0}, "R"},
                {{1, 1}, "G"},
                {{2, 1}, "R"},
                {{3, 1}, "G"},
                {{4, 1}, "G"}}));
    SwapCells(2, 1, 2, 0);
    ASSERT_TRUE(StepUntil([&] { return board->ClickedTileBomb() && board->TargetTileBomb(); }));
    Bomb* clickedBomb = board->ClickedTileBomb()->GetComponent<Bomb>();
    Bomb* targetBomb = board->TargetTileBomb()->GetComponent<Bomb>();
    EXPECT_EQ(clickedBomb->bombType, BombType::Column);  // the swap was vertical
    EXPECT_EQ(clickedBomb->matchValue, MatchValue::Green);
    EXPECT_EQ(targetBomb->matchValue, MatchValue::Red);
    EXPECT_EQ(BombEnteredAt(2, 1), clickedBomb);
    EXPECT_EQ(board->PieceAt(2, 0), targetBomb);
}

TEST_F(Swaps, AColourBombTakesEveryPieceOfItsPartnersColour) {
    Build(With({{{0, 0}, "@"}, {{1, 0}, "R"}, {{3, 3}, "R"}, {{5, 5}, "R-"}, {{4, 1}, "G"}}));
    std::vector<Ref<GamePiece>> reds{
        Ref<GamePiece>(board->PieceAt(1, 0)), Ref<GamePiece>(board->PieceAt(3, 3)),
        Ref<GamePiece>(board->PieceAt(5, 5)), Ref<GamePiece>(board->PieceAt(0, 0))};
    std::vector<Ref<GamePiece>> topRow;
    for (int x = 0; x < 5; ++x) topRow.emplace_back(board->PieceAt(x, 5));
    Ref<GamePiece> green(board->PieceAt(4, 1));
    SwapCells(0, 0, 1, 0);
    Settle();
    for (auto& r : reds) EXPECT_FALSE(r);    // the bomb, its partner, every red and the red row bomb
    for (auto& r : topRow) EXPECT_FALSE(r);  // the row bomb's blast
    EXPECT_TRUE(green);
    ExpectConsistentGrid();
}

TEST_F(Swaps, AColourBombWithACollectibleTakesEveryCollectible) {
    Build(With({{{0, 3}, "@"}, {{1, 3}, "*"}, {{4, 4}, "*"}, {{5, 2}, "*"}}));
    board->collectibleCount = 3;
    SwapCells(0, 3, 1, 3);
    Settle();
    EXPECT_TRUE(board->FindAllCollectibles().empty());
    EXPECT_EQ(board->collectibleCount, 0);
}

TEST_F(Swaps, TwoColourBombsClearTheWholeBoard) {
    Build(With({{{2, 2}, "@"}, {{2, 3}, "@"}, {{4, 4}, "*"}}));
    board->collectibleCount = 1;
    std::vector<Ref<GamePiece>> all;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) all.emplace_back(board->PieceAt(x, y));
    SwapCells(2, 2, 2, 3);
    Settle();
    for (auto& r : all) EXPECT_FALSE(r);
    EXPECT_EQ(board->collectibleCount, 0);
}

// The swap's match test must see both arrived pieces whatever the frame times: an accepted swap
// is accepted at every rate, and the slide back ends with both pieces home before isSwiping
// clears.
TEST_F(Swaps, SwapsHoldAtEveryFrameRateAndOnAnUnevenClock) {
    struct Clock {
        const char* what;
        std::function<float(int)> frame;
    };
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> jitter(0.004f, 0.08f);
    const Clock clocks[] = {
        {"30 fps", [](int) { return 1 / 30.0f; }},
        {"60 fps", [](int) { return 1 / 60.0f; }},
        {"144 fps", [](int) { return 1 / 144.0f; }},
        {"short frame at the release, then long ones", [](int i) { return i == 0 ? 0.001f : 0.05f; }},
        {"jittery", [&](int) { return jitter(rng); }},
    };
    for (const Clock& clock : clocks) {
        SCOPED_TRACE(clock.what);
        for (bool accepted : {true, false}) {
            Board* fresh = world.CreateObject("Board")->AddComponent<Board>();
            fresh->gamePiecePrefabs = board->gamePiecePrefabs;
            Destroy(&board->Object());
            board = fresh;
            Build(accepted ? With({{{0, 0}, "R"}, {{1, 0}, "G"}, {{2, 0}, "R"}, {{3, 0}, "R"}, {{1, 1}, "R"}})
                           : With({{{1, 1}, "G"}, {{1, 0}, "R"}}));
            world.Step(0.001f);  // the frame of the release is a short one
            Ref<GamePiece> a(board->PieceAt(1, 1)), b(board->PieceAt(1, 0));
            SwapCells(1, 1, 1, 0);
            bool cascaded = false;
            for (int i = 1; board->isSwiping && i < 2000; ++i) {
                world.Step(clock.frame(i));
                cascaded |= board->isRefilling;
                if (!board->isSwiping && !accepted) {
                    EXPECT_EQ(board->PieceAt(1, 1), a.Get());
                    EXPECT_EQ(board->PieceAt(1, 0), b.Get());
                    EXPECT_FALSE(a->IsMoving());
                    EXPECT_FALSE(b->IsMoving());
                }
            }
            EXPECT_EQ(cascaded, accepted);
            EXPECT_EQ(!a, accepted);  // the red line was cleared
            Settle(6000, 1 / 60.0f);
            ExpectConsistentGrid();
            for (int x = 0; x < 6; ++x)
                for (int y = 0; y < 6; ++y) EXPECT_NE(board->PieceAt(x, y), nullptr);
        }
    }
}

// Input returns about 0.2 s after a refill starts while the new pieces still drop for 0.5 s; a
// swap of a dropping piece first lets it arrive, then makes its line.
TEST_F(Swaps, ASwapIssuedTheFrameInputReturnsWaitsForTheDroppingPieces) {
    Build(With({{{1, 5}, "G"}, {{2, 5}, "R"}, {{3, 5}, "R"}}));
    const auto sixColours = board->gamePiecePrefabs;
    board->gamePiecePrefabs = {Ref<SceneObject>(pieceTemplates[MatchValue::Red])};
    board->ClearAndRefillBoard(0, 5);  // clears the top-left piece; a red one drops in
    ASSERT_TRUE(StepUntil([&] { return board->PlayerInputEnabled(); }));
    board->gamePiecePrefabs = sixColours;
    Ref<GamePiece> dropping(board->PieceAt(0, 5));
    ASSERT_TRUE(dropping);
    ASSERT_EQ(dropping->matchValue, MatchValue::Red);
    ASSERT_TRUE(dropping->IsMoving());
    SwapCells(0, 5, 1, 5);
    ASSERT_TRUE(board->isSwiping);
    bool cascaded = false;
    while (board->isSwiping) {
        world.Step(kFrame);
        cascaded |= board->isRefilling;
    }
    EXPECT_TRUE(cascaded);
    EXPECT_FALSE(dropping);  // its line was cleared
    ExpectConsistentGrid();
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_NE(board->PieceAt(x, y), nullptr) << x << "," << y;
}

TEST_F(Swaps, TheColourBombBoosterReplacesAPieceAtOnce) {
    Build(kFiller);
    Ref<GamePiece> old(board->PieceAt(2, 2));
    board->MakeColorBombBooster(2, 2);
    GamePiece* now = board->PieceAt(2, 2);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(board->IsColorBomb(now));
    EXPECT_TRUE(board->PlayerInputEnabled());
    EXPECT_FALSE(board->isRefilling);
    world.Step(kFrame);
    EXPECT_FALSE(old);
    board->MakeColorBombBooster(9, 9);  // outside: nothing
    board->ClearPieceAt(3, 3);
    board->MakeColorBombBooster(3, 3);  // empty cell: nothing
    EXPECT_EQ(board->PieceAt(3, 3), nullptr);
}

}  // namespace
