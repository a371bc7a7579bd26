#include "presentation/PresentationTypes.h"

#include "presentation/AudioManager.h"
#include "presentation/ParticleManager.h"
#include "presentation/ParticlePlayer.h"
#include "presentation/SoundManager.h"

void RegisterPresentationTypes(engine::TypeRegistry& registry) {
    registry.Add<SoundManager>("SoundManager");
    registry.Add<AudioManager>("AudioManager");
    registry.Add<ParticleManager>("ParticleManager");
    registry.Add<ParticlePlayer>("ParticlePlayer");
}
