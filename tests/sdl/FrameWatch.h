#pragma once
// FrameWatch: steps a world frame by frame as the window shows it and flags what a player would
// see for one frame only: a drawn picture that the first activations (OnStart) of components drawn
// before them then change (colour, opacity, position, scale, text, sprite of any object), and,
// with pictures on, a frame whose picture differs much from both its neighbours while they are
// close to each other (a flash). With M3_FLASH_DIR set, the three pictures around each flash, and
// the picture drawn before each such first activation, are written there as PNG files.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/testing/TestWorld.h"

namespace frame_watch {

/// What an object and its active children draw, one line per drawing component ("path what").
std::vector<std::string> LookOf(const engine::SceneObject& root);

class FirstLookProbe;
class LooksBeforeStarts;

class FrameWatch {
  public:
    /// Call before the first scene load: the probe must come first in the frame's update order.
    explicit FrameWatch(engine::test::TestWorld& test, bool pictures = true);
    ~FrameWatch();

    /// One frame; a frame that replaced the scene is not drawn, as in the window.
    void Step();
    void StepSeconds(float seconds);
    /// Steps until `done` holds (checked before each frame); false after `seconds` of frames.
    bool StepUntil(const std::function<bool()>& done, float seconds);

    /// Presses at a screen point, holds for 0.1 s and releases.
    void TapAt(engine::Vec2 screenPoint);
    /// Taps the centre of the named active element; false when there is none.
    bool Tap(const std::string& name);
    /// Presses at `from`, moves to `to` over a few frames and releases there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 6);

    /// What was flagged so far, one line each ("frame N: ...").
    const std::vector<std::string>& Findings() const { return findings_; }
    int Frame() const { return frame_; }

  private:
    friend class FirstLookProbe;
    friend class LooksBeforeStarts;
    struct Pending {
        engine::Ref<engine::SceneObject> object;  // a root object drawn this frame
        std::string starting;                     // the components that start next frame
        std::vector<std::string> look;
    };
    void NoteStarting();
    void RecordLooks();
    void CompareFirstLooks();
    void DrawAndCompare();
    void SavePicture(const std::vector<uint32_t>& pixels, const std::string& name) const;

    engine::test::TestWorld& test_;
    engine::World& world_;
    LooksBeforeStarts* system_ = nullptr;
    std::string starting_;  // what starts next frame, noted when the frame is drawn
    std::vector<Pending> pending_;
    std::vector<std::string> findings_;
    int frame_ = 0;
    bool pictures_;
    std::unique_ptr<engine::Offscreen> target_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    // The last three drawn pictures (oldest first) and their frame numbers.
    std::vector<std::vector<uint32_t>> shots_;
    std::vector<int> shotFrames_;
};

}  // namespace frame_watch
