/*
 * Reads a board into a plain grid of cells and rates each swap of two neighbours that would clear
 * something. A view comes from the live board or from text rows; Moves tries the pairs, Evaluate
 * gathers the cleared cells in a CellSet, and Better ranks the outcomes. Row 0 is the bottom, so
 * pieces fall towards smaller y. Only the first clearing is simulated: refills and the matches
 * they may cause are not predicted.
 */
#include "tools/MoveFinder.h"

#include <algorithm>
#include <sstream>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/GamePiece.h"
#include "board/Tile.h"

namespace {

using Kind = CellView::Kind;

/// Marks of the cells a swap clears, with the count kept alongside.
class CellSet {
  public:
    // Keeps a reference to the view, so the view must outlive the set.
    explicit CellSet(const BoardView& view)
        : view_(view), marks_(static_cast<size_t>(view.Width() * view.Height())) {}
    bool Has(int x, int y) const { return marks_[Index(x, y)]; }
    // Cells off the board, empty or already marked are ignored. Callers can therefore add
    // overlapping lines and blasts freely, and the size of Cells() remains the number of distinct
    // cells cleared.
    void Add(int x, int y) {
        if (!view_.Contains(x, y) || view_.At(x, y).kind == Kind::Empty || Has(x, y)) return;
        marks_[Index(x, y)] = true;
        cells_.push_back({x, y});
    }
    const std::vector<std::pair<int, int>>& Cells() const { return cells_; }

  private:
    // Cells are numbered row by row: (3, 2) on a board 8 wide is 19. There is no range check, so
    // Has needs a cell on the board; Add tests that first.
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * view_.Width() + x; }
    const BoardView& view_;
    std::vector<bool> marks_;
    std::vector<std::pair<int, int>> cells_;
};

/// Adds the lines of three or more through (x, y); returns how many cells those lines hold.
int AddLinesThrough(const BoardView& view, int x, int y, CellSet& out) {
    const int colour = view.At(x, y).colour;
    // A negative colour means the piece matches nothing, not even another colourless piece.
    if (colour < 0) return 0;
    auto same = [&](int cx, int cy) { return view.Contains(cx, cy) && view.At(cx, cy).colour == colour; };
    int total = 0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        // Here lo and hi count the equal neighbours on either side. With the piece at x = 3 and
        // its colour at 1, 2 and 4, lo is 2 and hi is 1, a line of four.
        int lo = 0, hi = 0;
        while (same(x - (lo + 1) * dx, y - (lo + 1) * dy)) ++lo;
        while (same(x + (hi + 1) * dx, y + (hi + 1) * dy)) ++hi;
        if (lo + hi + 1 < 3) continue;
        // The shared cell is counted once: a row of three crossing a column of three gives 3 + 2 =
        // 5.
        total += lo + hi + (total == 0 ? 1 : 0);
        for (int i = -lo; i <= hi; ++i) out.Add(x + i * dx, y + i * dy);
    }
    return total;
}

/// Adds what the bombs among the cleared cells blast (row, column, 3 x 3; collectibles spared).
int AddBlasts(const BoardView& view, CellSet& set) {
    int bombs = 0;
    // Looping over the live list while Add extends it could invalidate the iteration. The copy
    // also limits blasts to one round: a bomb reached only by another bomb's blast does not go off
    // in this estimate.
    const auto cleared = set.Cells();  // a copy: blasts add cells
    auto blast = [&](int x, int y) {
        if (view.Contains(x, y) && view.At(x, y).kind != Kind::Collectible) set.Add(x, y);
    };
    for (const auto& [x, y] : cleared) {
        switch (view.At(x, y).kind) {
            case Kind::RowBomb:
                for (int cx = 0; cx < view.Width(); ++cx) blast(cx, y);
                break;
            case Kind::ColumnBomb:
                for (int cy = 0; cy < view.Height(); ++cy) blast(x, cy);
                break;
            case Kind::AdjacentBomb:
                for (int cx = x - 1; cx <= x + 1; ++cx)
                    for (int cy = y - 1; cy <= y + 1; ++cy) blast(cx, cy);
                break;
            default:
                // Skips the count below as well, so plain pieces, collectibles and colour bombs
                // add nothing to the number of bombs.
                continue;
        }
        ++bombs;
    }
    return bombs;
}

