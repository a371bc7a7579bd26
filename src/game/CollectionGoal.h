#pragma once
// CollectionGoal: one kind of piece a collection level asks for, and how many are still to
// collect. A cleared piece counts when it looks exactly like the template: the very same sprite
// and the same colour (a bomb of that colour looks different and does not count).

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

class GamePiece;

class CollectionGoal : public engine::Component {
  public:
    /// The piece template whose pieces are counted.
    engine::Ref<GamePiece> prefabToCollect;
    /// Pieces still to collect (1 to 50 in the scene); counts down to 0.
    int numberToCollect = 5;

    void Reflect(engine::Reflector& r) override;
    /// First activation: takes the template's sprite renderer.
    void OnStart() override;

    /// Counts the piece when it matches the template; never below 0.
    void CollectPiece(GamePiece* piece);

  private:
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
};
