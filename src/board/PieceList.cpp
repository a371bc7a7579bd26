/*
 * Hands out the stamps that let unions and scans recognise pieces already taken, and builds the
 * colour plane of a grid. Refresh first turns the cells into codes and masks, then derives
 * neighbour and full-line facts from the masks by bit shifts. PlaneProblem checks a plane against
 * one freshly made from the same cells.
 */
#include "board/PieceList.h"

#include <algorithm>
#include <iterator>

#include "engine/core/ClassField.h"

namespace {
// One counter per world for both kinds of stamp; 64 bits never wrap.
engine::ClassField<uint64_t> g_nextStamp(uint64_t{1});

// Stamps start at 1 while a piece's marks start at 0, so a new piece never looks taken.
uint64_t NewStamp() {
    return g_nextStamp.Get()++;
}
}  // namespace

PieceUnion::PieceUnion() : stamp_(NewStamp()) {}

PieceScan::PieceScan() : stamp_(NewStamp()) {}

PieceList Union(const PieceList& first, const PieceList& second) {
    PieceUnion u(first.size() + second.size());
    u.AddAll(first);
    u.AddAll(second);
    return u.Take();
}

PieceList Union(const PieceList& first, const PieceList& second, const PieceList& third) {
    PieceUnion u(first.size() + second.size() + third.size());
    u.AddAll(first);
    u.AddAll(second);
    u.AddAll(third);
    return u.Take();
}

void PieceGrid::Refresh() const {
    const std::vector<PieceRef>& cells = std::as_const(*this).Cells();
    const int w = Width(), h = Height();
    references_.assign(cells.begin(), cells.end());
    plane_.codes.resize(cells.size());
    plane_.regular = true;
    plane_.hasMasks = cells.size() <= 64;
    std::fill(std::begin(plane_.masks), std::end(plane_.masks), uint64_t{0});
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const size_t i = static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y);
            uint8_t code = kNoPiece;
            if (const GamePiece* piece = cells[i].Get()) {
                const auto value = static_cast<int32_t>(piece->matchValue);
                if (value >= 0 && value <= static_cast<int32_t>(MatchValue::None)) {
                    // The shift by one keeps code 0 free for cells without a piece.
                    code = static_cast<uint8_t>(value + 1);
                } else {
                    plane_.regular = false;  // a colour outside the list: the queries read the pieces
                    code = kNoneCode;
                }
                // Codes carry no position, so a piece recorded at another cell must send the
                // queries back to the pieces.
                if (piece->xIndex != x || piece->yIndex != y) plane_.regular = false;
            }
            plane_.codes[i] = code;
            if (plane_.hasMasks) plane_.masks[code] |= uint64_t{1} << i;
        }
    }
    plane_.sameBelow = plane_.sameLeft = 0;
    plane_.fullRow = plane_.fullColumn = false;
    if (plane_.hasMasks && w > 0 && h > 0) {
        // One bit for each cell of a column: h = 3 gives 0b111. Shifting a 64-bit value by 64 is
        // undefined, hence the separate case.
        const uint64_t column = h >= 64 ? ~uint64_t{0} : (uint64_t{1} << h) - 1;
        uint64_t aboveBottom = 0;
        // Covers each cell except the bottom one of its column. With h = 3, shifting left by 1
        // moves the top of column 0 (bit 2) to the bottom of column 1 (bit 3), which is no
        // neighbour; this mask removes it.
        for (int x = 0; x < w; ++x) aboveBottom |= (column & ~uint64_t{1}) << (x * h);
        for (int code = kNoPiece + 1; code < kNoneCode; ++code) {
            const uint64_t m = plane_.masks[code];
            plane_.sameBelow |= m & (m << 1) & aboveBottom;
            // A shift by h lands each cell on its right-hand neighbour. At h = 64 there is just
            // one column, so nothing lies to the left.
            if (h < 64) plane_.sameLeft |= m & (m << h);
        }
        uint64_t rows = column;
        for (int x = 0; x < w; ++x) {
            const uint64_t below = (plane_.sameBelow >> (x * h)) & column;
            if (x > 0) rows &= (plane_.sameLeft >> (x * h)) & column;
            // The bottom cell has nothing below it, so its bit is set by hand: with h = 3, 0b110
            // becomes 0b111, a full column.
            plane_.fullColumn |= (below | 1) == column;
        }
        plane_.fullRow = rows != 0;
    }
    stale_ = false;
}

std::string PieceGrid::PlaneProblem() const {
    if (stale_) return "";  // the next query makes it again
    if (!SameReferences()) return "a cell was written without the plane being told";
    // The copy starts stale, so Colours builds its plane anew and leaves the one under test
    // untouched.
    const PieceGrid fresh(*this);
    const Plane& truth = fresh.Colours();
    for (size_t i = 0; i < truth.codes.size(); ++i)
        if (truth.codes[i] != plane_.codes[i])
            return "cell " + std::to_string(i) + " holds colour code " + std::to_string(truth.codes[i]) +
                   ", the plane says " + std::to_string(plane_.codes[i]);
    if (truth.regular != plane_.regular) return "the plane's regular flag is out of date";
    if (truth.hasMasks &&
        !std::equal(std::begin(truth.masks), std::end(truth.masks), std::begin(plane_.masks)))
        return "the plane's colour masks are out of date";
    return "";
}
