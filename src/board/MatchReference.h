#pragma once
// The straightforward forms of the board's match queries: runs built as lists and joined by
// unions that search their result. The board answers the same queries with faster forms; tests
// hold both to identical lists, and the board falls back on these in the rare grid where one
// piece fills two cells.

#include "board/PieceList.h"
#include "engine/core/Math.h"

class Board;

class MatchReference {
  public:
    static PieceList FindMatches(const Board& board, int startX, int startY, engine::Vec2 searchDirection,
                                 int minLength = 3);
    static PieceList FindVerticalMatches(const Board& board, int startX, int startY, int minLength = 3);
    static PieceList FindHorizontalMatches(const Board& board, int startX, int startY, int minLength = 3);
    static PieceList FindMatchesAt(const Board& board, int x, int y, int minLength = 3);
    static PieceList FindMatchesAt(const Board& board, const PieceList& gamePieces, int minLength = 3);
    static PieceList FindAllMatches(const Board& board);
    /// The union by searching: entries of the first list, then of the second, each once (all
    /// empty entries counting as one).
    static PieceList Union(const PieceList& first, const PieceList& second);
};
