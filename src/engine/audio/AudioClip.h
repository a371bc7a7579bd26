#pragma once
// AudioClip: a named sound, as mono float samples. Clips are made from their descriptions in
// assets/sounds/*.json (see audio/SoundArt.h): the length is known at once, the samples are
// synthesised the first time they are asked for (headless runs never need them).

#include <functional>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

class AudioClip : public Asset {
  public:
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1; see Samples()
    /// Length in seconds at normal pitch (clips made in code may set only this).
    float length = 0;
    /// Makes `samples` on first use (set by the loader).
    std::function<void(AudioClip&)> synthesise;

    float Length() const {
        return length > 0 ? length : static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    }
    /// The samples, synthesised now if they were not yet.
    const std::vector<float>& Samples() {
        if (samples.empty() && synthesise) {
            auto make = std::move(synthesise);
            synthesise = nullptr;
            make(*this);
        }
        return samples;
    }
};

}  // namespace engine
