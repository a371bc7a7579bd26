// Board: match finding. The whole-board query makes one pass over the grid that builds masks of
// same-colour neighbours, then works on bits; the others walk the grid once. Both keep the order
// and list rules of the straightforward forms in MatchReference, and fall back on them when one
// piece fills two cells (which those forms treat specially).

#include <algorithm>
#include <bit>
#include <climits>
#include <memory>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/MatchReference.h"
#include "board/Tile.h"

PieceList Board::FindMatches(int startX, int startY, engine::Vec2 searchDirection, int minLength) {
    PieceList matches;
    if (!IsWithinBounds(startX, startY)) return matches;
    GamePiece* start = PieceAt(startX, startY);
    if (!start) return matches;
    PieceScan inList;
    inList.Mark(start);
    matches.emplace_back(start);
    const int dx = static_cast<int>(std::clamp(searchDirection.x, -1.0f, 1.0f));
    const int dy = static_cast<int>(std::clamp(searchDirection.y, -1.0f, 1.0f));
    const int limit = std::max(width, height);
    for (int i = 1; i < limit - 1; ++i) {
        const int x = startX + i * dx, y = startY + i * dy;
        if (!IsWithinBounds(x, y)) break;
        GamePiece* next = Grid().At(x, y).Get();
        if (!next || next->matchValue != start->matchValue || next->matchValue == MatchValue::None) break;
        if (!inList.Mark(next)) break;  // already in the list
        matches.emplace_back(next);
    }
    if (static_cast<int>(matches.size()) < minLength) matches.clear();
    return matches;
}

PieceList Board::FindVerticalMatches(int startX, int startY, int minLength) {
    PieceList combined = Union(FindMatches(startX, startY, engine::Vec2(0, 1), 2),
                               FindMatches(startX, startY, engine::Vec2(0, -1), 2));
    if (static_cast<int>(combined.size()) < minLength) combined.clear();
    return combined;
}

PieceList Board::FindHorizontalMatches(int startX, int startY, int minLength) {
    PieceList combined = Union(FindMatches(startX, startY, engine::Vec2(1, 0), 2),
                               FindMatches(startX, startY, engine::Vec2(-1, 0), 2));
    if (static_cast<int>(combined.size()) < minLength) combined.clear();
    return combined;
}

void Board::AppendMatchesAt(int x, int y, int minLength, PieceUnion& out) {
    if (!IsWithinBounds(x, y)) return;
    if (const PieceGrid::Plane& plane = Grid().Colours(); plane.regular) {
        // Every piece is at its own cell, so none is met twice: the runs are runs of codes.
        const int gridHeight = m_allGamePieces.Height();
        const uint8_t* codes = plane.codes.data();
        const uint8_t colour = codes[static_cast<size_t>(x) * gridHeight + y];
        if (colour == PieceGrid::kNoPiece || colour == PieceGrid::kNoneCode) return;
        const int steps = std::max(width, height) - 2;
        auto run = [&](int dx, int dy) {
            int count = 0;
            for (int i = 1; i <= steps; ++i) {
                const int cx = x + i * dx, cy = y + i * dy;
                if (!IsWithinBounds(cx, cy) || codes[static_cast<size_t>(cx) * gridHeight + cy] != colour)
                    break;
                ++count;
            }
            return count;
        };
        const int right = run(1, 0), left = run(-1, 0), up = run(0, 1), down = run(0, -1);
        auto piece = [&](int cx, int cy) { return Grid().At(cx, cy).Get(); };
        if (right + left >= 1 && 1 + right + left >= minLength) {
            out.Add(piece(x, y));
            for (int i = 1; i <= right; ++i) out.Add(piece(x + i, y));
            for (int i = 1; i <= left; ++i) out.Add(piece(x - i, y));
        }
        if (up + down >= 1 && 1 + up + down >= minLength) {
            out.Add(piece(x, y));
            for (int i = 1; i <= up; ++i) out.Add(piece(x, y + i));
            for (int i = 1; i <= down; ++i) out.Add(piece(x, y - i));
        }
        return;
    }
    GamePiece* start = Grid().At(x, y).Get();
    if (!start || start->matchValue == MatchValue::None) return;  // None never gains a second piece
    const MatchValue colour = start->matchValue;
    const int steps = std::max(width, height) - 2;  // further cells a run may look at
    PieceScan seen;
    seen.Mark(start);
    bool twice = false;
    auto walk = [&](int dx, int dy) {
        int count = 0;
        for (int i = 1; i <= steps; ++i) {
            const int cx = x + i * dx, cy = y + i * dy;
            if (!IsWithinBounds(cx, cy)) break;
            GamePiece* p = Grid().At(cx, cy).Get();
            if (!p || p->matchValue != colour) break;
            if (!seen.Mark(p)) {
                twice = true;
                break;
            }
            ++count;
        }
        return count;
    };
    const int right = walk(1, 0), left = walk(-1, 0), up = walk(0, 1), down = walk(0, -1);
    if (twice) {
        out.AddAll(MatchReference::FindMatchesAt(*this, x, y, minLength));
        return;
    }
    const bool horizontal = right + left >= 1 && 1 + right + left >= minLength;
    const bool vertical = up + down >= 1 && 1 + up + down >= minLength;
    if (horizontal) {
        out.Add(start);
        for (int i = 1; i <= right; ++i) out.Add(Grid().At(x + i, y).Get());
        for (int i = 1; i <= left; ++i) out.Add(Grid().At(x - i, y).Get());
    }
    if (vertical) {
        out.Add(start);
        for (int i = 1; i <= up; ++i) out.Add(Grid().At(x, y + i).Get());
        for (int i = 1; i <= down; ++i) out.Add(Grid().At(x, y - i).Get());
    }
}

