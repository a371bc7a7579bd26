/*
 * Supplies the steps of a shuffle, which share no state of their own and work on the grid or list
 * handed to them. Normal pieces are lifted out, the list is permuted, and once the caller has put
 * it back, every piece slides to its cell. Bombs and collectibles keep their cells throughout.
 */
#include "board/BoardShuffler.h"

#include <utility>

#include "board/Bomb.h"
#include "board/Collectible.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

bool BoardShuffler::IsNormalPiece(const GamePiece* piece) {
    if (!piece) return false;
    const engine::SceneObject& object = piece->Object();
    return !object.GetComponent<Bomb>() && !object.GetComponent<Collectible>();
}

PieceList BoardShuffler::RemoveNormalPieces(PieceGrid& allPieces) {
    PieceList pieces;
    for (int x = 0; x < allPieces.Width(); ++x) {
        for (int y = 0; y < allPieces.Height(); ++y) {
            PieceRef& cell = allPieces.At(x, y);
            if (GamePiece* piece = cell.Get(); piece && IsNormalPiece(piece)) {
                pieces.push_back(cell);
                cell = nullptr;
            }
        }
    }
    return pieces;
}

void BoardShuffler::ShuffleList(PieceList& piecesToShuffle) {
    const int count = static_cast<int>(piecesToShuffle.size());
    for (int i = 0; i < count - 1; ++i) {
        // Drawing from i upwards leaves the places already settled alone: with 4 entries and i =
        // 1, r is 1, 2 or 3.
        const int r = engine::Random::Range(i, count);
        if (r != i)
            std::swap(piecesToShuffle[static_cast<size_t>(i)], piecesToShuffle[static_cast<size_t>(r)]);
    }
}

void BoardShuffler::MovePieces(PieceGrid& allPieces, float swapTime) {
    for (int x = 0; x < allPieces.Width(); ++x)
        for (int y = 0; y < allPieces.Height(); ++y)
            if (GamePiece* piece = allPieces.At(x, y).Get()) piece->Move(x, y, swapTime);
}
