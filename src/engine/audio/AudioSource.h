#pragma once
// AudioSource: plays a clip at a volume and pitch, once or looping, and can be muted. Playback
// runs in real time (pausing the game does not stop sound): a clip of length L at pitch p plays
// for L / p seconds. The mixer (audio/Mixer.h) reads every playing source; it takes volumes above
// 1 as 1. A muted source goes on playing silently.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Enum.h"

namespace engine {

/// Which of the listener's group volumes a source is mixed at (see AudioListener in Mixer.h).
enum class AudioGroup { Effects, Music };
ENGINE_ENUM(AudioGroup, Effects, Music)

class AudioSource : public Component {
  public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    AudioGroup group = AudioGroup::Effects;

    void Reflect(Reflector& r) override;
    void OnCreate() override {
        if (playOnAwake) Play();
    }
    void OnUpdate() override;
    void OnDisable() override { Stop(); }

    /// Starts the clip from its beginning (again, when it is playing).
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds of the clip played so far (advances by real time x pitch).
    double Position() const { return position_; }
    /// Advances playback by `seconds` of real time (the frame loop or the mixer calls it).
    void Advance(double seconds);
    /// Counts the Play() calls, so the mixer can tell a restart from a source that plays on.
    uint32_t PlayCount() const { return playCount_; }

  private:
    uint32_t playCount_ = 0;
    bool playing_ = false;
    double position_ = 0;
};

}  // namespace engine