/// Rows the collectibles fall (or, when taken, the rows they had left to go).
int CollectibleDrop(const BoardView& view, const CellSet& set) {
    int drop = 0;
    for (int x = 0; x < view.Width(); ++x) {
        int clearedBelow = 0;
        for (int y = 0; y < view.Height(); ++y) {
            const bool cleared = set.Has(x, y);
            // The column is walked from the bottom up. A collectible at y = 4 with two cleared
            // cells beneath it adds 2; if it is cleared itself it adds 5.
            if (view.At(x, y).kind == Kind::Collectible) drop += cleared ? y + 1 : clearedBelow;
            clearedBelow += cleared;
        }
    }
    return drop;
}

Move Evaluate(const BoardView& board, int x1, int y1, int x2, int y2) {
    Move m{x1, y1, x2, y2};
    const CellView& a = board.At(x1, y1);
    const CellView& b = board.At(x2, y2);
    // The set checks emptiness against the unswapped board even when the lines come from the
    // swapped copy. That agrees only because Moves never passes an empty cell: exchanging two
    // occupied cells leaves the same cells occupied.
    CellSet set(board);
    // A colour bomb needs no line, so this branch always clears something and is measured on the
    // board before the swap.
    if (a.kind == Kind::ColorBomb || b.kind == Kind::ColorBomb) {
        if (a.kind == Kind::ColorBomb && b.kind == Kind::ColorBomb) {
            for (int x = 0; x < board.Width(); ++x)
                for (int y = 0; y < board.Height(); ++y) set.Add(x, y);
            // The whole board is already marked, so blasts could add no cell and are not computed.
            m.bombs = 2;
        } else {
            const CellView& partner = a.kind == Kind::ColorBomb ? b : a;
            const bool collectibles = partner.kind == Kind::Collectible;
            for (int x = 0; x < board.Width(); ++x)
                for (int y = 0; y < board.Height(); ++y) {
                    const CellView& c = board.At(x, y);
                    // A collectible as partner takes all collectibles; otherwise all cells of the
                    // partner's colour go. A partner without colour selects nothing here, which
                    // leaves just the two swapped cells.
                    if (collectibles ? c.kind == Kind::Collectible
                                     : (c.colour == partner.colour && c.colour >= 0))
                        set.Add(x, y);
                }
            // The colour bomb does not match its partner's colour, so both swapped cells are added
            // explicitly; Add drops the repeat.
            set.Add(x1, y1);
            set.Add(x2, y2);
            m.bombs = 1 + AddBlasts(board, set);
        }
    } else {
        // Lines are sought on a copy with the two pieces exchanged, through both ends, since
        // either piece may complete one.
        BoardView swapped = board;
        std::swap(swapped.At(x1, y1), swapped.At(x2, y2));
        const int through1 = AddLinesThrough(swapped, x1, y1, set);
        const int through2 = AddLinesThrough(swapped, x2, y2, set);
        if (set.Cells().empty()) return m;
        // Lines totalling four or more cells through a swapped piece score like a bomb. A line of
        // four that contains one row bomb therefore gives 1 + 1 = 2. The drop and the size are
        // read afterwards because the blasts enlarge the set.
        m.bombs = (through1 >= 4) + (through2 >= 4) + AddBlasts(swapped, set);
        m.collectibleDrop = CollectibleDrop(swapped, set);
        m.cleared = static_cast<int>(set.Cells().size());
        return m;
    }
    m.collectibleDrop = CollectibleDrop(board, set);
    m.cleared = static_cast<int>(set.Cells().size());
    return m;
}

}  // namespace