PieceList Board::FindMatchesAt(int x, int y, int minLength) {
    PieceUnion out;
    AppendMatchesAt(x, y, minLength, out);
    return out.Take();
}

PieceList Board::FindMatchesAt(const PieceList& gamePieces, int minLength) {
    PieceUnion out;
    // An empty entry has no recorded cell to look at; it adds nothing.
    for (const PieceRef& entry : gamePieces)
        if (GamePiece* piece = entry.Get()) AppendMatchesAt(piece->xIndex, piece->yIndex, minLength, out);
    return out.Take();
}

PieceList Board::FindAllMatches() {
    constexpr int32_t kEmpty = INT32_MIN;  // an empty cell or None: never joins a line
    const int w = std::clamp(width, 0, m_allGamePieces.Width());
    const int h = std::clamp(height, 0, m_allGamePieces.Height());
    const int steps = std::max(width, height) - 2;  // further cells a run may look at
    if (w == 0 || h == 0 || steps < 1) return {};   // no run reaches a second piece
    if (w > kMaskBits || h > kMaskBits) {
        // Too large for one mask word per row and column: the union of the single-cell queries.
        PieceUnion out;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) AppendMatchesAt(x, y, 3, out);
        return out.Take();
    }
    const PieceRef* cells = Grid().Cells().data();
    const int gridHeight = m_allGamePieces.Height();
    // The colour plane gives the cells' colours without reading a piece; when some piece is not
    // at its own cell (or has an unknown colour) the pieces are read and checked instead.
    const PieceGrid::Plane& plane = Grid().Colours();
    const bool fromPlane = plane.regular;

    // One pass over the cells, column by column, making masks of neighbours of one colour: bit
    // y of below[x] when cell (x, y) and the cell below it share a colour, bit y of left[x] when
    // cell (x, y) and the cell to its left do. Runs are then counts of bits. Only the colours of
    // the previous column are kept.
    uint64_t below[kMaskBits], left[kMaskBits];
    int32_t columns[2][kMaskBits];
    if (fromPlane && plane.hasMasks) {
        // The same masks from the colour masks of the grid (at most 64 cells, bit x * gridHeight
        // + y): a colour's cells that share it with the cell below, or with the cell to the left,
        // for every colour at once, then cut into columns. Cells past the board's own width and
        // height are left out, as the pass below leaves them out.
        const uint64_t column = h >= 64 ? ~uint64_t{0} : (uint64_t{1} << h) - 1;
        const bool wholeGrid = w == m_allGamePieces.Width() && h == gridHeight;
        uint64_t sameBelow = plane.sameBelow, sameLeft = plane.sameLeft;
        bool fullRow = plane.fullRow, fullColumn = plane.fullColumn;
        if (!wholeGrid) {
            // A cell inside the board's part shares its colour only with cells inside it too.
            uint64_t region = 0;
            for (int x = 0; x < w; ++x) region |= column << (x * gridHeight);
            sameBelow &= region;
            sameLeft &= region;
        }
        // Whether a run fills a whole row or column that is as long as the longest side: only then
        // does the limit of `steps` further cells cut a run short (the general pass below keeps
        // that rule). Cut into columns for that pass.
        if (!wholeGrid || plane.fullRow || plane.fullColumn) {
            uint64_t rows = column;
            fullColumn = false;
            for (int x = 0; x < w; ++x) {
                below[x] = (sameBelow >> (x * gridHeight)) & column;
                left[x] = (sameLeft >> (x * gridHeight)) & column;
                if (x > 0) rows &= left[x];
                fullColumn |= (below[x] | 1) == column;
            }
            fullRow = rows != 0;
        }
        const bool cut = (w >= steps + 2 && w > 1 && fullRow) || (h >= steps + 2 && h > 1 && fullColumn);
        if (!cut) {
            // Every cell of a run of three or more lies in a line. In cell order (which is bit
            // order), a cell adds itself, then the rest of its row's run when it is the run's first
            // cell, then the rest of its column's run when it is that run's lowest cell: the order
            // of the cell-by-cell union, whose left and downward parts are always taken already.
            auto down = [](uint64_t m, int k) { return k >= 64 ? uint64_t{0} : m >> k; };
            auto up = [](uint64_t m, int k) { return k >= 64 ? uint64_t{0} : m << k; };
            const uint64_t rowStarts = down(sameLeft, gridHeight) & down(sameLeft, 2 * gridHeight);
            const uint64_t columnStarts = (sameBelow >> 1) & (sameBelow >> 2);
            const uint64_t inRow = rowStarts | up(rowStarts, gridHeight) | up(rowStarts, 2 * gridHeight);
            const uint64_t inColumn = columnStarts | columnStarts << 1 | columnStarts << 2;
            const uint64_t lines = inRow | inColumn;
            if (!lines) return {};
            // Bits set in `lines` (counted by hand: the build does not assume a popcount instruction).
            uint64_t n = lines - ((lines >> 1) & 0x5555555555555555ull);
            n = (n & 0x3333333333333333ull) + ((n >> 2) & 0x3333333333333333ull);
            n = (((n + (n >> 4)) & 0x0F0F0F0F0F0F0F0Full) * 0x0101010101010101ull) >> 56;
            // Made at its size with empty entries; each is then copied over from its cell in place
            // (an empty entry holds nothing to release, so no assignment is needed).
            PieceList out(static_cast<size_t>(n));
            PieceRef* next = out.data();
            uint64_t taken = 0;
            for (uint64_t rest = lines; rest; rest &= rest - 1) {
                const int c = std::countr_zero(rest);
                const uint64_t bit = uint64_t{1} << c;
                if (!(taken & bit)) {
                    taken |= bit;
                    std::construct_at(next++, cells[c]);
                }
                if ((inRow & bit) && !(sameLeft & bit))  // the first cell of its row's run
                    for (int k = c + gridHeight; k < 64 && ((sameLeft >> k) & 1); k += gridHeight) {
                        taken |= uint64_t{1} << k;
                        std::construct_at(next++, cells[k]);
                    }
                if ((inColumn & bit) && !(sameBelow & bit))  // the lowest cell of its column's run
                    for (int k = c + 1; k < 64 && ((sameBelow >> k) & 1); ++k) {
                        const uint64_t above = uint64_t{1} << k;
                        if (taken & above) continue;
                        taken |= above;
                        std::construct_at(next++, cells[k]);
                    }
            }
            return out;
        }
    } else {
        std::fill_n(columns[1], h, kEmpty);  // the column left of the board
        for (int x = 0; x < w; ++x) {
            int32_t* c = columns[x & 1];
            const int32_t* previous = columns[(x + 1) & 1];
            if (fromPlane) {
                const uint8_t* codes = plane.codes.data() + static_cast<size_t>(x) * gridHeight;
                for (int y = 0; y < h; ++y) {
                    const uint8_t code = codes[y];
                    c[y] = code == PieceGrid::kNoPiece || code == PieceGrid::kNoneCode ? kEmpty : code;
                }
            } else {
                const PieceRef* column = cells + static_cast<size_t>(x) * gridHeight;
                for (int y = 0; y < h; ++y) {
                    int32_t colour = kEmpty;
                    if (const GamePiece* piece = column[y].Get();
                        piece && piece->matchValue != MatchValue::None)
                        colour = static_cast<int32_t>(piece->matchValue);
                    c[y] = colour;
                }
            }
            uint64_t belowBits = 0, leftBits = 0;
            int32_t under = kEmpty;
            for (int y = 0; y < h; ++y) {
                const int32_t colour = c[y];
                const uint64_t valid = colour != kEmpty;
                belowBits |= (valid & (colour == under)) << y;
                leftBits |= (valid & (colour == previous[y])) << y;
                under = colour;
            }
            below[x] = belowBits;
            left[x] = leftBits;
        }
    }
    // Cells inside three of a colour in their column or row: only they can lie in a line.
    uint64_t inColumnTriple[kMaskBits], inRowTriple[kMaskBits];
    uint64_t rowsWithTriples = 0, any = 0;
    for (int x = 0; x < w; ++x) {
        const uint64_t bottom = (below[x] >> 1) & (below[x] >> 2);  // bit y: y, y+1, y+2 alike
        inColumnTriple[x] = bottom | (bottom << 1) | (bottom << 2);
        any |= bottom;
    }
    for (int x = 0; x < w; ++x) inRowTriple[x] = 0;
    for (int x = 0; x + 2 < w; ++x) {
        const uint64_t first = left[x + 1] & left[x + 2];  // bit y: x, x+1, x+2 alike
        inRowTriple[x] |= first;
        inRowTriple[x + 1] |= first;
        inRowTriple[x + 2] |= first;
        rowsWithTriples |= first;
    }
    if (!(any | rowsWithTriples)) return {};
    // The same-colour masks of the rows that hold a triple: bit x when (x, y) and (x-1, y) agree.
    uint64_t rowLeft[kMaskBits];
    for (uint64_t rows = rowsWithTriples; rows; rows &= rows - 1) {
        const int y = std::countr_zero(rows);
        uint64_t bits = 0;
        for (int x = 1; x < w; ++x) bits |= ((left[x] >> y) & 1) << x;
        rowLeft[y] = bits;
    }
    const auto most = static_cast<unsigned>(steps);
    auto capped = [most](int n) { return std::min(static_cast<unsigned>(n), most); };

    // The lines in the order of the cell-by-cell union: for each cell its horizontal line
    // (itself, right, left), then its vertical line (itself, up, down), each run looking at most
    // `steps` further cells. The cells are noted first so the result is allocated once.
    uint64_t taken[kMaskBits];
    for (int x = 0; x < w; ++x) taken[x] = 0;
    m_order.resize(static_cast<size_t>(w) * static_cast<size_t>(h) + 1);  // take() writes one past
    int* order = m_order.data();
    int count = 0;
    auto take = [&](int x, int y) {
        const uint64_t bit = uint64_t{1} << y;
        order[count] = x * kMaskBits + y;
        count += (taken[x] & bit) == 0;
        taken[x] |= bit;
    };
    for (int x = 0; x < w; ++x) {
        const uint64_t inRow = inRowTriple[x], inColumn = inColumnTriple[x];
        for (uint64_t marked = inRow | inColumn; marked; marked &= marked - 1) {
            const int y = std::countr_zero(marked);
            if ((inRow >> y) & 1) {
                const unsigned right = capped(std::countr_one((rowLeft[y] >> x) >> 1));
                const unsigned leftward = capped(std::countl_one(rowLeft[y] << (kMaskBits - 1 - x)));
                if (right + leftward >= 2) {
                    take(x, y);
                    for (unsigned k = 1; k <= right; ++k) take(x + static_cast<int>(k), y);
                    for (unsigned k = 1; k <= leftward; ++k) take(x - static_cast<int>(k), y);
                }
            }
            if ((inColumn >> y) & 1) {
                const unsigned up = capped(std::countr_one((below[x] >> y) >> 1));
                const unsigned down = capped(std::countl_one(below[x] << (kMaskBits - 1 - y)));
                if (up + down >= 2) {
                    take(x, y);
                    for (unsigned k = 1; k <= up; ++k) take(x, y + static_cast<int>(k));
                    for (unsigned k = 1; k <= down; ++k) take(x, y - static_cast<int>(k));
                }
            }
        }
    }
    // One piece can fill two cells only when some piece is recorded at a cell other than its
    // own, and only a piece met twice within the lines changes them (the straightforward form
    // ends a run there and lists the piece once): when a piece taken is recorded elsewhere, the
    // straightforward form gives the answer.
    PieceList out(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int x = order[k] / kMaskBits, y = order[k] % kMaskBits;
        const PieceRef& cell = cells[static_cast<size_t>(x) * gridHeight + y];
        if (!fromPlane) {  // a regular plane says every piece is at its own cell
            const GamePiece* piece = cell.Get();
            if (piece->xIndex != x || piece->yIndex != y) return MatchReference::FindAllMatches(*this);
        }
        out[static_cast<size_t>(k)] = cell;
    }
    return out;
}

