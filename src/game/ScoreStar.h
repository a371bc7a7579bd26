#pragma once
// ScoreStar: one star of the score meter. When its goal is reached it plays its effect and sound
// and, after a delay, shows the lit star; once per level.

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

class ParticlePlayer;

class ScoreStar : public engine::Component {
  public:
    /// The lit star picture, hidden until activated.
    engine::Ref<engine::Image> star;
    engine::Ref<ParticlePlayer> starFX;
    /// Seconds between the effect and the lit star.
    float delay = 0.5f;
    engine::AssetRef<engine::AudioClip> starSound;
    /// Set when the activation begins; never cleared.
    bool activated = false;

    void Reflect(engine::Reflector& r) override;
    /// First activation: hides the lit star.
    void OnStart() override;

    /// Lights the star unless it is already lit or lighting.
    void Activated();

  private:
    void SetActivated(bool state);
    engine::Routine ActivtedRoutine();
};
