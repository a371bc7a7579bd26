#pragma once
// ParticlePlayer: sits on an effect (a template's copy or an object placed in a scene), restarts
// its particle systems and removes the effect after its lifetime.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

class ParticlePlayer : public engine::Component {
  public:
    /// The systems that Play restarts (refilled from the object's own on first activation).
    std::vector<engine::Ref<engine::ParticleSystem>> allParticles;
    /// Seconds until the effect's object is destroyed.
    float Lifetime = 1;
    /// Schedules the destruction already on first activation.
    bool destroyImediately = true;

    void Reflect(engine::Reflector& r) override;
    /// First activation: collects the particle systems of the object and its active descendants
    /// and schedules the destruction when destroyImediately is set.
    void OnStart() override;
    /// Restarts the effect and destroys its object after Lifetime seconds.
    void Play();
};
