// A text-board scene played through the engine's pointer input alone (press on a tile, move onto
// others, release), with the reports a clear makes to the particle and sound managers, the
// colour-bomb list, and the debug highlights.

#include <optional>
#include <set>

#include "BoardFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "game/ScoreManager.h"
#include "presentation/ParticleManager.h"
#include "presentation/SoundManager.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;
using Cell = std::pair<int, int>;

class PointerPlay : public BoardFixture {
  public:
    PointerPlay() {
        // Tiles catch the pointer through their colliders, as the shipped templates do.
        for (SceneObject* t : {tileNormal, tileObstacle, tileBreakable}) t->AddComponent<BoxCollider2D>();
        // Refills of colour None never make a line, so every clear below is the board's own.
        board->gamePiecePrefabs = {Ref<SceneObject>(noneTemplate)};
    }

    /// Presses on the first cell, moves the pointer onto each further cell in turn and releases
    /// where it stands, one frame per event.
    void Gesture(const std::vector<Cell>& path) {
        EventSystem& events = EventSystem::Of(world);
        auto at = [](Cell c) { return Vec2(static_cast<float>(c.first), static_cast<float>(c.second)); };
        events.PointerDownAtWorld(at(path.front()));
        world.Step(kFrame);
        for (size_t i = 1; i < path.size(); ++i) {
            events.PointerMoveAtWorld(at(path[i]));
            world.Step(kFrame);
        }
        events.PointerUpAtWorld(at(path.back()));
        world.Step(kFrame);
    }

    Ref<GamePiece> RefAt(Cell c) { return Ref<GamePiece>(board->PieceAt(c.first, c.second)); }
    int Score() { return ScoreManager::Instance()->CurrentScore(); }
    int Count(const std::string& name) {
        int n = 0;
        for (SceneObject* o : world.Objects())
            if (o && o->Name() == name) ++n;
        return n;
    }
};

// Rows top first: a red line is made by swapping (1,1) down into (1,0); (3,0) and (4,0) make
// nothing when swapped.
const Strings kOneSwap = {"_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _", "_ R _ _ _", "R G R _ _"};

TEST_F(PointerPlay, GesturesMadeWithThePointer) {
    enum class Outcome { Nothing, SlidBack, Cleared };
    struct Case {
        const char* what;
        std::vector<Cell> path;
        Outcome outcome;
    };
    // clang-format off
    const Case cases[] = {
        {"press, move into the neighbour, release: the line clears", {{1, 1}, {1, 0}}, Outcome::Cleared},
        {"through the neighbour on to a far tile: the neighbour stays the target", {{1, 1}, {1, 0}, {3, 3}}, Outcome::Cleared},
        {"straight to a tile that is no neighbour", {{1, 1}, {3, 3}}, Outcome::Nothing},
        {"to a diagonal tile", {{1, 1}, {2, 0}}, Outcome::Nothing},
        {"press and release on one tile", {{1, 1}}, Outcome::Nothing},
        {"a swap that makes no line slides back", {{3, 0}, {4, 0}}, Outcome::SlidBack},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild(kOneSwap);
        const int scoreBefore = Score();
        const Cell from = c.path.front();
        const Cell to = c.path.size() > 1 ? c.path[1] : from;
        Ref<GamePiece> a = RefAt(from), b = RefAt(to);
        std::vector<Ref<GamePiece>> line{RefAt({0, 0}), RefAt({1, 1}), RefAt({2, 0})};
        Gesture(c.path);
        bool swiped = board->isSwiping, cascaded = false;
        for (int i = 0; i < 600 && (board->isSwiping || board->isRefilling); ++i) {
            world.Step(kFrame);
            swiped |= board->isSwiping;
            cascaded |= board->isRefilling;
        }
        EXPECT_EQ(board->ClickedTile(), nullptr);
        EXPECT_EQ(board->TargetTile(), nullptr);
        EXPECT_EQ(swiped, c.outcome != Outcome::Nothing);
        EXPECT_EQ(cascaded, c.outcome == Outcome::Cleared);
        if (c.outcome == Outcome::Cleared) {
            for (auto& piece : line) EXPECT_FALSE(piece);
            EXPECT_EQ(Score() - scoreBefore, 60);
        } else {
            EXPECT_EQ(board->PieceAt(from.first, from.second), a.Get());
            EXPECT_EQ(board->PieceAt(to.first, to.second), b.Get());
            EXPECT_EQ(a->Object().Position(),
                      Vec3(static_cast<float>(from.first), static_cast<float>(from.second), 0));
            EXPECT_EQ(Score(), scoreBefore);
        }
        ExpectConsistentGrid();
    }
}

