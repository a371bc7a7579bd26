#pragma once
// SdlAudio: the sound output. Opens the default audio device (queued, no audio thread of ours)
// and, once a frame, tops its queue up with about 80 ms of the world's mix (audio/Mixer). When no
// device opens, the game plays silently after one information line.
// StartAudio starts SDL's audio subsystem with the sound library's own console messages turned
// off, so a machine without a sound device prints only that line.

#include <SDL.h>

#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class World;

class SdlAudio {
  public:
    /// Starts SDL's audio subsystem; false (SDL's error set) when it cannot start. ALSA's error
    /// messages, which it prints to the console for every device it fails to open, are silenced
    /// first (what went wrong still reaches the information line through SDL's error).
    static bool StartAudio();
    /// Opens the device (SDL's audio subsystem must be started). Failure leaves it silent.
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open() const { return device_ != 0; }
    /// Mixes what the device will need next from the world's playing sources.
    void Pump(World& world);
    Mixer& GetMixer() { return mixer_; }
    /// Seconds until the queue must be topped up again for the sound to go on without a gap
    /// (infinity while nothing plays or without a device).
    double SecondsUntilTopUp() const;

  private:
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    Mixer mixer_;
    std::vector<float> mono_, out_;
};

}  // namespace engine
