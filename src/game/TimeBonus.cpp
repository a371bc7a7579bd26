/*
 * Decides once, in OnStart, whether a piece keeps its bonus seconds. A failed draw or a level
 * limited by moves sets bonusValue to 0, and that value then switches both glows and selects the
 * glow material.
 */
#include "game/TimeBonus.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"

using namespace engine;

void TimeBonus::Reflect(Reflector& r) {
    r.Field("bonusValue", bonusValue);
    r.Field("chanceForBonus", chanceForBonus);
    r.Field("bonusGlow", bonusGlow);
    r.Field("bonusMaterials", bonusMaterials);
    r.Field("ringGlow", ringGlow);
}

void TimeBonus::OnStart() {
    // With a chance of 0.1 a draw of 0.07 keeps the bonus and a draw of 0.4 clears it.
    if (Random::Range(0.0f, 1.0f) > chanceForBonus) bonusValue = 0;
    // Without a level goal (a board on its own) the drawn chance alone decides.
    const ::LevelGoal* goal = GameManager::Instance()->LevelGoal();
    if (goal && goal->levelCounter == LevelCounter::Moves) bonusValue = 0;
    SetActive(bonusValue != 0);
    if (bonusValue != 0) SetupMaterial(bonusValue - 1, bonusGlow.Get());
}

void TimeBonus::SetActive(bool state) {
    if (SceneObject* glow = bonusGlow.Get()) glow->SetActive(state);
    if (SceneObject* ring = ringGlow.Get()) ring->SetActive(state);
}

void TimeBonus::SetupMaterial(int value, SceneObject* glow) {
    if (bonusMaterials.empty()) return;
    // Bonus 5 arrives as index 4; with only three materials it is clamped to 2, the last entry.
    value = std::clamp(value, 0, static_cast<int>(bonusMaterials.size()) - 1);
    const AssetRef<Material>& material = bonusMaterials[static_cast<size_t>(value)];
    if (!material || !glow) return;
    if (auto* particles = glow->GetComponent<ParticleSystem>()) particles->material = material;
}
