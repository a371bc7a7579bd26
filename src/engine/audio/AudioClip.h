#pragma once
// AudioClip: a named sound, as mono float samples. Clips are synthesised at start-up from their
// description in assets/sounds.json (tones, noise, envelopes, note sequences).

#include <vector>

#include "engine/core/Assets.h"

namespace engine {

class AudioClip : public Asset {
  public:
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    /// Length in seconds at normal pitch. Clips made without samples (tests) may set it directly.
    float length = 0;
    float Length() const {
        return samples.empty() ? length : static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    }
};

}  // namespace engine