// Tap to swap, on the one-swap board: (1,1) and (1,0) make the red line. Each case is a list of
// gestures (a path of cells, as Gesture takes it); a one-cell path is a tap.
TEST_F(PointerPlay, TapsSelectSwapMoveAndClearTheSelection) {
    using Path = std::vector<Cell>;
    struct Case {
        const char* what;
        bool tapToSwap;
        std::vector<Path> gestures;
        bool cleared;                  // the red line was cleared
        std::optional<Cell> selected;  // the selection left at the end
    };
    // clang-format off
    const Case cases[] = {
        {"a tap selects", true, {{{1, 1}}}, false, Cell{1, 1}},
        {"a tap on a neighbour swaps the two", true, {{{1, 1}}, {{1, 0}}}, true, std::nullopt},
        {"the neighbour tapped first, the piece second: the same swap", true, {{{1, 0}}, {{1, 1}}}, true, std::nullopt},
        {"a second tap on the same piece clears the selection", true, {{{1, 1}}, {{1, 1}}}, false, std::nullopt},
        {"a tap on a piece further away moves the selection", true, {{{1, 1}}, {{3, 3}}}, false, Cell{3, 3}},
        {"a diagonal tap moves the selection", true, {{{1, 1}}, {{2, 0}}}, false, Cell{2, 0}},
        {"moved, then a tap on the new one's neighbour swaps", true, {{{3, 3}}, {{1, 1}}, {{1, 0}}}, true, std::nullopt},
        {"a drag while selected swaps by the drag and clears the selection", true, {{{3, 3}}, {{1, 1}, {1, 0}}}, true, std::nullopt},
        {"press, wander onto another tile and back, release: no tap", true, {{{1, 1}, {3, 3}, {1, 1}}}, false, std::nullopt},
        {"press on an edge piece, drag off the board, release there: no tap", true, {{{4, 0}, {6, 0}}}, false, std::nullopt},
        {"a selection stays when a drag off the board is let go", true, {{{3, 3}}, {{4, 0}, {4, -2}}}, false, Cell{3, 3}},
        {"without tap to swap, two taps do nothing", false, {{{1, 1}}, {{1, 0}}}, false, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild(kOneSwap);
        board->tapToSwap = c.tapToSwap;
        std::vector<Ref<GamePiece>> line{RefAt({0, 0}), RefAt({1, 1}), RefAt({2, 0})};
        for (const Path& g : c.gestures) Gesture(g);
        Settle();
        bool cleared = true;
        for (auto& piece : line) cleared = cleared && !piece;
        EXPECT_EQ(cleared, c.cleared);
        Tile* selected = board->SelectedTile();
        ASSERT_EQ(selected != nullptr, c.selected.has_value());
        SceneObject* marker = board->SelectionMarker();
        if (c.selected) {
            EXPECT_EQ(Cell(selected->xIndex, selected->yIndex), *c.selected);
            // The marker is drawn over the selected cell.
            ASSERT_NE(marker, nullptr);
            EXPECT_TRUE(marker->ActiveInHierarchy());
            EXPECT_EQ(marker->Position(),
                      Vec3(static_cast<float>(c.selected->first), static_cast<float>(c.selected->second), 0));
        } else if (marker) {
            EXPECT_FALSE(marker->ActiveInHierarchy());
        }
        if (!c.tapToSwap) {
            EXPECT_EQ(marker, nullptr);
        }
        ExpectConsistentGrid();
    }
}

// Rows top first: the red line along the bottom clears columns 0 to 2; column 4 holds a second
// line, made by swapping (3,2) and (4,2), away from the columns the first cascade moves.
const Strings kTwoSwaps = {"_ _ _ _ T", "_ _ _ _ G", "_ _ _ R G", "_ R _ _ R", "R G R _ R"};

TEST_F(PointerPlay, AGestureDuringACascadeIsDroppedAndPlayResumesAfterIt) {
    Rebuild(kTwoSwaps);
    Ref<GamePiece> left = RefAt({3, 2}), right = RefAt({4, 2});
    Gesture({{1, 1}, {1, 0}});
    ASSERT_TRUE(board->isSwiping);
    for (int i = 0; i < 120 && !board->isRefilling; ++i) world.Step(kFrame);
    ASSERT_TRUE(board->isRefilling);

    Gesture({{3, 2}, {4, 2}});  // released while the cascade runs: dropped
    EXPECT_EQ(board->ClickedTile(), nullptr);
    EXPECT_EQ(board->TargetTile(), nullptr);
    Settle();
    EXPECT_EQ(Score(), 60);
    EXPECT_EQ(board->PieceAt(3, 2), left.Get());
    EXPECT_EQ(board->PieceAt(4, 2), right.Get());

    Gesture({{3, 2}, {4, 2}});  // the same gesture once the board is idle
    EXPECT_TRUE(board->isSwiping);
    Settle();
    EXPECT_EQ(Score(), 120);
    EXPECT_FALSE(left);
    ExpectConsistentGrid();
}

// Tap to swap while the board is busy: a tap on the selected piece's neighbour during a swap or a
// cascade cannot swap yet; the selection stays, so one more tap swaps once the board is idle.
TEST_F(PointerPlay, ATapOnANeighbourWhileTheBoardIsBusyKeepsTheSelection) {
    struct Case {
        const char* what;
        bool untilRefilling;  // wait for the cascade; otherwise tap during the swap's slide
    };
    const Case cases[] = {{"during the swap", false}, {"during the cascade", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild(kTwoSwaps);
        board->tapToSwap = true;
        const int scoreBefore = Score();
        Ref<GamePiece> left = RefAt({3, 2}), right = RefAt({4, 2});
        Gesture({{1, 1}});
        Gesture({{1, 0}});
        ASSERT_TRUE(board->isSwiping);
        for (int i = 0; c.untilRefilling && i < 120 && !board->isRefilling; ++i) world.Step(kFrame);
        ASSERT_EQ(board->isRefilling, c.untilRefilling);

        Gesture({{3, 2}});
        Gesture({{4, 2}});  // the board takes no swap now
        ASSERT_NE(board->SelectedTile(), nullptr);
        EXPECT_EQ(Cell(board->SelectedTile()->xIndex, board->SelectedTile()->yIndex), Cell(3, 2));
        EXPECT_TRUE(board->SelectionMarker()->ActiveInHierarchy());
        Settle();
        EXPECT_EQ(Score() - scoreBefore, 60);
        EXPECT_EQ(board->PieceAt(3, 2), left.Get());

        Gesture({{4, 2}});  // once idle, the one tap on the neighbour swaps
        Settle();
        EXPECT_EQ(Score() - scoreBefore, 120);
        EXPECT_FALSE(left);
        EXPECT_EQ(board->SelectedTile(), nullptr);
        ExpectConsistentGrid();
    }
}

// A colour bomb swapped through the pointer clears exactly the list that ProcessColorBombs builds
// for the pair (taking every piece, collectibles included), and the blasts of bombs among them.
TEST_F(PointerPlay, AColourBombSwappedByPointerClearsTheColourBombList) {
    struct Case {
        const char* what;
        Strings rows;
        Cell bomb, partner;
    };
    // clang-format off
    const Case cases[] = {
        {"with a red piece", {"R _ _ _ _", "_ _ _ R _", "_ _ _ _ _", "_ _ R _ _", "@ R _ _ G"}, {0, 0}, {1, 0}},
        {"with a collectible", {"_ _ * _ _", "_ _ _ _ _", "* _ _ _ _", "_ _ _ _ _", "_ @ * _ _"}, {1, 0}, {2, 0}},
        {"with another colour bomb", {"_ _ _ * _", "_ _ _ _ _", "_ _ _ _ _", "_ @ _ _ _", "_ @ _ _ _"}, {1, 1}, {1, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild(c.rows);
        board->collectibleCount = static_cast<int>(board->FindAllCollectibles().size());
        const PieceList taken =
            board->ProcessColorBombs(board->PieceAt(c.bomb.first, c.bomb.second),
                                     board->PieceAt(c.partner.first, c.partner.second), true);
        ASSERT_FALSE(taken.empty());
        std::set<GamePiece*> inList;
        for (const PieceRef& e : taken) inList.insert(e.Get());
        std::vector<Ref<GamePiece>> gone, kept;
        for (int x = 0; x < board->width; ++x)
            for (int y = 0; y < board->height; ++y)
                (inList.count(board->PieceAt(x, y)) ? gone : kept).push_back(RefAt({x, y}));
        Gesture({c.bomb, c.partner});
        // Just after the first clear (before the collapse can make lines of its own).
        auto anyGone = [&] {
            for (auto& piece : gone)
                if (!piece) return true;
            return false;
        };
        for (int i = 0; i < 300 && !anyGone(); ++i) world.Step(kFrame);
        for (auto& piece : gone) EXPECT_FALSE(piece);
        for (auto& piece : kept) EXPECT_TRUE(piece);
        EXPECT_TRUE(board->FindAllCollectibles().empty());
        EXPECT_EQ(board->collectibleCount, 0);
        Settle();
        ExpectConsistentGrid();
    }
}

TEST_F(PointerPlay, ProcessColorBombsListsAndTheCollectiblesItLeavesOut) {
    // Rows top first: two colour bombs, reds, and collectibles of both kinds (the one at (3,0)
    // stays in the bottom row).
    const Strings rows = {"_ R * _", "_ _ _ *", "@ @ R _", "R _ _ *"};
    struct Case {
        const char* what;
        Cell clicked, target;
        bool clearNonBlockers;
        Strings expected;  // cells in grid order, x outer, y inner; "-" an empty entry
    };
    // clang-format off
    const Case cases[] = {
        {"bomb with red: every red and the bomb", {0, 1}, {0, 0}, false, {"0,0", "0,1", "1,3", "2,1"}},
        {"red with bomb: the same the other way", {2, 1}, {1, 1}, false, {"0,0", "1,1", "1,3", "2,1"}},
        {"neither is a bomb", {0, 0}, {2, 1}, false, {}},
        {"bomb with a collectible collected at the bottom", {1, 1}, {2, 3}, false, {}},
        {"the same with every piece kept", {1, 1}, {2, 3}, true, {"1,1", "2,3", "3,0", "3,2"}},
        {"two bombs: every cell but the collectibles collected at the bottom", {0, 1}, {1, 1}, false, {"0,0", "0,1", "0,2", "0,3", "1,0", "1,1", "1,2", "1,3", "2,0", "2,1", "2,2", "3,0", "3,1", "3,3"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild(rows);
        board->PieceAt(3, 0)->GetComponent<Collectible>()->clearedAtBottom = false;
        Strings cells = Cells(board->ProcessColorBombs(board->PieceAt(c.clicked.first, c.clicked.second),
                                                       board->PieceAt(c.target.first, c.target.second),
                                                       c.clearNonBlockers));
        EXPECT_EQ(cells, c.expected);
    }
}

TEST_F(PointerPlay, ClearsReportEffectsAndSoundsPerPiece) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "clear";
    clip->length = 100;  // the sound objects stay for the whole test
    auto bonus = std::make_shared<AudioClip>();
    bonus->name = "bonus";
    bonus->length = 100;
    SoundManager::Instance()->bonusClips = {bonus};
    for (auto* templates : {&pieceTemplates, &rowBombs})
        for (auto& [colour, t] : *templates) t->GetComponent<GamePiece>()->clearSound = clip;

    struct Case {
        const char* what;
        Strings rows;
        std::vector<Cell> line;
        bool particles;  // a particle manager in the scene
        int clearFX, bombFX, breakFX, doubleBreakFX, clearSounds, bonusSounds;
    };
    // clang-format off
    const Case cases[] = {
        {"a line of three", {"_ _ _ _ _", "R R R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, true, 3, 0, 0, 0, 3, 0},
        {"a row bomb in the line: its whole row is blasted", {"_ _ _ _ _", "R- R R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, true, 0, 5, 0, 0, 5, 0},
        {"over breakable tiles of hardness 1 and 2", {"_ _ _ _ _", "R1 R2 R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, true, 3, 0, 1, 1, 3, 0},
        {"the collapse makes a second line", {"_ _ _ _ _", "G _ _ _ _", "R _ _ _ _", "R _ _ _ _", "R G G _ _"}, {{0, 0}, {0, 1}, {0, 2}}, true, 6, 0, 0, 0, 6, 1},
        {"without a particle manager", {"_ _ _ _ _", "R R R _ _", "_ _ _ _ _"}, {{0, 1}, {1, 1}, {2, 1}}, false, 0, 0, 0, 0, 3, 0},
    };
    // clang-format on
    SceneObject* clearFX = world.CreateTemplateObject("ClearFX");
    SceneObject* bombFX = world.CreateTemplateObject("BombFX");
    SceneObject* breakFX = world.CreateTemplateObject("BreakFX");
    SceneObject* doubleBreakFX = world.CreateTemplateObject("DoubleBreakFX");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SceneObject* o : world.Objects())
            if (o && (o->Name().find("FX") != std::string::npos || o->CompareTag(ParticleManager::kTag)))
                Destroy(o);
        world.Step(kFrame);
        if (c.particles) {
            SceneObject* holder = world.CreateObject("ParticleManager");
            holder->SetTag(ParticleManager::kTag);
            auto* particles = holder->AddComponent<ParticleManager>();
            particles->clearFXPrefab = clearFX;
            particles->bombFXPrefab = bombFX;
            particles->breakFXPrefab = breakFX;
            particles->doubleBreakFXPrefab = doubleBreakFX;
        }
        Rebuild(c.rows);  // the new board finds the particle manager on its first activation
        EXPECT_EQ(board->GetParticleManager() != nullptr, c.particles);
        PieceList line;
        for (auto [x, y] : c.line) line.push_back(board->AllGamePieces().At(x, y));
        const int scoreBefore = Score();
        board->ClearAndRefillBoard(line);
        Settle();
        EXPECT_GT(Score(), scoreBefore);
        EXPECT_EQ(Count("ClearFX"), c.clearFX);
        EXPECT_EQ(Count("BombFX"), c.bombFX);
        EXPECT_EQ(Count("BreakFX"), c.breakFX);
        EXPECT_EQ(Count("DoubleBreakFX"), c.doubleBreakFX);
        EXPECT_EQ(Count("SoundFXclear"), c.clearSounds);
        EXPECT_EQ(Count("SoundFXbonus"), c.bonusSounds);
    }
}

TEST_F(PointerPlay, HighlightsTintTheTilesUnderLinesAndSpareBreakableTiles) {
    // Rows top first: a red line along the middle row, its left end on a breakable tile.
    const Strings rows = {"G B G B", "R1 R R B", "B G B G"};
    Rebuild(rows);
    const Color original(0.2f, 0.3f, 0.4f, 1);
    auto reset = [&] {
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y) board->TileAt(x, y)->Renderer()->color = original;
    };
    auto tint = [&](int x, int y) { return board->TileAt(x, y)->Renderer()->color; };
    auto pieceColour = [&](int x, int y) {
        return board->PieceAt(x, y)->GetComponent<SpriteRenderer>()->color;
    };
    const Color off(original.r, original.g, original.b, 0);

    reset();
    board->HighlightMatchesAt(1, 1);  // the cell goes dark, then every piece of its line tints its tile
    EXPECT_EQ(tint(1, 1), pieceColour(1, 1));
    EXPECT_EQ(tint(2, 1), pieceColour(2, 1));
    EXPECT_EQ(tint(0, 1), original);  // breakable: never tinted
    EXPECT_EQ(tint(1, 0), original);

    reset();
    board->HighlightMatchesAt(1, 0);  // no line: only the cell goes dark
    EXPECT_EQ(tint(1, 0), off);
    EXPECT_EQ(tint(1, 1), original);

    reset();
    board->HighlightMatches();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            if (x == 0 && y == 1) {
                EXPECT_EQ(tint(x, y), original);
            } else if (y == 1 && x < 3) {
                EXPECT_EQ(tint(x, y), pieceColour(x, y));
            } else {
                EXPECT_EQ(tint(x, y), off);
            }
        }

    reset();
    const PieceRef destroyed = board->AllGamePieces().At(2, 2);
    board->ClearPieceAt(2, 2);
    world.Step(kFrame);
    board->HighlightPieces({destroyed, board->AllGamePieces().At(0, 0), board->AllGamePieces().At(0, 1)});
    EXPECT_EQ(tint(0, 0), pieceColour(0, 0));
    EXPECT_EQ(tint(2, 2), original);  // the empty entry is skipped
    EXPECT_EQ(tint(0, 1), original);
}

TEST_F(PointerPlay, ClearBoardTakesEveryPieceWithAnEffectOnEveryCell) {
    SceneObject* holder = world.CreateObject("ParticleManager");
    holder->SetTag(ParticleManager::kTag);
    holder->AddComponent<ParticleManager>()->clearFXPrefab = world.CreateTemplateObject("ClearFX");
    Rebuild({"R . G", "B # Y"});
    std::vector<Ref<GamePiece>> pieces{RefAt({0, 1}), RefAt({2, 1}), RefAt({0, 0}), RefAt({2, 0})};
    board->ClearBoard();
    world.Step(kFrame);
    for (auto& piece : pieces) EXPECT_FALSE(piece);
    EXPECT_EQ(Count("ClearFX"), 6);  // empty and obstacle cells too
    EXPECT_EQ(Score(), 0);
}

}  // namespace
