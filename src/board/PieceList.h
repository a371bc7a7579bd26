#pragma once
// Ordered lists and grids of piece references, and the linear union the board builds its lists
// with: the entries of the lists in order, each at its first occurrence only, where every empty
// entry (nothing, or a destroyed piece) counts as the same entry, so a union keeps one empty
// entry at its first place. A union stamps the pieces it has taken instead of scanning its
// growing result.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/GamePiece.h"
#include "engine/core/Ref.h"

class Tile;

using PieceRef = engine::Ref<GamePiece>;
using PieceList = std::vector<PieceRef>;

/// A [width, height] array, stored column by column (x outer, y inner).
template <typename T>
class Grid2D {
  public:
    Grid2D() = default;
    Grid2D(int width, int height)
        : width_(width > 0 ? width : 0),
          height_(height > 0 ? height : 0),
          cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    T& At(int x, int y) { return cells_[static_cast<size_t>(x) * height_ + y]; }
    const T& At(int x, int y) const { return cells_[static_cast<size_t>(x) * height_ + y]; }
    /// The cells in x-outer, y-inner order.
    std::vector<T>& Cells() { return cells_; }
    const std::vector<T>& Cells() const { return cells_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<T> cells_;
};

/// The board's grid of piece references with a colour plane beside it: one byte a cell (in the
/// grid's cell order) and, for grids of up to 64 cells, one bit mask a colour, so the board's
/// queries read a few bytes instead of a reference and a piece per cell. Any writable access to
/// the cells (At, Cells) makes the plane stale, so it is made again before its next use; a change
/// inside a piece that stays in its cell (its colour, its recorded cell, its destruction) is
/// reported with MarkStale, which the pieces do themselves. Code that keeps a writable reference
/// to a cell across a query calls MarkStale after writing through it.
class PieceGrid : public Grid2D<PieceRef> {
  public:
    /// Cell codes of the plane: no piece (nothing, or a destroyed one), else the colour + 1.
    static constexpr uint8_t kNoPiece = 0;
    static constexpr uint8_t kNoneCode = static_cast<uint8_t>(MatchValue::None) + 1;
    static constexpr int kCodes = kNoneCode + 1;

    /// The plane as the queries read it.
    struct Plane {
        std::vector<uint8_t> codes;  // one per cell, x outer, y inner
        /// Every present piece is recorded at its own cell (so none fills two cells) and has a
        /// known colour: the queries may work on codes alone. Otherwise they read the pieces.
        bool regular = false;
        /// Bit x * Height() + y of masks[code] for each cell of that code (grids of up to 64 cells).
        bool hasMasks = false;
        uint64_t masks[kCodes] = {};
        /// Cells (of colours, not None) that share their colour with the cell below them, or with
        /// the cell to their left; whether some whole row, or whole column, is of one colour.
        uint64_t sameBelow = 0, sameLeft = 0;
        bool fullRow = false, fullColumn = false;
    };

    PieceGrid() = default;
    PieceGrid(int width, int height) : Grid2D<PieceRef>(width, height) {}
    // A copy or move starts with a stale plane: only the grid the pieces report to stays true.
    PieceGrid(const PieceGrid& other) : Grid2D<PieceRef>(other) {}
    PieceGrid(PieceGrid&& other) noexcept : Grid2D<PieceRef>(std::move(other)) {}
    PieceGrid& operator=(const PieceGrid& other) {
        Grid2D<PieceRef>::operator=(other);
        MarkStale();
        return *this;
    }
    PieceGrid& operator=(PieceGrid&& other) noexcept {
        Grid2D<PieceRef>::operator=(std::move(other));
        MarkStale();
        return *this;
    }

