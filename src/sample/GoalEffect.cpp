/*
 * Runs the goal's particles from a routine, so PlayEffect returns at once and the caller goes on
 * during the delay.
 */
#include "sample/GoalEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"

namespace SampleGame {

void GoalEffect::PlayEffect() {
    StartRoutine(PlayEffectRoutine());
}

engine::Routine GoalEffect::PlayEffectRoutine() {
    co_await engine::WaitForSeconds{_delay};
    // The root is looked up after the wait, so an empty reference at that moment just ends the
    // routine.
    if (engine::SceneObject* root = _particleEffectXform.Get()) {
        for (engine::ParticleSystem* system : root->GetComponentsInChildren<engine::ParticleSystem>()) {
            system->Stop();
            system->Play();
        }
    }
}

void GoalEffect::Reflect(engine::Reflector& r) {
    r.Field("_particleEffectXform", _particleEffectXform);
    r.Field("_delay", _delay);
    r.Method("PlayEffect", &GoalEffect::PlayEffect);
}

}  // namespace SampleGame
