#include "board/BoardDeadlock.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

bool ListContains(const PieceList& list, const PieceRef& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

constexpr int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// The move test of one line of three present pieces, on colours only: a line of one colour, or
// two of a colour and an odd piece next to which (at its recorded cell) another piece of that
// colour stands. Gives the same verdict as HasMoveAt with a line length of 3.
bool LineOfThreeHasMove(const PieceGrid& grid, GamePiece* a, GamePiece* b, GamePiece* c) {
    const MatchValue ca = a->matchValue, cb = b->matchValue, cc = c->matchValue;
    if (ca == cb && cb == cc) return ca != MatchValue::None;
    GamePiece *m1, *m2, *odd;
    if (ca == cb) {
        m1 = a, m2 = b, odd = c;
    } else if (ca == cc) {
        m1 = a, m2 = c, odd = b;
    } else if (cb == cc) {
        m1 = b, m2 = c, odd = a;
    } else {
        return false;
    }
    const MatchValue colour = m1->matchValue;
    if (colour == MatchValue::None) return false;
    // The matched pair counts once when one piece fills two cells of the line.
    const int needed = m1 == m2 ? 2 : 1;
    int keptCount = 0;
    GamePiece* seen[4];
    int seenCount = 0;
    for (const auto& offset : kOffsets) {
        const int nx = odd->xIndex + offset[0], ny = odd->yIndex + offset[1];
        if (!grid.Contains(nx, ny)) continue;
        GamePiece* n = grid.At(nx, ny).Get();
        if (!n || std::find(seen, seen + seenCount, n) != seen + seenCount) continue;
        seen[seenCount++] = n;
        if (n == m1 || n == m2 || n->matchValue != colour) continue;
        // The four cells are distinct once repeats are left out, so each kept piece is new.
        if (++keptCount >= needed) return true;
    }
    return false;
}

}  // namespace

PieceList BoardDeadlock::GetRowOrColumnList(const PieceGrid& allPieces, int x, int y, int listLength,
                                            bool checkRow) const {
    const int width = allPieces.Width(), height = allPieces.Height();
    PieceList line;
    for (int i = 0; i < listLength; ++i) {
        int cx = x, cy = y;
        if (checkRow) {
            cx = x + i;
        } else {
            cy = y + i;
        }
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
        const PieceRef& cell = allPieces.At(cx, cy);
        if (cell) line.push_back(cell);
    }
    return line;
}

PieceList BoardDeadlock::GetMinimumMatches(const PieceList& gamePieces, int minForMatch) const {
    // Groups in the order in which their colour first occurs; the last qualifying group wins.
    std::vector<MatchValue> colours;
    for (const PieceRef& e : gamePieces)
        if (e && std::find(colours.begin(), colours.end(), e->matchValue) == colours.end())
            colours.push_back(e->matchValue);
    PieceList result;
    for (MatchValue colour : colours) {
        PieceList group;
        for (const PieceRef& e : gamePieces)
            if (e && e->matchValue == colour) group.push_back(e);
        if (static_cast<int>(group.size()) >= minForMatch && colour != MatchValue::None) result = group;
    }
    return result;
}

PieceList BoardDeadlock::GetNeighbors(const PieceGrid& allPieces, int x, int y) const {
    PieceList neighbours;
    for (const auto& offset : kOffsets) {
        const int nx = x + offset[0], ny = y + offset[1];
        if (!allPieces.Contains(nx, ny)) continue;
        const PieceRef& cell = allPieces.At(nx, ny);
        if (cell && !ListContains(neighbours, cell)) neighbours.push_back(cell);
    }
    return neighbours;
}

bool BoardDeadlock::HasMoveAt(const PieceGrid& allPieces, int x, int y, int listLength, bool checkRow) const {
    const PieceList line = GetRowOrColumnList(allPieces, x, y, listLength, checkRow);
    PieceList matches = GetMinimumMatches(line, listLength - 1);
    GamePiece* odd = nullptr;
    if (static_cast<int>(line.size()) == listLength && static_cast<int>(matches.size()) == listLength - 1) {
        for (const PieceRef& e : line) {
            if (!ListContains(matches, e)) {
                odd = e.Get();
                break;
            }
        }
    }
    if (odd && !matches.empty()) {
        const MatchValue colour = matches.front()->matchValue;
        PieceList kept;
        for (const PieceRef& n : GetNeighbors(allPieces, odd->xIndex, odd->yIndex))
            if (!ListContains(matches, n) && !ListContains(kept, n) && n->matchValue == colour)
                kept.push_back(n);
        PieceList joined;
        for (const PieceRef& e : matches)
            if (!ListContains(joined, e)) joined.push_back(e);
        for (const PieceRef& e : kept)
            if (!ListContains(joined, e)) joined.push_back(e);
        matches = std::move(joined);
    }
    return static_cast<int>(matches.size()) >= listLength;
}

bool BoardDeadlock::IsDeadlockedFullScan(const PieceGrid& allPieces, int listLength) const {
    bool deadlocked = true;
    for (int x = 0; x < allPieces.Width(); ++x)
        for (int y = 0; y < allPieces.Height(); ++y)
            if (HasMoveAt(allPieces, x, y, listLength, true) || HasMoveAt(allPieces, x, y, listLength, false))
                deadlocked = false;
    if (deadlocked) engine::Log::Info(kDeadlockedMessage);
    return deadlocked;
}

bool BoardDeadlock::HasMoveFast(const PieceGrid& grid) const {
    const int width = grid.Width(), height = grid.Height();
    for (int x = 0; x < width; ++x) {
        const PieceRef* column = &grid.At(x, 0);
        const PieceRef* next = x + 2 < width ? &grid.At(x + 1, 0) : nullptr;
        const PieceRef* nextButOne = x + 2 < width ? &grid.At(x + 2, 0) : nullptr;
        for (int y = 0; y < height; ++y) {
            GamePiece* a = column[y].Get();
            if (!a) continue;  // every line from an empty cell is short
            if (next) {
                GamePiece* b = next[y].Get();
                GamePiece* c = b ? nextButOne[y].Get() : nullptr;
                if (c && LineOfThreeHasMove(grid, a, b, c)) return true;
            }
            if (y + 2 < height) {
                GamePiece* b = column[y + 1].Get();
                GamePiece* c = b ? column[y + 2].Get() : nullptr;
                if (c && LineOfThreeHasMove(grid, a, b, c)) return true;
            }
        }
    }
    return false;
}

bool BoardDeadlock::IsDeadlocked(const PieceGrid& allPieces, int listLength) const {
    if (listLength != 3) return IsDeadlockedFullScan(allPieces, listLength);
    const bool deadlocked = !HasMoveFast(allPieces);
    if (deadlocked) engine::Log::Info(kDeadlockedMessage);
    return deadlocked;
}
