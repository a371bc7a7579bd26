/*
 * Maps 32-bit generator outputs to integers and floats, and forwards the static functions to the
 * current world's source, which must exist.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
    ++draws_;
    // An empty range still uses up one output, so the sequence moves on as it does for a range of
    // one value.
    if (maxExclusive <= minInclusive) {
        (void)engine_();
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased and fully specified.
    uint64_t m = static_cast<uint64_t>(engine_()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // The result is the product's high half. For span 10 the threshold is 4294967296 mod 10 =
        // 6, so low halves 0 to 5 are redrawn, leaving each result equally many outputs.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(engine_()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return minInclusive + static_cast<int>(m >> 32);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    ++draws_;
    const double u = static_cast<double>(engine_()) / 4294967295.0;  // [0, 1] inclusive
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * u);
}

namespace Random {
int Range(int minInclusive, int maxExclusive) {
    return World::Current().GetRandom().Range(minInclusive, maxExclusive);
}
float Range(float minInclusive, float maxInclusive) {
    return World::Current().GetRandom().Range(minInclusive, maxInclusive);
}
float Value() {
    return World::Current().GetRandom().Value();
}
}  // namespace Random

}  // namespace engine