// Negative sizes become 0, giving a view without cells instead of a huge count after the cast.
BoardView::BoardView(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(static_cast<size_t>(width_ * height_)) {}

BoardView BoardView::Of(const Board& board) {
    BoardView view(board.width, board.height);
    for (int x = 0; x < view.width_; ++x) {
        for (int y = 0; y < view.height_; ++y) {
            CellView& cell = view.At(x, y);
            if (const Tile* tile = board.TileAt(x, y)) cell.obstacle = tile->tileType == TileType::Obstacle;
            const GamePiece* piece = board.PieceAt(x, y);
            if (!piece) continue;
            cell.kind = Kind::Piece;
            if (dynamic_cast<const Collectible*>(piece)) {
                cell.kind = Kind::Collectible;
            } else if (const auto* bomb = dynamic_cast<const Bomb*>(piece)) {
                switch (bomb->bombType) {
                    case BombType::Row:
                        cell.kind = Kind::RowBomb;
                        break;
                    case BombType::Column:
                        cell.kind = Kind::ColumnBomb;
                        break;
                    case BombType::Adjacent:
                        cell.kind = Kind::AdjacentBomb;
                        break;
                    case BombType::Color:
                        cell.kind = Kind::ColorBomb;
                        break;
                    // A bomb component with no bomb type is treated as an ordinary piece.
                    case BombType::None:
                        break;
                }
            }
            // Collectibles and colour bombs keep the cell's default colour even if the piece
            // carries a match value.
            if (cell.kind != Kind::Collectible && cell.kind != Kind::ColorBomb &&
                piece->matchValue != MatchValue::None)
                cell.colour = static_cast<int>(piece->matchValue);
        }
    }
    return view;
}

// Tokens are separated by white space and the first string is the top row. The first row sets the
// width: longer rows are cut, and shorter ones leave their remaining cells at the default.
BoardView BoardView::FromRows(const std::vector<std::string>& rows) {
    std::vector<std::vector<std::string>> tokens;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        tokens.emplace_back();
        for (std::string t; in >> t;) tokens.back().push_back(t);
    }
    BoardView view(tokens.empty() ? 0 : static_cast<int>(tokens[0].size()), static_cast<int>(rows.size()));
    static const std::string kLetters = "YBMOGTRCWN";
    for (int r = 0; r < view.height_; ++r) {
        // Turns the text upside down: with three rows, the first becomes y = 2 and the last y = 0.
        const int y = view.height_ - 1 - r;
        for (int x = 0; x < view.width_ && x < static_cast<int>(tokens[r].size()); ++x) {
            const std::string& t = tokens[r][x];
            CellView& cell = view.At(x, y);
            if (t == "#") {
                cell.obstacle = true;
            } else if (t == "*") {
                cell.kind = Kind::ColorBomb;
            } else if (t == "@") {
                cell.kind = Kind::Collectible;
            } else if (t != ".") {
                const size_t colour = kLetters.find(t[0]);
                cell.kind = Kind::Piece;
                // The letter's position is its colour number, so B is 1. N, at position 9, and
                // unknown letters give -1. A second character makes a bomb: Br is a row bomb of
                // colour 1, and anything other than r or c means an adjacent bomb.
                cell.colour = colour == std::string::npos || colour == 9 ? -1 : static_cast<int>(colour);
                if (t.size() > 1)
                    cell.kind = t[1] == 'r'   ? Kind::RowBomb
                                : t[1] == 'c' ? Kind::ColumnBomb
                                              : Kind::AdjacentBomb;
            }
        }
    }
    return view;
}

std::vector<Move> MoveFinder::Moves(const BoardView& view) {
    std::vector<Move> moves;
    for (int x = 0; x < view.Width(); ++x) {
        for (int y = 0; y < view.Height(); ++y) {
            if (view.At(x, y).kind == Kind::Empty) continue;
            // Looking only right and up visits each neighbouring pair once; a full 8 x 8 board has
            // 2 x 7 x 8 = 112 pairs.
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                if (!view.Contains(nx, ny) || view.At(nx, ny).kind == Kind::Empty) continue;
                Move m = Evaluate(view, x, y, nx, ny);
                if (m.cleared > 0) moves.push_back(m);
            }
        }
    }
    return moves;
}

bool MoveFinder::Better(const Move& a, const Move& b) {
    // Bombs and rows dropped weigh the same and outrank size: one bomb with three cells beats a
    // plain clearing of five.
    const int specialA = a.bombs + a.collectibleDrop, specialB = b.bombs + b.collectibleDrop;
    if (specialA != specialB) return specialA > specialB;
    if (a.cleared != b.cleared) return a.cleared > b.cleared;
    // Ties go to the swap nearer the bottom, then to the one further left. Full equality returns
    // false, as a sort's comparison must.
    const int lowA = std::min(a.y1, a.y2), lowB = std::min(b.y1, b.y2);
    if (lowA != lowB) return lowA < lowB;
    return std::min(a.x1, a.x2) < std::min(b.x1, b.x2);
}

std::optional<Move> MoveFinder::Best(const BoardView& view) {
    std::optional<Move> best;
    // Replacing only on a strict improvement keeps the earliest of equal moves, the same one a
    // stable sort with Better puts first. With no moves the result stays empty.
    for (const Move& m : Moves(view))
        if (!best || Better(m, *best)) best = m;
    return best;
}
