#pragma once
// AudioClip: a named sound, as mono samples. Clips are made from their descriptions in
// assets/sounds/*.json (see audio/SoundArt.h): the length is known at once, the samples are
// synthesised the first time they are asked for (headless runs never need them) and kept as
// 16-bit numbers, half the memory of floats. Clips made in code may set float samples instead.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

class AudioClip : public Asset {
  public:
    /// The scale of the 16-bit samples: a sample s stands for s / kPcmScale.
    static constexpr float kPcmScale = 32767.0f;

    /// The samples of a clip as floats in -1..1, whichever form they are kept in.
    class SampleView {
      public:
        class Iterator {
          public:
            using iterator_category = std::random_access_iterator_tag;
            using value_type = float;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = float;
            Iterator(const SampleView* view, size_t i) : view_(view), i_(i) {}
            float operator*() const { return (*view_)[i_]; }
            Iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator==(const Iterator& o) const { return i_ == o.i_; }
            bool operator!=(const Iterator& o) const { return i_ != o.i_; }

          private:
            const SampleView* view_;
            size_t i_;
        };
        SampleView(const std::vector<float>& floats, const std::vector<int16_t>& pcm)
            : floats_(floats.empty() ? nullptr : floats.data()),
              pcm_(floats.empty() ? pcm.data() : nullptr),
              size_(floats.empty() ? pcm.size() : floats.size()) {}
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        float operator[](size_t i) const {
            return floats_ ? floats_[i] : static_cast<float>(pcm_[i]) / kPcmScale;
        }
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, size_}; }
        bool operator==(const SampleView& o) const {
            if (size_ != o.size_) return false;
            for (size_t i = 0; i < size_; ++i)
                if ((*this)[i] != o[i]) return false;
            return true;
        }

      private:
        const float* floats_;
        const int16_t* pcm_;
        size_t size_;
    };

    int sampleRate = 44100;
    /// Float samples (mono, -1..1) set in code; empty for clips made from descriptions, which keep
    /// theirs as 16-bit. Read either through Samples().
    std::vector<float> samples;
    /// Length in seconds at normal pitch (clips made in code may set only this).
    float length = 0;
    /// Makes the samples on first use (set by the loader).
    std::function<void(AudioClip&)> synthesise;

    float Length() const {
        return length > 0 ? length : static_cast<float>(SampleCount()) / static_cast<float>(sampleRate);
    }
    /// The samples, synthesised now if they were not yet.
    SampleView Samples() {
        if (samples.empty() && pcm_.empty() && synthesise) {
            auto make = std::move(synthesise);
            synthesise = nullptr;
            make(*this);
        }
        return {samples, pcm_};
    }
    /// The 16-bit samples (a synthesiser fills them; each is -32767..32767).
    std::vector<int16_t>& Pcm() { return pcm_; }
    /// Converts a float sample (-1..1, clamped) to the 16-bit form, rounding to the nearest.
    static int16_t ToPcm(float s) {
        if (s != s) return 0;  // not a number
        const float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
        const float scaled = c * kPcmScale;
        return static_cast<int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
    }

  private:
    size_t SampleCount() const { return samples.empty() ? pcm_.size() : samples.size(); }
    std::vector<int16_t> pcm_;
};

}  // namespace engine
