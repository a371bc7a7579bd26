#pragma once
// BoardShuffler: takes the ordinary pieces off a deadlocked board, shuffles them and slides every
// piece to the cell that holds it.

#include "board/PieceList.h"
#include "engine/core/Component.h"

class BoardShuffler : public engine::Component {
  public:
    /// Takes every normal piece (neither bomb nor collectible) out of the grid, x outer, y inner.
    PieceList RemoveNormalPieces(PieceGrid& allPieces);
    /// Permutes the list in place with the world's random generator.
    void ShuffleList(PieceList& piecesToShuffle);
    /// Tells every piece of the grid to move to the cell that holds it.
    void MovePieces(PieceGrid& allPieces, float swapTime = 0.5f);

    /// Whether the piece is a normal piece: its object carries neither a Bomb nor a Collectible.
    static bool IsNormalPiece(const GamePiece* piece);
};
