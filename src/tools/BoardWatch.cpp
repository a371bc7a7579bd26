/*
 * Inspects a board without changing it. The small queries tell whether it accepts input, has
 * moving pieces or is at rest, and Faults cross-checks the grid against the pieces' own records,
 * the tiles, the colour plane and the collectible counter.
 */
#include "tools/BoardWatch.h"

#include <unordered_map>

#include "board/Board.h"
#include "board/Collectible.h"
#include "board/GamePiece.h"
#include "board/Tile.h"

namespace {
std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}
}  // namespace

bool BoardWatch::TakesInput(const Board& board) {
    return board.PlayerInputEnabled() && !board.isRefilling && !board.isSwiping;
}

// Searches the board's child objects rather than the grid, so a moving piece counts even when no
// cell refers to it.
bool BoardWatch::AnyPieceMoving(const Board& board) {
    for (const GamePiece* piece : board.Object().GetComponentsInChildren<GamePiece>())
        if (piece->IsMoving()) return true;
    return false;
}

bool BoardWatch::HasPieces(const Board& board) {
    for (const auto& cell : board.AllGamePieces().Cells())
        if (cell) return true;
    return false;
}

// Without a tile the indices themselves serve as coordinates: cell (2, 3) gives the point (2, 3).
engine::Vec2 BoardWatch::CellPoint(const Board& board, int x, int y) {
    if (const Tile* tile = board.TileAt(x, y)) {
        const engine::Vec3 p = tile->Object().Position();
        return {p.x, p.y};
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Both tests are needed, because the input flags say nothing about a piece still in motion.
bool BoardWatch::IsIdle(const Board& board) {
    return TakesInput(board) && !AnyPieceMoving(board);
}

std::vector<std::string> BoardWatch::Faults(const Board& board) {
    std::vector<std::string> faults;
    std::unordered_map<const GamePiece*, std::string> seen;
    int collectibles = 0;
    const PieceGrid& grid = board.AllGamePieces();
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const GamePiece* piece = grid.At(x, y).Get();
            if (!piece) continue;
            if (piece->xIndex != x || piece->yIndex != y)
                faults.push_back("the piece in cell " + Cell(x, y) + " records " +
                                 Cell(piece->xIndex, piece->yIndex));
            // emplace keeps the first cell stored for a piece. One found in (0, 1), (2, 0) and (2,
            // 4) gives two messages, each naming (0, 1) first.
            auto [it, fresh] = seen.emplace(piece, Cell(x, y));
            if (!fresh) faults.push_back("one piece is in cells " + it->second + " and " + Cell(x, y));
            if (const Tile* tile = board.TileAt(x, y); tile && tile->tileType == TileType::Obstacle)
                faults.push_back("obstacle cell " + Cell(x, y) + " holds a piece");
            // Counted per cell, so a collectible sitting in two cells adds two and can also upset
            // the total compared below.
            if (dynamic_cast<const Collectible*>(piece)) ++collectibles;
        }
    }
    // An empty text from PlaneProblem means it found no disagreement.
    if (const std::string problem = grid.PlaneProblem(); !problem.empty())
        faults.push_back("the colour plane disagrees with the grid: " + problem);
    if (collectibles != board.collectibleCount)
        faults.push_back("collectibleCount is " + std::to_string(board.collectibleCount) + " but " +
                         std::to_string(collectibles) + " collectibles are on the board");
    return faults;
}
