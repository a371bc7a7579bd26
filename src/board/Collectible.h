#pragma once
// Collectible: a piece that never forms a line and is collected once it reaches the bottom row;
// bomb blasts spare it unless it says otherwise.

#include "board/GamePiece.h"

class Collectible : public GamePiece {
  public:
    bool clearedByBomb = false;
    bool clearedAtBottom = true;

    void Reflect(engine::Reflector& r) override;
    /// On first activation the collectible takes the colour None, whatever its template holds.
    void OnStart() override {
        matchValue = MatchValue::None;
        ColourOrCellChanged();
    }
};
