#pragma once
// ParticleManager: makes the effect for a board cell when a piece is cleared, a bomb goes off or a
// breakable tile is hit. The board finds it on the object tagged "ParticleManager".

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ParticleManager : public engine::Component {
  public:
    /// The tag of the object that carries the scene's particle manager.
    static constexpr const char* kTag = "ParticleManager";

    engine::Ref<engine::SceneObject> clearFXPrefab;
    engine::Ref<engine::SceneObject> breakFXPrefab;
    engine::Ref<engine::SceneObject> doubleBreakFXPrefab;
    engine::Ref<engine::SceneObject> bombFXPrefab;

    void Reflect(engine::Reflector& r) override;

    /// The effect of a cleared piece at (x, y, z).
    void ClearPieceFXAt(int x, int y, int z = 0);
    /// The effect of a hit breakable tile: the double break from a hardness of 2 on.
    void BreakTileFXAt(int breakableValue, int x, int y, int z = 0);
    /// The effect of a piece cleared by a bomb blast.
    void BombFXAt(int x, int y, int z = 0);

  private:
    static void PlayAt(const engine::Ref<engine::SceneObject>& effect, int x, int y, int z);
};
