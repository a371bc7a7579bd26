// Board: the clearing cascade. Clear the matched pieces with their bomb blasts and the
// collectibles at the bottom, break tiles, let the columns fall, clear again while the fallen
// pieces form lines, refill, clear again while the refilled board holds lines, then test for a
// deadlock and shuffle.

#include <algorithm>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/Tile.h"

// Takes a clear from its first pieces to a board without lines. The public calls start a coroutine
// whose outer loop clears, refills and searches the whole board until no line is left; inside it,
// ClearAndCollapseRoutine clears one list and calls itself for lines made by the falling pieces.
// The grid changes at once while the pieces on screen catch up over several frames, which is why
// the collapse is fenced by waits. Player input is off meanwhile, and the score multiplier climbs
// from pass to pass.
void Board::ClearAndRefillBoard(int x, int y) {
    if (!IsWithinBounds(x, y)) return;
    ClearAndRefillBoard(PieceList{Grid().At(x, y)});
}

void Board::ClearAndRefillBoard(const PieceList& gamePieces) {
    StartRoutine(ClearAndRefillBoardRoutine(gamePieces));
}

namespace {
// Counts a running cascade for as long as its routine lives (also when it is stopped early).
struct RunningCascade {
    int& running;
    explicit RunningCascade(int& count) : running(count) { ++running; }
    // A copy would lower the count when it ends without ever having raised it.
    RunningCascade(const RunningCascade&) = delete;
    RunningCascade& operator=(const RunningCascade&) = delete;
    ~RunningCascade() { --running; }
};
}  // namespace

// The list is taken by value because the routine runs on over many frames, when the caller's list
// may be gone.
engine::Routine Board::ClearAndRefillBoardRoutine(PieceList gamePieces) {
    m_playerInputEnabled = false;
    isRefilling = true;
    const RunningCascade counted(m_cascadesRunning);
    PieceList matches = std::move(gamePieces);
    m_scoreMultiplier = 0;
    while (true) {
        // Counts passes, not pieces: the first clear runs at 1, a line made by its fall at 2, and
        // a line found after the refill goes on from there at 3.
        ++m_scoreMultiplier;
        co_await ClearAndCollapseRoutine(matches);
        co_await engine::NextFrame{};
        co_await RefillRoutine();
        // FillBoard checks a new piece only to its left and below, so the refilled grid can still
        // hold lines; those found here become the next list to clear.
        matches = FindAllMatches();
        co_await engine::WaitForSeconds{0.2f};
        if (matches.empty()) break;
    }
    if (m_boardDeadlock && m_boardDeadlock->IsDeadlocked(m_allGamePieces, 3)) {
        co_await engine::WaitForSeconds{1.0f};
        co_await ShuffleBoardRoutine();
        co_await engine::WaitForSeconds{1.0f};
        // FillBoard passes over occupied cells, so this adds pieces only where the shuffle left a
        // cell empty.
        co_await RefillRoutine();
    }
    // A cascade still running beside this one (started by a shuffle) keeps input off; giving it
    // back now would let a swap move pieces that it is about to clear or let fall.
    if (m_cascadesRunning == 1) {
        // The count still includes this routine, whose own entry goes when it ends, so 1 means
        // that no other cascade is running.
        m_playerInputEnabled = true;
        isRefilling = false;
    }
}

engine::Routine Board::ClearAndCollapseRoutine(PieceList gamePieces) {
    PieceList movingPieces;
    co_await engine::WaitForSeconds{0.2f};
    bool isFinished = false;
    while (!isFinished) {
        // If a row bomb is in the list and its row holds a column bomb, this look adds the row and
        // the next one adds the column. A third bomb hit only by that column is cleared without a
        // blast of its own.
        PieceList bombed = GetBombedPieces(gamePieces);
        gamePieces = Union(gamePieces, bombed);
        // A second look lets a bomb caught in the first blasts add its own blast.
        bombed = GetBombedPieces(gamePieces);
        gamePieces = Union(gamePieces, bombed);

        PieceList collected;
        {
            const PieceList onBoard = FindAllCollectibles(false);
            PieceScan isCollectible;
            isCollectible.MarkAll(onBoard);
            // Gathers bottom-row collectibles flagged for it and those already in the list. A
            // union keeps one that is both from being taken off collectibleCount twice.
            PieceUnion taken;
            taken.AddAll(FindCollectiblesAt(0, true));
            for (const PieceRef& entry : gamePieces)
                if (isCollectible.Contains(entry.Get())) taken.Add(entry);
            collected = taken.Take();
        }
        collectibleCount -= static_cast<int>(collected.size());
        gamePieces = Union(gamePieces, collected);

        // Worked out now because the collapse comes after the waits below, when the cleared pieces
        // have been destroyed.
        const std::vector<int> columnsToCollapse = GetColumns(gamePieces);
        ClearPieceAt(gamePieces, bombed);
        BreakTileAt(gamePieces);
        // New bombs enter the grid only after the clear, which empties cells by coordinates and
        // would destroy a bomb standing there. They must be in before the collapse, or their cells
        // would count as holes.
        if (m_clickedTileBomb) {
            ActivateBomb(m_clickedTileBomb.Get());
            m_clickedTileBomb = nullptr;
        }
        if (m_targetTileBomb) {
            ActivateBomb(m_targetTileBomb.Get());
            m_targetTileBomb = nullptr;
        }
        co_await engine::WaitForSeconds{0.25f};
        // A piece still moving would drop its fall and come back to its old cell: let the
        // columns come to rest first (with the default times they already are).
        auto columnsAtRest = [&] { return !ColumnsMoving(columnsToCollapse); };
        co_await engine::WaitUntil{columnsAtRest};
        movingPieces = CollapseColumn(columnsToCollapse);
        auto fallen = [&] { return IsCollapsed(movingPieces); };
        // The grid already shows the fallen state; this waits for the pieces on screen to reach
        // it.
        co_await engine::WaitUntil{fallen};
        co_await engine::WaitForSeconds{0.2f};

        // Only lines through pieces that just fell are looked for, along with collectibles that
        // have reached the bottom row.
        PieceList found = Union(FindMatchesAt(movingPieces, 3), FindCollectiblesAt(0, true));
        if (found.empty()) {
            isFinished = true;
            break;
        }
        ++m_scoreMultiplier;
        PlayBonusSound();
        // After the nested pass the loop goes round again, and ends once a pass finds nothing new.
        co_await ClearAndCollapseRoutine(std::move(found));
    }
    co_await engine::NextFrame{};
}

