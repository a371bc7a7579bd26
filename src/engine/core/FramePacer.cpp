/*
 * Counts quiet frames to decide when the loop may rest, then turns rested time into fixed world
 * steps, carrying the remainder in owed_ between calls.
 */
#include "engine/core/FramePacer.h"

#include <algorithm>

namespace engine {

void FramePacer::AfterFrame(const World& world, bool pictureChanged, bool hadInput) {
    if (pictureChanged || hadInput || world.Animating())
        quiet_ = 0;
    else if (quiet_ < kQuietFrames)
        ++quiet_;
}

void FramePacer::AfterRest(bool pictureChanged) {
    if (pictureChanged) quiet_ = 0;
}

double FramePacer::RestSeconds(const World& world) const {
    return std::clamp(world.SecondsToNextWakeUp(), 0.0, kMaxRest);
}

int FramePacer::CatchUp(World& world, double seconds, bool atLeastOne) {
    owed_ += std::max(0.0, seconds);
    int frames = 0;
    while (owed_ >= kRestFrameTime) {
        world.Step(kRestFrameTime);
        owed_ -= kRestFrameTime;
        ++frames;
    }
    // With 0.005 s owed, this step leaves owed_ near -0.0117, so the next call must cover that
    // debt before it steps again.
    if (atLeastOne && frames == 0) {  // a wake-up due now: the frame is paid from the next rest
        world.Step(kRestFrameTime);
        owed_ -= kRestFrameTime;
        ++frames;
    }
    return frames;
}

}  // namespace engine
