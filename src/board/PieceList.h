#pragma once
// Ordered lists and grids of piece references, and the linear union the board builds its lists
// with: the entries of the lists in order, each at its first occurrence only, where every empty
// entry (nothing, or a destroyed piece) counts as the same entry, so a union keeps one empty
// entry at its first place. A union stamps the pieces it has taken instead of scanning its
// growing result.

#include <cstddef>
#include <cstdint>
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

using PieceGrid = Grid2D<PieceRef>;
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
