#include "board/PieceList.h"

#include "engine/core/ClassField.h"

namespace {
// One counter per world for both kinds of stamp; 64 bits never wrap.
engine::ClassField<uint64_t> g_nextStamp(uint64_t{1});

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