    // Writable access may change a cell: the plane is made again before its next use.
    PieceRef& At(int x, int y) {
        stale_ = true;
        return Grid2D<PieceRef>::At(x, y);
    }
    const PieceRef& At(int x, int y) const { return Grid2D<PieceRef>::At(x, y); }
    std::vector<PieceRef>& Cells() {
        stale_ = true;
        return Grid2D<PieceRef>::Cells();
    }
    const std::vector<PieceRef>& Cells() const { return Grid2D<PieceRef>::Cells(); }

    /// A piece in the grid changed its colour or recorded cell, or was destroyed.
    void MarkStale() const { stale_ = true; }
    /// The plane, brought up to date when a cell or a piece changed since it was made.
    const Plane& Colours() const {
        if (stale_) Refresh();
        return plane_;
    }
    /// "" when the plane, wherever it holds itself up to date, agrees with the cells; else the
    /// first difference (the soak checks this after every settled move).
    std::string PlaneProblem() const;

  private:
    bool SameReferences() const {
        const std::vector<PieceRef>& cells = Cells();
        if (references_.size() != cells.size()) return false;
        uintptr_t differ = 0;
        for (size_t i = 0; i < cells.size(); ++i)
            differ |= reinterpret_cast<uintptr_t>(cells[i].Token()) ^
                      reinterpret_cast<uintptr_t>(references_[i].Token());
        return differ == 0;
    }
    void Refresh() const;

    // The references the plane was made from (PlaneProblem compares them with the cells): held,
    // so a token cannot be freed and reused by another piece while the plane still names it.
    mutable std::vector<PieceRef> references_;
    mutable Plane plane_;
    mutable bool stale_ = true;
};

using TileGrid = Grid2D<engine::Ref<Tile>>;

/// Builds the union of lists in one pass. Only one union may be built at a time (the stamps
/// of an inner one would hide those of the outer); the board's operations never nest them.
class PieceUnion {
  public:
    PieceUnion();
    explicit PieceUnion(size_t reserve) : PieceUnion() { list_.reserve(reserve); }

    /// Appends the entry unless it is already in (all empty entries count as one).
    void Add(const PieceRef& entry) {
        GamePiece* piece = entry.Get();
        if (!piece) {
            if (!emptySeen_) {
                emptySeen_ = true;
                list_.push_back(entry);
            }
            return;
        }
        if (piece->m_listMark == stamp_) return;
        piece->m_listMark = stamp_;
        list_.push_back(entry);
    }
    void Add(GamePiece* piece) {
        if (!piece) {
            Add(PieceRef());
            return;
        }
        if (piece->m_listMark == stamp_) return;
        piece->m_listMark = stamp_;
        list_.emplace_back(piece);
    }
    void AddAll(const PieceList& list) {
        for (const PieceRef& e : list) Add(e);
    }
    /// Whether this present piece has been taken.
    bool Contains(const GamePiece* piece) const { return piece && piece->m_listMark == stamp_; }
    bool ContainsEmpty() const { return emptySeen_; }
    size_t Size() const { return list_.size(); }
    const PieceList& List() const { return list_; }
    PieceList Take() { return std::move(list_); }

  private:
    PieceList list_;
    uint64_t stamp_;
    bool emptySeen_ = false;
};

/// The union of two lists.
PieceList Union(const PieceList& first, const PieceList& second);
/// The union of three lists.
PieceList Union(const PieceList& first, const PieceList& second, const PieceList& third);

/// A set of present pieces for membership tests within one call (a second stamp, so it can be
/// used while a union is being built). Only one scan may be open at a time.
class PieceScan {
  public:
    PieceScan();
    /// Marks the piece; false when it was marked already.
    bool Mark(GamePiece* piece) {
        if (piece->m_scanMark == stamp_) return false;
        piece->m_scanMark = stamp_;
        return true;
    }
    void MarkAll(const PieceList& list) {
        for (const PieceRef& e : list)
            if (GamePiece* p = e.Get()) p->m_scanMark = stamp_;
    }
    bool Contains(const GamePiece* piece) const { return piece && piece->m_scanMark == stamp_; }

  private:
    uint64_t stamp_;
};
