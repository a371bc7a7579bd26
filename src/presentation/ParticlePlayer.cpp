/*
 * Gathers the particle systems under an effect object, restarts them on request and schedules the
 * object's removal, so whoever spawns an effect need not track it.
 */
#include "presentation/ParticlePlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void ParticlePlayer::Reflect(engine::Reflector& r) {
    r.Field("allParticles", allParticles);
    r.Field("Lifetime", Lifetime);
    r.Field("destroyImediately", destroyImediately);
    r.Method("Play", &ParticlePlayer::Play);
}

void ParticlePlayer::OnStart() {
    // Entries set beforehand are dropped, so the list ends up holding just the systems found under
    // this object.
    allParticles.clear();
    for (engine::ParticleSystem* system : Object().GetComponentsInChildren<engine::ParticleSystem>())
        allParticles.emplace_back(system);
    if (destroyImediately) engine::Destroy(&Object(), Lifetime);
}

void ParticlePlayer::Play() {
    for (const engine::Ref<engine::ParticleSystem>& system : allParticles) {
        if (!system) continue;
        system->Stop();
        system->Play();
    }
    engine::Destroy(&Object(), Lifetime);
}
