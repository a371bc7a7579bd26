#pragma once
// AudioManager: holds one audio clip set in the scene, for scenes that keep a sound at hand.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class AudioManager : public engine::Component {
  public:
    engine::AssetRef<engine::AudioClip> sound;

    void Reflect(engine::Reflector& r) override;
};
