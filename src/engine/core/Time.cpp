/*
 * Advances a world's clock by one frame and lets game code read the current world's clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void Clock::Advance(float realFrameTime) {
    // A stall of 0.25 s counts as 0.1 s in both totals; at timeScale 0.5 deltaTime is then 0.05.
    // Negative input counts as 0.
    unscaledDeltaTime = std::clamp(realFrameTime, 0.0f, kMaxFrameTime);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;
}

namespace Time {
float DeltaTime() {
    return World::Current().GetClock().deltaTime;
}
float UnscaledDeltaTime() {
    return World::Current().GetClock().unscaledDeltaTime;
}
double TimeSinceStart() {
    return World::Current().GetClock().time;
}
double UnscaledTime() {
    return World::Current().GetClock().unscaledTime;
}
float TimeScale() {
    return World::Current().GetClock().timeScale;
}
void SetTimeScale(float scale) {
    // Zero pauses scaled time; a negative scale would run it backwards.
    World::Current().GetClock().timeScale = std::max(0.0f, scale);
}
int64_t FrameCount() {
    return World::Current().GetClock().frameCount;
}
}  // namespace Time

}  // namespace engine
