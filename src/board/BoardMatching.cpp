// Board: match finding. The whole-board query makes one pass over a flat copy of the colours,
// built inside the call; the others walk the grid once. Both keep the order and list rules of
// the straightforward forms in MatchReference, and fall back on them when one piece fills two
// cells (which those forms treat specially).

#include <algorithm>
#include <climits>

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
        GamePiece* next = m_allGamePieces.At(x, y).Get();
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
    GamePiece* start = m_allGamePieces.At(x, y).Get();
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
            GamePiece* p = m_allGamePieces.At(cx, cy).Get();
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
        for (int i = 1; i <= right; ++i) out.Add(m_allGamePieces.At(x + i, y).Get());
        for (int i = 1; i <= left; ++i) out.Add(m_allGamePieces.At(x - i, y).Get());
    }
    if (vertical) {
        out.Add(start);
        for (int i = 1; i <= up; ++i) out.Add(m_allGamePieces.At(x, y + i).Get());
        for (int i = 1; i <= down; ++i) out.Add(m_allGamePieces.At(x, y - i).Get());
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
    constexpr int32_t kEmpty = INT32_MIN;
    const int w = std::clamp(width, 0, m_allGamePieces.Width());
    const int h = std::clamp(height, 0, m_allGamePieces.Height());
    const int steps = std::max(std::max(width, height) - 2, 0);  // further cells a run may look at
    m_scan.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    ScanCell* cells = m_scan.data();

    // The flat copy: piece and colour of every cell. One piece can fill two cells only when some
    // piece is recorded at a cell other than its own; then a piece met twice hands over to the
    // straightforward form, which treats it specially.
    bool misplaced = false;
    for (int x = 0; x < w; ++x) {
        const PieceRef* column = &m_allGamePieces.At(x, 0);
        ScanCell* out = cells + x * h;
        for (int y = 0; y < h; ++y) {
            GamePiece* p = column[y].Get();
            out[y].piece = p;
            out[y].color =
                (p && p->matchValue != MatchValue::None) ? static_cast<int32_t>(p->matchValue) : kEmpty;
            out[y].flags = 0;
            out[y].taken = 0;
            if (p) misplaced |= (p->xIndex != x) | (p->yIndex != y);
        }
    }
    if (misplaced) {
        PieceScan seen;
        for (int i = 0; i < w * h; ++i)
            if (cells[i].piece && !seen.Mark(cells[i].piece)) return MatchReference::FindAllMatches(*this);
    }
    // Only a cell inside three in a row of one colour can lie in a line: mark those cells.
    constexpr uint8_t kInColumn = 1, kInRow = 2;
    bool any = false;
    for (int x = 0; x < w; ++x) {
        ScanCell* c = cells + x * h;
        for (int y = 0; y + 2 < h; ++y) {
            const uint8_t triple =
                c[y].color != kEmpty && c[y].color == c[y + 1].color && c[y].color == c[y + 2].color;
            c[y].flags |= triple;
            c[y + 1].flags |= triple;
            c[y + 2].flags |= triple;
            any |= triple;
        }
    }
    for (int x = 0; x + 2 < w; ++x) {
        ScanCell* a = cells + x * h;
        ScanCell* b = a + h;
        ScanCell* c = b + h;
        for (int y = 0; y < h; ++y) {
            const uint8_t triple =
                a[y].color != kEmpty && a[y].color == b[y].color && a[y].color == c[y].color;
            a[y].flags |= triple << 1;
            b[y].flags |= triple << 1;
            c[y].flags |= triple << 1;
            any |= triple;
        }
    }
    if (!any || steps < 1) return {};

    // The lines in the order of the cell-by-cell union: for each cell its horizontal line
    // (itself, right, left), then its vertical line (itself, up, down), each run looking at most
    // `steps` further cells. The cells are noted first so the result is allocated once.
    m_order.clear();
    auto take = [&](int i) {
        if (cells[i].taken) return;
        cells[i].taken = 1;
        m_order.push_back(i);
    };
    auto run = [&](int i, int stride, int room) {  // same-colour cells next to i, at most `steps`
        const int32_t colour = cells[i].color;
        int n = 0;
        const int most = std::min(room, steps);
        while (n < most && cells[i + (n + 1) * stride].color == colour) ++n;
        return n;
    };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int i = x * h + y;
            const uint8_t flags = cells[i].flags;
            if (!flags) continue;
            if (flags & kInRow) {
                const int right = run(i, h, w - 1 - x), left = run(i, -h, x);
                if (right + left >= 2) {
                    take(i);
                    for (int k = 1; k <= right; ++k) take(i + k * h);
                    for (int k = 1; k <= left; ++k) take(i - k * h);
                }
            }
            if (flags & kInColumn) {
                const int up = run(i, 1, h - 1 - y), down = run(i, -1, y);
                if (up + down >= 2) {
                    take(i);
                    for (int k = 1; k <= up; ++k) take(i + k);
                    for (int k = 1; k <= down; ++k) take(i - k);
                }
            }
        }
    }
    PieceList out;
    out.reserve(m_order.size());
    for (int i : m_order) out.emplace_back(cells[i].piece);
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
            const PieceRef& cell = m_allGamePieces.At(x, y);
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