bool Board::IsCornerMatch(const PieceList& gamePieces) const {
    const GamePiece* reference = nullptr;
    bool vertical = false, horizontal = false;
    for (const PieceRef& entry : gamePieces) {
        const GamePiece* piece = entry.Get();
        if (!piece) continue;
        if (!reference) {
            reference = piece;
            continue;
        }
        if (piece->xIndex == reference->xIndex) {
            if (piece->yIndex != reference->yIndex) vertical = true;
        } else if (piece->yIndex == reference->yIndex) {
            horizontal = true;
        }
    }
    return vertical && horizontal;
}

MatchValue Board::FindMatchValue(const PieceList& gamePieces) const {
    for (const PieceRef& entry : gamePieces)
        if (const GamePiece* piece = entry.Get()) return piece->matchValue;
    return MatchValue::None;
}

PieceList Board::FindAllMatchValue(MatchValue mValue) const {
    PieceList found;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsWithinBounds(x, y)) continue;
            const PieceRef& cell = Grid().At(x, y);
            if (const GamePiece* piece = cell.Get(); piece && piece->matchValue == mValue)
                found.push_back(cell);
        }
    }
    return found;
}

bool Board::IsColorBomb(const GamePiece* gamePiece) const {
    if (!gamePiece) return false;
    const Bomb* bomb = gamePiece->Object().GetComponent<Bomb>();
    return bomb && bomb->bombType == BombType::Color;
}

