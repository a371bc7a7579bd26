#pragma once
// BoardWatch: read-only checks of a board that the tools share: whether it is idle (takes input,
// neither refilling nor swapping, no piece moving) and whether its grids hold together.

#include <string>

#include <vector>
#include "engine/core/Math.h"

class Board;

class BoardWatch {
  public:
    /// Input enabled, not refilling, not swapping, and no piece of the board is moving.
    static bool IsIdle(const Board& board);
    /// The board takes a swap now (input enabled, not refilling, not swapping), even while
    /// refilled pieces are still dropping into place.
    static bool TakesInput(const Board& board);
    /// Whether any piece under the board's object is moving.
    static bool AnyPieceMoving(const Board& board);
    /// Whether the grid holds any piece (the board has been set up).
    static bool HasPieces(const Board& board);
    /// The world point a pointer presses for cell (x, y): its tile's position when the tile
    /// exists (a board may stand anywhere), else (x, y).
    static engine::Vec2 CellPoint(const Board& board, int x, int y);

    /// What is wrong with the grids, one line per fault (empty when all holds): a grid piece
    /// whose xIndex/yIndex is not its cell, a piece in two cells, a piece on an obstacle, and a
    /// collectibleCount that differs from the collectibles on the board.
    static std::vector<std::string> Faults(const Board& board);
};
