// Pacing of a window's loop: when the world next needs a frame (timed waits, delayed calls,
// wake-ups asked for), when the loop may rest, and that resting through time and then catching
// up gives the same game as stepping through it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/FramePacer.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr float kFrame = 1.0f / 60.0f;

struct Host : Component {};

Routine Wait(float seconds, bool real) {
    if (real)
        co_await WaitForRealSeconds{seconds};
    else
        co_await WaitForSeconds{seconds};
}
// Reads the flag through the pointer at each resume, so the bool has to outlive the routine.
Routine Poll(const bool* flag) {
    while (!*flag) co_await NextFrame{};
}
// Asks for a wake-up in every frame, as a timer counted in its update does.
struct Asker : Component {
    double seconds = 0.7;
    void OnUpdate() override { World::Current().WakeUpWithin(seconds); }
};
// Notes the game time and frame at which its wait ends, and counts its own time in its update.
struct Recorder : Component {
    // Stays at -1 until the wait ends, as does firedFrame, so a wait that never ended can be told
    // from one that ended at time or frame 0.
    double firedAt = -1;
    int64_t firedFrame = -1;
    float counted = 0;
    void OnUpdate() override { counted += Time::DeltaTime(); }
    Routine Run(float seconds) {
        co_await WaitForSeconds{seconds};
        firedAt = Time::TimeSinceStart();
        firedFrame = Time::FrameCount();
    }
};

}  // namespace

