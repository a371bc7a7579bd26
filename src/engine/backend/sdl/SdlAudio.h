#pragma once
// SdlAudio: the sound output. Opens the default audio device (queued, no audio thread of ours)
// and, once a frame, tops its queue up with about 80 ms of the world's mix (audio/Mixer). Where
// SDL calls the device back on the game's own thread between frames (the web page), it can mix
// the world in that callback instead, so nothing is queued ahead and nothing needs topping up.
// When no device opens, the game plays silently after one information line.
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
    /// Opens the device (SDL's audio subsystem must be started) to be fed by Pump. Failure leaves
    /// it silent.
    SdlAudio();
    /// Opens the device to mix `world` in SDL's callback, `frames` frames a call. The callback
    /// must run on the thread that steps the world, between its steps (the web page's does; on
    /// the desktop SDL calls back on a thread of its own, so the device must be locked around
    /// every change of the world). The world outlives this object.
    SdlAudio(World& world, int frames);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open() const { return device_ != 0; }
    /// Mixes what the device will need next from the world's playing sources (nothing when it
    /// mixes in the callback).
    void Pump(World& world);
    Mixer& GetMixer() { return mixer_; }
    /// Hold SDL's callback off (and let it run again) while the world changes, where it mixes
    /// on a thread of SDL's own.
    void LockDevice() const;
    void UnlockDevice() const;
    /// Seconds of mixed sound queued ahead of the device (0 when it mixes in the callback).
    double QueuedSeconds() const;
    /// Seconds until the world must step again for the sound to go on without a gap: the
    /// queue's next top-up or, mixing in the callback, the end of the first playing clip that
    /// does not loop, counted from the world's last step (so what follows it, such as the next
    /// piece of music, starts on time). Infinity while nothing plays or without a device.
    double SecondsUntilTopUp() const;

  private:
    static void MixInCallback(void* self, Uint8* stream, int bytes);
    void Start(SDL_AudioSpec& want);

    World* callbackWorld_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    Mixer mixer_;
    std::vector<float> mono_, out_;
};

}  // namespace engine
