#pragma once
// Bomb: a piece that clears its row, its column or the 3 x 3 block around it when it is cleared,
// or, as a colour bomb, every piece of its partner's colour when it is swapped.

#include "board/GamePiece.h"

class Bomb : public GamePiece {
  public:
    BombType bombType = BombType::None;

    void Reflect(engine::Reflector& r) override;
};
