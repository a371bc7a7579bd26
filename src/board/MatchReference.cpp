/*
 * Finds runs of one colour by walking outward from a cell and joining the walks. FindMatches
 * covers one direction, the vertical and horizontal forms join two opposite walks, and
 * FindMatchesAt joins both lines for a cell or a list of pieces. Nothing is kept between calls,
 * and the order of joining fixes the order of the result.
 */
#include "board/MatchReference.h"

#include <algorithm>

#include "board/Board.h"

namespace {

bool SameEntry(const PieceRef& a, const PieceRef& b) {
    GamePiece* pa = a.Get();
    GamePiece* pb = b.Get();
    return pa == pb;  // two empty entries are the same entry
}

bool Contains(const PieceList& list, const PieceRef& entry) {
    return std::any_of(list.begin(), list.end(), [&](const PieceRef& e) { return SameEntry(e, entry); });
}

}  // namespace

// Testing against the growing result also drops repeats within a single input list.
PieceList MatchReference::Union(const PieceList& first, const PieceList& second) {
    PieceList out;
    for (const PieceRef& e : first)
        if (!Contains(out, e)) out.push_back(e);
    for (const PieceRef& e : second)
        if (!Contains(out, e)) out.push_back(e);
    return out;
}

PieceList MatchReference::FindMatches(const Board& board, int startX, int startY,
                                      engine::Vec2 searchDirection, int minLength) {
    PieceList matches;
    if (!board.IsWithinBounds(startX, startY)) return matches;
    GamePiece* start = board.PieceAt(startX, startY);
    if (!start) return matches;
    matches.emplace_back(start);
    // The cast truncates after the clamp: 3.0 gives 1, but 0.5 gives 0. With both steps 0 the walk
    // meets its own start, and Contains ends it.
    const int dx = static_cast<int>(std::clamp(searchDirection.x, -1.0f, 1.0f));
    const int dy = static_cast<int>(std::clamp(searchDirection.y, -1.0f, 1.0f));
    const int limit = std::max(board.width, board.height);
    // On a 7 by 9 board limit is 9 and i stops at 7, so one walk holds at most 8 pieces, the start
    // included.
    for (int i = 1; i < limit - 1; ++i) {
        const int x = startX + i * dx, y = startY + i * dy;
        if (!board.IsWithinBounds(x, y)) break;
        GamePiece* next = board.PieceAt(x, y);
        if (!next) break;
        const PieceRef nextRef(next);
        if (next->matchValue != start->matchValue || Contains(matches, nextRef) ||
            next->matchValue == MatchValue::None)
            break;
        matches.push_back(nextRef);
    }
    if (static_cast<int>(matches.size()) >= minLength) return matches;
    return {};
}

PieceList MatchReference::FindVerticalMatches(const Board& board, int startX, int startY, int minLength) {
    // Each walk needs only 2 pieces, because the real minimum applies to the joined run: one match
    // above and one below give two lists of 2, whose union is 3.
    const PieceList up = FindMatches(board, startX, startY, engine::Vec2(0, 1), 2);
    const PieceList down = FindMatches(board, startX, startY, engine::Vec2(0, -1), 2);
    PieceList combined = Union(up, down);
    if (static_cast<int>(combined.size()) >= minLength) return combined;
    return {};
}

PieceList MatchReference::FindHorizontalMatches(const Board& board, int startX, int startY, int minLength) {
    const PieceList right = FindMatches(board, startX, startY, engine::Vec2(1, 0), 2);
    const PieceList left = FindMatches(board, startX, startY, engine::Vec2(-1, 0), 2);
    PieceList combined = Union(right, left);
    if (static_cast<int>(combined.size()) >= minLength) return combined;
    return {};
}

PieceList MatchReference::FindMatchesAt(const Board& board, int x, int y, int minLength) {
    return Union(FindHorizontalMatches(board, x, y, minLength), FindVerticalMatches(board, x, y, minLength));
}

PieceList MatchReference::FindMatchesAt(const Board& board, const PieceList& gamePieces, int minLength) {
    PieceList result;
    // The search starts from the cell the piece has recorded, so that must be current; empty
    // entries add nothing.
    for (const PieceRef& entry : gamePieces)
        if (GamePiece* piece = entry.Get())
            result = Union(result, FindMatchesAt(board, piece->xIndex, piece->yIndex, minLength));
    return result;
}

PieceList MatchReference::FindAllMatches(const Board& board) {
    PieceList result;
    for (int x = 0; x < board.width; ++x)
        for (int y = 0; y < board.height; ++y) result = Union(result, FindMatchesAt(board, x, y, 3));
    return result;
}