engine::Routine Board::RefillRoutine() {
    FillBoard(fillYOffset, fillMoveTime);
    // Waits one frame, not for the whole drop; the match search that follows reads the grid, which
    // is already filled.
    co_await engine::NextFrame{};
}

void Board::ActivateBomb(engine::SceneObject* bomb) {
    if (!bomb) return;
    const engine::Vec3 position = bomb->Position();
    // The cell comes from the position on screen and the cast cuts off fractions, so the bomb must
    // stand exactly on its cell: 2.99 would give 2.
    const int x = static_cast<int>(position.x), y = static_cast<int>(position.y);
    GamePiece* piece = bomb->GetComponent<GamePiece>();
    if (piece && IsWithinBounds(x, y)) m_allGamePieces.At(x, y) = PieceRef(piece);
}

void Board::ClearPieceAt(const PieceList& gamePieces, const PieceList& bombedPieces) {
    // The size covers the whole pass, blasts and collectibles included: three pieces get no bonus,
    // four get 20 each.
    const int bonus = gamePieces.size() >= 4 ? 20 : 0;
    ReportPass(gamePieces, bonus, !bombedPieces.empty());
    PieceScan blasted;
    blasted.MarkAll(bombedPieces);
    for (const PieceRef& entry : gamePieces) {
        GamePiece* piece = entry.Get();
        if (!piece) continue;
        ClearPieceAt(piece->xIndex, piece->yIndex);
        ReportCleared(piece, bonus);
        if (blasted.Contains(piece)) {
            BombFX(piece->xIndex, piece->yIndex);
        } else {
            ClearPieceFX(piece->xIndex, piece->yIndex);
        }
    }
}

// Plays the clear effect on empty cells too, and reports no score.
void Board::ClearBoard() {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            ClearPieceAt(x, y);
            ClearPieceFX(x, y);
        }
    }
}

void Board::BreakTileAt(int x, int y) {
    Tile* tile = TileAt(x, y);
    if (!tile || tile->tileType != TileType::Breakable) return;
    // Comes before BreakTile so that the effect gets the tile's value from before the hit.
    BreakTileFX(tile->breakableValue, x, y);
    tile->BreakTile();
}

void Board::BreakTileAt(const PieceList& gamePieces) {
    for (const PieceRef& entry : gamePieces)
        if (const GamePiece* piece = entry.Get()) BreakTileAt(piece->xIndex, piece->yIndex);
}

// Blasts ----------------------------------------------------------------------------------------

PieceList Board::GetRowPieces(int row) const {
    PieceList pieces;
    for (int x = 0; x < width; ++x)
        if (GamePiece* piece = IsWithinBounds(x, row) ? PieceAt(x, row) : nullptr) pieces.emplace_back(piece);
    return pieces;
}

PieceList Board::GetColumnPieces(int column) const {
    PieceList pieces;
    for (int y = 0; y < height; ++y)
        if (GamePiece* piece = IsWithinBounds(column, y) ? PieceAt(column, y) : nullptr)
            pieces.emplace_back(piece);
    return pieces;
}

// The centre cell is included: offset 1 gives 3 x 3 cells, or 4 in a corner of the board. Unlike
// the row and column lists, this one can hold empty entries, so users must test them.
PieceList Board::GetAdjacentPieces(int x, int y, int offset) const {
    PieceList pieces;
    for (int cx = x - offset; cx <= x + offset; ++cx)
        for (int cy = y - offset; cy <= y + offset; ++cy)
            if (IsWithinBounds(cx, cy)) pieces.push_back(Grid().At(cx, cy));
    return pieces;
}