TEST(FramePacing, TheNextWakeUpIsTheEarliestTimedWaitCallOrRequest) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<void(World&, Host&)> setUp;
        double expected;
    };
    // Static, so that the lambda without captures can take its address and it outlives the routine
    // polling it.
    static bool never = false;
    // The expected values are real seconds. A scaled wait of 2 at time scale 0.5 takes 2 / 0.5 =
    // 4, and at scale 0 it never ends; real waits and calls ignore the scale, so 0.75 stays 0.75
    // at double speed.
    const Case cases[] = {
        {"nothing waits", 1, [](World&, Host&) {}, kNever},
        {"a routine polling each frame does not count", 1,
         [](World&, Host& h) { h.StartRoutine(Poll(&never)); }, kNever},
        {"a scaled wait", 1, [](World&, Host& h) { h.StartRoutine(Wait(2, false)); }, 2},
        {"a scaled wait at half speed", 0.5f, [](World&, Host& h) { h.StartRoutine(Wait(2, false)); }, 4},
        {"a scaled wait at time scale 0", 0, [](World&, Host& h) { h.StartRoutine(Wait(2, false)); }, kNever},
        {"a real wait at time scale 0", 0, [](World&, Host& h) { h.StartRoutine(Wait(1.5f, true)); }, 1.5},
        {"a delayed call", 1,
         [](World& w, Host& h) {
             w.InvokeLater(
                 &h, [] {}, 3);
         },
         3},
        {"a real delayed call at double speed", 2,
         [](World& w, Host& h) {
             w.InvokeLater(
                 &h, [] {}, 0.75f, true);
         },
         0.75},
        {"the earliest of several", 1,
         [](World& w, Host& h) {
             h.StartRoutine(Wait(2, false));
             h.StartRoutine(Wait(1, true));
             w.InvokeLater(
                 &h, [] {}, 3);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Host* host = world.CreateObject("host")->AddComponent<Host>();
        // Time's static calls act on the current world, which is the one just built.
        Time::SetTimeScale(c.timeScale);
        c.setUp(world, *host);
        // Infinity gets a check of its own, as the difference of two infinities is NaN and fits no
        // tolerance.
        auto expectWake = [&world](double expected) {
            if (std::isinf(expected))
                EXPECT_TRUE(std::isinf(world.SecondsToNextWakeUp())) << world.SecondsToNextWakeUp();
            else
                EXPECT_NEAR(world.SecondsToNextWakeUp(), expected, 1e-6);
        };
        expectWake(c.expected);
        // Five steps, not one of 0.5: the clock caps a frame at 0.1 s, so a single long step would
        // move it by only 0.1.
        world.StepFrames(5, 0.1f);  // half a real second later
        // A wait of 2 has 1.5 left. At half speed 0.25 scaled seconds have passed, leaving 1.75 /
        // 0.5 = 3.5, which is 4 - 0.5. Infinity less 0.5 is still infinity.
        expectWake(c.expected - 0.5);
    }
}

TEST(FramePacing, AWakeUpAskedForHoldsForTheFrameThatAskedOnly) {
    World world;
    Asker* asker = world.CreateObject("asker")->AddComponent<Asker>();
    world.Step(kFrame);
    EXPECT_NEAR(world.SecondsToNextWakeUp(), 0.7, 1e-6);
    // A disabled asker gets no update and so asks for nothing. The earlier request must be gone by
    // the next frame, not counted down to 0.7 less one frame.
    asker->SetEnabled(false);
    world.Step(kFrame);
    EXPECT_TRUE(std::isinf(world.SecondsToNextWakeUp()));
}

TEST(FramePacing, FadesAndParticlesInFlightKeepTheLoopAwake) {
    World world;
    SceneObject* ui = world.CreateObject("image");
    ui->AddComponent<RectTransform>();
    Image* image = ui->AddComponent<Image>();
    world.Step(kFrame);
    EXPECT_FALSE(world.Animating());
    image->CrossFadeAlpha(0, 0.5f, true);
    world.Step(kFrame);
    EXPECT_TRUE(world.Animating());
    // 40 frames are about 0.67 s, past the end of the 0.5 s fade.
    world.StepFrames(40, kFrame);
    EXPECT_FALSE(world.Animating());

    ParticleSystem* ps = world.CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->startLifetime = 0.2f;
    ps->rateOverTime = 50;
    ps->Play();
    world.Step(kFrame);
    EXPECT_TRUE(world.Animating());
    ps->Stop();
    // 30 frames are 0.5 s, well over the 0.2 s a particle lives.
    world.StepFrames(30, kFrame);  // the last particles die
    EXPECT_FALSE(world.Animating());
}

TEST(FramePacing, TheLoopRestsAfterQuietFramesAndWakesOnAnyChange) {
    World world;
    world.Step(kFrame);
    struct Case {
        const char* name;
        bool changed, input;
    };
    const Case wakers[] = {{"a changed picture", true, false}, {"input", false, true}};
    for (const Case& c : wakers) {
        SCOPED_TRACE(c.name);
        // A fresh pacer for each case, so no quiet frames carry over from the one before.
        FramePacer pacer;
        // One frame short of the limit, to pin down that the rest begins with exactly the
        // kQuietFrames-th quiet frame.
        for (int i = 0; i < FramePacer::kQuietFrames - 1; ++i) pacer.AfterFrame(world, false, false);
        EXPECT_FALSE(pacer.Resting());
        pacer.AfterFrame(world, false, false);
        EXPECT_TRUE(pacer.Resting());
        pacer.AfterFrame(world, c.changed, c.input);
        EXPECT_FALSE(pacer.Resting());
    }
    FramePacer pacer;
    for (int i = 0; i < FramePacer::kQuietFrames; ++i) pacer.AfterFrame(world, false, false);
    // A rest that ends with false goes on resting without new quiet frames; only true ends it.
    pacer.AfterRest(false);
    EXPECT_TRUE(pacer.Resting());
    pacer.AfterRest(true);
    EXPECT_FALSE(pacer.Resting());
    EXPECT_DOUBLE_EQ(pacer.RestSeconds(world), FramePacer::kMaxRest);  // nothing due: the longest rest
}

TEST(FramePacing, RestingThroughTimeThenCatchingUpPlaysTheSameGameAsSteppingThroughIt) {
    auto make = [](World& w) {
        Recorder* r = w.CreateObject("recorder")->AddComponent<Recorder>();
        r->StartRoutine(r->Run(2.5f));
        return r;
    };
    // Building a World makes it the current one, so the rested game is played out in full before
    // the stepped world is built.
    World rested;
    Recorder* b = make(rested);
    FramePacer pacer;
    // Wakes for the wait, then for the rest of five seconds in uneven sleeps.
    const double firstSleep = rested.SecondsToNextWakeUp();
    EXPECT_NEAR(firstSleep, 2.5, 1e-6);
    pacer.CatchUp(rested, firstSleep, true);
    // These sleeps add up to 2.5 s, which with the first 2.5 makes 5 s, or 300 frames at 60 a
    // second. Most are not whole frames (0.77 s is 46.2), hence the tolerance of one frame.
    for (double sleep : {0.001, 0.3, 0.77, 1.0, 0.429}) pacer.CatchUp(rested, sleep, false);
    const int64_t frames = rested.GetClock().frameCount;
    EXPECT_NEAR(static_cast<double>(frames), 300, 1);

    World stepped;
    Recorder* a = make(stepped);
    // Steps as many frames as the rested world counted, not a fixed 300, so both games are
    // compared at the same frame.
    for (int64_t i = 0; i < frames; ++i) stepped.Step(kFrame);

    // Without this, two waits that never ended would both hold -1 and pass as equal.
    ASSERT_GE(b->firedFrame, 0);
    EXPECT_EQ(b->firedFrame, a->firedFrame);
    EXPECT_NEAR(b->firedAt, a->firedAt, 1e-6);
    EXPECT_NEAR(rested.GetClock().time, stepped.GetClock().time, 1e-6);
    // A looser tolerance than for the clocks: counted is a float summed over some 300 frames, and
    // each addition can round.
    EXPECT_NEAR(b->counted, a->counted, 1e-4);
}
