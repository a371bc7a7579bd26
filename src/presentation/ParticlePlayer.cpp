#include "presentation/ParticlePlayer.h"

#include "engine/core/SceneObject.h"

void ParticlePlayer::Reflect(engine::Reflector& r) {
    r.Field("Lifetime", Lifetime);
    r.Field("destroyImediately", destroyImediately);
    r.Method("Play", &ParticlePlayer::Play);
}

void ParticlePlayer::OnStart() {
    if (destroyImediately) engine::Destroy(&Object(), Lifetime);
}

void ParticlePlayer::Play() {
    engine::Destroy(&Object(), Lifetime);
}