PieceList Board::GetBombedPieces(const PieceList& gamePieces) {
    PieceUnion all;
    for (const PieceRef& entry : gamePieces) {
        const GamePiece* piece = entry.Get();
        if (!piece) continue;
        const Bomb* bomb = piece->Object().GetComponent<Bomb>();
        if (!bomb) continue;
        switch (bomb->bombType) {
            case BombType::Column:
                all.AddAll(GetColumnPieces(bomb->xIndex));
                break;
            case BombType::Row:
                all.AddAll(GetRowPieces(bomb->yIndex));
                break;
            case BombType::Adjacent:
                all.AddAll(GetAdjacentPieces(bomb->xIndex, bomb->yIndex, 1));
                break;
            default:
                break;  // a colour bomb acts only when swapped
        }
    }
    // Taking out the spared collectibles once at the end gives the same list as after each blast.
    return RemoveCollectibles(all.Take());
}

// Spares collectibles not marked clearedByBomb; marked ones stay in the blast and are cleared with
// it.
PieceList Board::RemoveCollectibles(const PieceList& bombedPieces) {
    PieceScan spared;
    for (const PieceRef& entry : FindAllCollectibles(false)) {
        GamePiece* piece = entry.Get();
        const Collectible* collectible = piece ? piece->Object().GetComponent<Collectible>() : nullptr;
        if (collectible && !collectible->clearedByBomb) spared.Mark(piece);
    }
    PieceUnion kept(bombedPieces.size());
    for (const PieceRef& entry : bombedPieces)
        if (!spared.Contains(entry.Get())) kept.Add(entry);
    return kept.Take();
}

// Collapse --------------------------------------------------------------------------------------

void Board::CollapseColumnInto(int column, float collapseTime, PieceUnion& moved) {
    // Works upwards, giving each hole the nearest piece above it. With pieces at 0, 3 and 4, the
    // hole at 1 takes the piece from 3, then the hole at 2 takes the one from 4. The top cell has
    // nothing above it, so the loop stops short of it.
    for (int y = 0; y < height - 1; ++y) {
        if (!IsWithinBounds(column, y) || Grid().At(column, y)) continue;
        const Tile* tile = TileAt(column, y);
        // An obstacle cell is never filled, but the search below does not stop at one, so pieces
        // fall past it.
        if (tile && tile->tileType == TileType::Obstacle) continue;
        for (int j = y + 1; j < height; ++j) {
            if (!IsWithinBounds(column, j)) break;
            GamePiece* piece = Grid().At(column, j).Get();
            if (!piece) continue;
            // The time grows with the distance, so all pieces fall at the same average speed: two
            // cells at 0.1 take 0.2 seconds.
            piece->Move(column, y, collapseTime * static_cast<float>(j - y));
            m_allGamePieces.At(column, y) = PieceRef(piece);
            piece->SetCoord(column, y);
            moved.Add(piece);
            m_allGamePieces.At(column, j) = nullptr;
            break;
        }
    }
}

PieceList Board::CollapseColumn(int column, float collapseTime) {
    PieceUnion moved;
    CollapseColumnInto(column, collapseTime, moved);
    return moved.Take();
}

PieceList Board::CollapseColumn(const std::vector<int>& columnsToCollapse) {
    PieceUnion moved;
    for (int column : columnsToCollapse) CollapseColumnInto(column, 0.1f, moved);
    return moved.Take();
}

PieceList Board::CollapseColumn(const PieceList& gamePieces) {
    return CollapseColumn(GetColumns(gamePieces));
}

// Lists each column once, in the order first met, so no column is collapsed twice.
std::vector<int> Board::GetColumns(const PieceList& gamePieces) const {
    std::vector<int> columns;
    for (const PieceRef& entry : gamePieces)
        if (const GamePiece* piece = entry.Get())
            if (std::find(columns.begin(), columns.end(), piece->xIndex) == columns.end())
                columns.push_back(piece->xIndex);
    return columns;
}

// Tests positive differences only, as falling pieces come from above their cell. Empty entries are
// skipped and an empty list counts as collapsed, so a pass in which nothing falls does not wait.
bool Board::IsCollapsed(const PieceList& gamePieces) const {
    for (const PieceRef& entry : gamePieces) {
        const GamePiece* piece = entry.Get();
        if (!piece) continue;
        const engine::Vec3 position = piece->Object().Position();
        if (position.y - static_cast<float>(piece->yIndex) > 0.001f ||
            position.x - static_cast<float>(piece->xIndex) > 0.001f)
            return false;
    }
    return true;
}

// Reads the grid at the time of the call, so repeated polling also sees pieces entered in these
// columns since the wait began.
bool Board::ColumnsMoving(const std::vector<int>& columns) const {
    for (int column : columns)
        for (int y = 0; y < height; ++y)
            if (const GamePiece* piece = PieceAt(column, y); piece && piece->IsMoving()) return true;
    return false;
}

bool Board::AnyMoving(const PieceList& pieces) const {
    for (const PieceRef& entry : pieces)
        if (const GamePiece* piece = entry.Get(); piece && piece->IsMoving()) return true;
    return false;
}
