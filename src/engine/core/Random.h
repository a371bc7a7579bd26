#pragma once
// Seedable random numbers: an integer from a half-open range and a float from an inclusive range.
// The mapping from the generator's bits is our own, so a seed gives the same game on every machine.

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(uint32_t seed = 12345) { Seed(seed); }
    void Seed(uint32_t seed) {
        engine_.seed(seed);
        draws_ = 0;
    }
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    /// How many numbers have been drawn since the last seed (lets tools prove they draw none).
    uint64_t Draws() const { return draws_; }

  private:
    std::mt19937 engine_;
    uint64_t draws_ = 0;
};

/// Static access to the current world's random source.
namespace Random {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float Value();
}  // namespace Random

}  // namespace engine
