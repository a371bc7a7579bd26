#pragma once
// TimeBonus: decorates a piece template. A piece made from it keeps, by chance, a few bonus
// seconds and shows a glow; clearing it adds them to a timed level. Move levels get no bonus.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

class TimeBonus : public engine::Component {
  public:
    /// Seconds added when the piece is cleared (0 to 5); 0 means no bonus.
    int bonusValue = 5;
    /// The chance (0 to 1) that a new piece keeps its bonus.
    float chanceForBonus = 0.1f;
    /// Glow effect (a particle system) shown on a bonus piece.
    engine::Ref<engine::SceneObject> bonusGlow;
    /// The glow's material per bonus value: entry 0 for 1 second, entry 1 for 2 seconds, ...
    std::vector<engine::AssetRef<engine::Material>> bonusMaterials;
    /// A second glow shown on a bonus piece.
    engine::Ref<engine::SceneObject> ringGlow;

    void Reflect(engine::Reflector& r) override;
    /// First activation (when its piece is made): decides whether the piece keeps its bonus.
    void OnStart() override;

  private:
    void SetActive(bool state);
    void SetupMaterial(int value, engine::SceneObject* glow);
};
