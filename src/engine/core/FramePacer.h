#pragma once
// FramePacer: the pacing of a window's frame loop, apart from any platform. While the picture
// changes, input arrives or a component keeps animating, the loop steps and draws at its frame
// rate (presenting only pictures that changed). After kQuietFrames frames in a row with none of
// these it rests: it waits for an event or for the world's next wake-up (at most kMaxRest), then
// steps the world through the time it rested in frames of kRestFrameTime without drawing, so
// game time and every timer follow real time exactly as when it draws, and looks once whether
// the picture changed.

#include "engine/core/World.h"

namespace engine {

class FramePacer {
  public:
    static constexpr int kQuietFrames = 8;
    static constexpr double kMaxRest = 0.5;
    static constexpr float kRestFrameTime = 1.0f / 60.0f;

    /// After an awake frame was stepped and drawn: whether its picture changed and whether input
    /// (any platform event) arrived for it.
    void AfterFrame(const World& world, bool pictureChanged, bool hadInput);
    /// After a rest: whether the picture changed once the world had caught up.
    void AfterRest(bool pictureChanged);
    /// Back to full rate at once (an event arrived, the window must be drawn again).
    void Wake() { quiet_ = 0; }
    bool Resting() const { return quiet_ >= kQuietFrames; }
    /// How long the loop may wait for an event before the world must step again: the world's
    /// next wake-up, at most kMaxRest.
    double RestSeconds(const World& world) const;
    /// Steps `world` through `seconds` of real time in whole frames of kRestFrameTime (what is
    /// left over is kept for the next call). Returns the frames stepped; `atLeastOne` steps one
    /// frame even when less than a frame is owed (a wake-up due now), paid from the next call.
    int CatchUp(World& world, double seconds, bool atLeastOne);

  private:
    int quiet_ = 0;
    double owed_ = 0;
};

}  // namespace engine
