#pragma once
// Frame timing of the current world: scaled and real frame time, totals, time scale, frame count.

#include <cstdint>

namespace engine {

/// The clock state one world keeps; advanced once per frame before any component runs.
struct Clock {
    static constexpr float kMaxFrameTime = 0.1f;
    float deltaTime = 0;          // scaled, capped
    float unscaledDeltaTime = 0;  // real, capped
    double time = 0;              // sum of scaled frame times
    double unscaledTime = 0;      // sum of real frame times
    float timeScale = 1;
    int64_t frameCount = 0;

    void Advance(float realFrameTime);
};

/// Static access to the current world's clock, as game code expects it.
namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
double TimeSinceStart();
double UnscaledTime();
float TimeScale();
void SetTimeScale(float scale);
int64_t FrameCount();
}  // namespace Time

}  // namespace engine