engine::SceneObject* Board::FindGamePieceByMatchValue(
    const std::vector<engine::Ref<engine::SceneObject>>& prefabs, MatchValue matchValue) const {
    if (matchValue == MatchValue::None) return nullptr;
    for (const auto& prefab : prefabs) {
        engine::SceneObject* object = prefab.Get();
        if (!object) continue;
        const GamePiece* piece = object->GetComponent<GamePiece>();
        if (piece && piece->matchValue == matchValue) return object;
    }
    return nullptr;
}

// Debug highlighting ----------------------------------------------------------------------------

void Board::HighlightTileOff(int x, int y) {
    Tile* tile = TileAt(x, y);
    if (!tile || tile->tileType == TileType::Breakable) return;
    if (auto* renderer = tile->Renderer()) renderer->color.a = 0;
}

void Board::HighlightTileOn(int x, int y, engine::Color col) {
    Tile* tile = TileAt(x, y);
    if (!tile || tile->tileType == TileType::Breakable) return;
    if (auto* renderer = tile->Renderer()) renderer->color = col;
}

void Board::HighlightMatchesAt(int x, int y) {
    HighlightTileOff(x, y);
    for (const PieceRef& entry : FindMatchesAt(x, y, 3))
        if (GamePiece* piece = entry.Get())
            if (auto* renderer = piece->GetComponent<engine::SpriteRenderer>())
                HighlightTileOn(piece->xIndex, piece->yIndex, renderer->color);
}

void Board::HighlightMatches() {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) HighlightMatchesAt(x, y);
}

void Board::HighlightPieces(const PieceList& gamePieces) {
    for (const PieceRef& entry : gamePieces)
        if (GamePiece* piece = entry.Get())
            if (auto* renderer = piece->GetComponent<engine::SpriteRenderer>())
                HighlightTileOn(piece->xIndex, piece->yIndex, renderer->color);
}
