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

// The same test on a regular colour plane (every piece at its own cell, so the pieces of a line
// and their neighbours are told apart by their cells): a line of three present pieces has a
// move when all three share a colour other than None, or two do and a neighbour of the third
// cell, other than the two, has that colour.
bool LineOfCodesHasMove(const uint8_t* codes, int width, int height, int cells[3]) {
    const uint8_t ca = codes[cells[0]], cb = codes[cells[1]], cc = codes[cells[2]];
    if (ca == cb && cb == cc) return ca != PieceGrid::kNoneCode;
    int m1, m2, odd;
    if (ca == cb) {
        m1 = cells[0], m2 = cells[1], odd = cells[2];
    } else if (ca == cc) {
        m1 = cells[0], m2 = cells[2], odd = cells[1];
    } else if (cb == cc) {
        m1 = cells[1], m2 = cells[2], odd = cells[0];
    } else {
        return false;
    }
    const uint8_t colour = codes[m1];
    if (colour == PieceGrid::kNoneCode) return false;
    const int ox = odd / height, oy = odd % height;
    for (const auto& offset : kOffsets) {
        const int nx = ox + offset[0], ny = oy + offset[1];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const int n = nx * height + ny;
        if (n != m1 && n != m2 && codes[n] == colour) return true;
    }
    return false;
}

bool HasMoveInCodes(const PieceGrid::Plane& plane, int width, int height) {
    const uint8_t* codes = plane.codes.data();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const int at = x * height + y;
            if (codes[at] == PieceGrid::kNoPiece) continue;
            if (x + 2 < width && codes[at + height] && codes[at + 2 * height]) {
                int line[3] = {at, at + height, at + 2 * height};
                if (LineOfCodesHasMove(codes, width, height, line)) return true;
            }
            if (y + 2 < height && codes[at + 1] && codes[at + 2]) {
                int line[3] = {at, at + 1, at + 2};
                if (LineOfCodesHasMove(codes, width, height, line)) return true;
            }
        }
    }
    return false;
}

// The same test on the colour masks of a grid of at most 64 cells, all lines of a colour at once.
// Bit x * height + y is cell (x, y): one step right is `height` bits, one step up is one bit
// within the column.
bool HasMoveInMasks(const PieceGrid::Plane& plane, int width, int height) {
    const int n = width * height;
    if (n == 0) return false;
    auto down = [](uint64_t m, int k) { return k >= 64 ? uint64_t{0} : m >> k; };
    auto up = [](uint64_t m, int k) { return k >= 64 ? uint64_t{0} : m << k; };
    const uint64_t valid = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    // Cells with a cell above them, with two above them, and with one below them.
    uint64_t belowTop = 0, belowTop2 = 0, aboveBottom = 0;
    for (int x = 0; x < width; ++x) {
        const int base = x * height;
        if (height >= 2) {
            const uint64_t lower = (uint64_t{1} << (height - 1)) - 1;  // y = 0 .. height - 2
            belowTop |= lower << base;
            aboveBottom |= (lower << 1) << base;
        }
        if (height >= 3) belowTop2 |= ((uint64_t{1} << (height - 2)) - 1) << base;
    }
    const uint64_t present = valid & ~plane.masks[PieceGrid::kNoPiece];
    for (int code = PieceGrid::kNoPiece + 1; code < PieceGrid::kNoneCode; ++code) {
        const uint64_t m = plane.masks[code];
        if ((m & (m - 1)) == 0) continue;  // a move needs two pieces of the colour
        // Cells whose neighbour above, below, right or left is of the colour.
        const uint64_t nUp = (m >> 1) & belowTop, nDown = (m << 1) & aboveBottom;
        const uint64_t nRight = down(m, height), nLeft = up(m, height) & valid;
        // Lines from a cell to the right: the cell, one right, two right.
        const uint64_t r1 = down(m, height), r2 = down(m, 2 * height);
        if (m & r1 & r2) return true;
        if (m & r1 & down(present & (nRight | nUp | nDown), 2 * height)) return true;  // odd third
        if (r1 & r2 & present & (nLeft | nUp | nDown)) return true;                    // odd first
        if (m & r2 & down(present & (nUp | nDown), height)) return true;               // odd middle
        // Lines from a cell upwards: the cell, one up, two up.
        const uint64_t u1 = (m >> 1) & belowTop, u2 = (m >> 2) & belowTop2;
        if (m & u1 & u2) return true;
        if (m & u1 & (present & (nUp | nLeft | nRight)) >> 2 & belowTop2) return true;  // odd top
        if (u1 & u2 & present & (nDown | nLeft | nRight)) return true;                  // odd bottom
        if (m & u2 & (present & (nLeft | nRight)) >> 1 & belowTop) return true;         // odd middle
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
    const PieceGrid::Plane& plane = allPieces.Colours();
    const int width = allPieces.Width(), height = allPieces.Height();
    const bool deadlocked = !(plane.regular ? (plane.hasMasks ? HasMoveInMasks(plane, width, height)
                                                              : HasMoveInCodes(plane, width, height))
                                            : HasMoveFast(allPieces));
    if (deadlocked) engine::Log::Info(kDeadlockedMessage);
    return deadlocked;
}
