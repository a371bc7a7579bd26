#pragma once
// MoveFinder: the swaps a player can see on a board and what each would clear, read from what the
// board shows (the colour and kind of every piece, the obstacles). It reads the board only; it
// never draws a random number, so the same board always gives the same choice.

#include <optional>
#include <string>
#include <vector>

class Board;

/// One cell as the player sees it.
struct CellView {
    enum class Kind { Empty, Piece, RowBomb, ColumnBomb, AdjacentBomb, ColorBomb, Collectible };
    Kind kind = Kind::Empty;
    int colour = -1;  // the MatchValue of a piece that can match; -1 for none
    bool obstacle = false;
};

/// The board as rows of cells, column x from the left, row y from the bottom.
class BoardView {
  public:
    BoardView() = default;
    BoardView(int width, int height);
    /// What the board shows now.
    static BoardView Of(const Board& board);
    /// From rows of board-dump tokens, top row first ("R", "Rr", "*", "@", ".", "#" for an obstacle).
    static BoardView FromRows(const std::vector<std::string>& rows);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    CellView& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
    const CellView& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<CellView> cells_;
};

/// A swap of two neighbouring cells and what it is worth.
struct Move {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    /// Pieces the swap clears before any cascade (lines through both cells, or a colour bomb's take).
    int cleared = 0;
    /// Bombs the swap sets off or makes (a line with a bomb in it, a line of four or more, a colour
    /// bomb swapped).
    int bombs = 0;
    /// Rows that collectibles fall because pieces below them are cleared (or collectibles taken).
    int collectibleDrop = 0;

    bool operator==(const Move&) const = default;
};

class MoveFinder {
  public:
    /// Every swap of neighbours that clears something, scanning x then y, right then up.
    static std::vector<Move> Moves(const BoardView& view);
    /// The swap a quick player would make: bombs and collectibles first, then the largest clear;
    /// ties go to the lowest, then leftmost, cell. None when no swap clears anything.
    static std::optional<Move> Best(const BoardView& view);
    /// Whether `a` is the better choice of the two.
    static bool Better(const Move& a, const Move& b);
};
