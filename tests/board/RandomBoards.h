#pragma once
// Seeded random piece grids for comparing the board's fast queries with their straightforward
// forms: empty cells, None and Wild pieces, destroyed pieces and, now and then, one piece
// entered in two cells.

#include <random>
#include <vector>

#include "BoardFixture.h"

class RandomBoards {
  public:
    /// A pool of live pieces and a few destroyed ones for a board of up to side x side cells.
    RandomBoards(BoardFixture& f, engine::World& world, Board* board, int side) : board_(board), side_(side) {
        board->width = side;
        board->height = side;
        world.Step(1 / 60.0f);
        for (int i = 0; i < side * side; ++i) pool_.push_back(f.PlacePiece("R", 0, 0));
        std::vector<GamePiece*> doomed;
        for (int i = 0; i < 4; ++i) doomed.push_back(f.PlacePiece("R", 0, 0));
        for (GamePiece* p : doomed) dead_.emplace_back(p);
        for (GamePiece* p : doomed) engine::Destroy(&p->Object());
        world.Step(1 / 60.0f);
        for (const PieceRef& r : dead_)
            if (r) ADD_FAILURE() << "a destroyed piece still reads as present";
    }

    /// Fills a random width x height part of the grid. `colours` is how many of the six
    /// colours are used (fewer make more lines); None and Wild pieces are mixed in.
    void Fill(std::mt19937& rng, int colours, bool extras = true) {
        std::uniform_int_distribution<int> size(1, side_);
        Fill(rng, size(rng), size(rng), colours, extras);
    }

    void Fill(std::mt19937& rng, int w, int h, int colours, bool extras) {
        PieceGrid& grid = board_->AllGamePieces();
        for (PieceRef& cell : grid.Cells()) cell = nullptr;
        board_->width = w;
        board_->height = h;
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<int> colour(0, colours - 1);
        size_t next = 0;
        std::vector<GamePiece*> placed;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const int roll = extras ? percent(rng) : 99;
                PieceRef& cell = grid.At(x, y);
                if (roll < 8) continue;  // empty
                if (roll < 11) {
                    cell = dead_[static_cast<size_t>(roll) % dead_.size()];
                    continue;
                }
                if (roll < 13 && !placed.empty()) {  // one piece in two cells
                    cell = PieceRef(placed[static_cast<size_t>(percent(rng)) % placed.size()]);
                    continue;
                }
                GamePiece* p = pool_[next++];
                p->matchValue = roll < 16   ? MatchValue::None
                                : roll < 19 ? MatchValue::Wild
                                            : static_cast<MatchValue>(colour(rng));
                p->SetCoord(x, y);
                cell = PieceRef(p);
                placed.push_back(p);
            }
        }
    }

    /// A random list of grid entries (present, empty and destroyed), for the list queries.
    PieceList RandomList(std::mt19937& rng) const {
        const PieceGrid& grid = board_->AllGamePieces();
        std::uniform_int_distribution<int> x(0, board_->width - 1), y(0, board_->height - 1), n(0, 6);
        PieceList list;
        for (int i = n(rng); i > 0; --i) list.push_back(grid.At(x(rng), y(rng)));
        return list;
    }

  private:
    Board* board_;
    int side_;
    std::vector<GamePiece*> pool_;
    PieceList dead_;
};

/// The identities of a list's entries (nullptr for an empty entry).
inline std::vector<const GamePiece*> Identities(const PieceList& list) {
    std::vector<const GamePiece*> out;
    for (const PieceRef& e : list) out.push_back(e.Get());
    return out;
}
