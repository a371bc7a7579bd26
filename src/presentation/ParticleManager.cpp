/*
 * Copies an effect template to a board position and starts the copy. The public methods only
 * choose the template; PlayAt does the work and skips a template that is not set.
 */
#include "presentation/ParticleManager.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "presentation/ParticlePlayer.h"

using namespace engine;

void ParticleManager::Reflect(Reflector& r) {
    r.Field("clearFXPrefab", clearFXPrefab);
    r.Field("breakFXPrefab", breakFXPrefab);
    r.Field("doubleBreakFXPrefab", doubleBreakFXPrefab);
    r.Field("bombFXPrefab", bombFXPrefab);
}

void ParticleManager::PlayAt(const Ref<SceneObject>& effect, int x, int y, int z) {
    SceneObject* original = effect.Get();
    if (!original) return;
    SceneObject* copy =
        Instantiate(*original, Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    // The player's Play also schedules the copy's destruction, so no reference to it is kept here.
    if (auto* player = copy ? copy->GetComponent<ParticlePlayer>() : nullptr) player->Play();
}

void ParticleManager::ClearPieceFXAt(int x, int y, int z) {
    PlayAt(clearFXPrefab, x, y, z);
}

void ParticleManager::BreakTileFXAt(int breakableValue, int x, int y, int z) {
    // A value of 2 or more takes the double break; 1 or less takes the single one.
    PlayAt(breakableValue > 1 ? doubleBreakFXPrefab : breakFXPrefab, x, y, z);
}

void ParticleManager::BombFXAt(int x, int y, int z) {
    PlayAt(bombFXPrefab, x, y, z);
}
