#pragma once
// Mixer: mixes the playing audio sources of a world into mono float samples at a device's rate
// (a clip's 16-bit samples are read as floats), honouring each source's pitch (resampled with
// linear interpolation), volume (0..1), mute and loop. It keeps its own play cursor per source, so it can run
// ahead of the frame a little, as an audio queue needs. The SDL backend feeds its output to the audio device;
// tests call it directly.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace engine {

class World;

/// The listener's volumes (each 0..1) for the whole game, as a settings screen sets them: the master
/// volume multiplies every source, a group's volume the sources of that group. All start at 1.
namespace AudioListener {
float Volume();
void SetVolume(float volume);
float GroupVolume(AudioGroup group);
void SetGroupVolume(AudioGroup group, float volume);
}  // namespace AudioListener

class Mixer {
  public:
    /// Multiplies every source, on top of AudioListener::Volume().
    float masterVolume = 1;
    /// A source first seen playing at a position under this many seconds starts from its
    /// beginning rather than at its position: it began since the last mix and none of it has been
    /// heard. A mix that runs once per device callback sets about the callback's period, so no
    /// effect loses its start while it waits for the next callback. 0: every source starts at its
    /// position.
    double freshWithin = 0;

    /// The gain a source is mixed at in the current world: 0 when muted, else its volume (taken
    /// as 0..1) x masterVolume x the listener's volume x the volume of the source's group.
    float Gain(const AudioSource& source) const;
    /// Adds `frames` samples of every playing source of `world` to `out` (which it clears first).
    void Mix(World& world, float* out, int frames, int rate);
    /// Number of sources being mixed.
    size_t VoiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        Ref<AudioSource> source;
        uint32_t playCount = 0;
        double cursor = 0;  // in clip samples
        bool finished = false;
    };
    /// Adds one voice's next `frames` samples (resampled by `step`) to `out`.
    template <typename Sample>
    static void MixVoice(Voice& v, const Sample* samples, size_t n, bool loop, double step, float gain,
                         float* out, int frames);
    std::vector<Voice> voices_;
};

}  // namespace engine
