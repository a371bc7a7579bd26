#pragma once
// ParticlePlayer: sits on an effect (a template's copy or an object placed in a scene), restarts
// its particle systems and removes the effect after its lifetime.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class ParticlePlayer : public engine::Component {
  public:
    /// Seconds until the effect's object is destroyed.
    float Lifetime = 1;
    /// Schedules the destruction already on first activation.
    bool destroyImediately = true;

    void Reflect(engine::Reflector& r) override;
    /// First activation: schedules the destruction when destroyImediately is set.
    void OnStart() override;
    /// Restarts the effect and destroys its object after Lifetime seconds.
    void Play();
};
