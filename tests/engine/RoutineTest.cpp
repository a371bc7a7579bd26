// The routine contract: first step inside the start call, waits in scaled and real time,
// first-in-first-out resumption, nested routines, stopping, and the g++ 12 traps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Host : Component {};

class Routines : public ::testing::Test {
  protected:
    World world;
    SceneObject* object = world.CreateObject("host");
    Host* host = object->AddComponent<Host>();
    std::vector<std::string> trace;
};

Routine Steps(std::vector<std::string>& trace, std::string name, int frames) {
    trace.push_back(name + ".0");
    for (int i = 1; i <= frames; ++i) {
        co_await NextFrame{};
        trace.push_back(name + "." + std::to_string(i));
    }
}

Routine WaitThenNote(std::vector<std::string>& trace, float seconds, int64_t* frame) {
    co_await WaitForSeconds{seconds};
    *frame = Time::FrameCount();
    trace.push_back("waited");
}

// A move-like routine: adds the frame time before its first wait, like a piece's move.
Routine Mover(float duration, bool* arrived, int64_t* frame) {
    float elapsed = 0;
    while (true) {
        if (elapsed + 1e-6f >= duration) {
            *arrived = true;
            *frame = Time::FrameCount();
            co_return;
        }
        elapsed += Time::DeltaTime();
        co_await NextFrame{};
    }
}

Routine Child(std::vector<std::string>& trace) {
    trace.push_back("child.start");
    co_await NextFrame{};
    trace.push_back("child.end");
}

Routine Parent(std::vector<std::string>& trace) {
    trace.push_back("parent.start");
    co_await Child(trace);
    trace.push_back("parent.after");
}

Routine Immediate(int* count) {
    ++*count;
    co_return;
}

Routine ManyImmediate(int n, int* count) {
    for (int i = 0; i < n; ++i) co_await Immediate(count);
}

Routine UsesCallback(std::function<int()> fn, int* out) {
    co_await NextFrame{};
    *out = fn();
}

// Waits until `flag` is set, by a loop of frame waits or by WaitUntil, and notes when it goes on.
Routine AwaitFlag(std::vector<std::string>& trace, std::string name, const bool& flag, bool byWaitUntil) {
    trace.push_back(name + ".wait");
    if (byWaitUntil) {
        auto set = [&flag] { return flag; };
        co_await WaitUntil{set};
    } else {
        while (!flag) co_await NextFrame{};
    }
    trace.push_back(name + ".on@" + std::to_string(Time::FrameCount()));
}

// Sets `flag` in frame `frame`.
Routine SetFlagIn(std::vector<std::string>& trace, bool& flag, int64_t frame) {
    while (Time::FrameCount() < frame) co_await NextFrame{};
    flag = true;
    trace.push_back("set@" + std::to_string(Time::FrameCount()));
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
}

}  // namespace

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    host->StartRoutine(Steps(trace, "r", 2));
    EXPECT_EQ(trace, (std::vector<std::string>{"r.0"}));
    world.Step(1 / 60.f);
    EXPECT_EQ(trace.back(), "r.1");
    world.Step(1 / 60.f);
    EXPECT_EQ(trace.back(), "r.2");
}

TEST_F(Routines, ResumeFirstInFirstOut) {
    host->StartRoutine(Steps(trace, "a", 1));
    host->StartRoutine(Steps(trace, "b", 1));
    host->StartRoutine(Steps(trace, "c", 1));
    trace.clear();
    world.Step(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.1", "b.1", "c.1"}));
}

struct WaitCase {
    float frameTime;
    float seconds;
    int64_t expectedFrame;
};

class WaitSeconds : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSeconds, ResumesInTheFirstFrameWhoseSummedTimesReachTheWait) {
    const auto& c = GetParam();
    int64_t frame = -1;
    host->StartRoutine(WaitThenNote(trace, c.seconds, &frame));
    for (int i = 0; i < 400 && frame < 0; ++i) world.Step(c.frameTime);
    EXPECT_EQ(frame, c.expectedFrame);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FrameRates, WaitSeconds, ::testing::Values(
    WaitCase{1 / 60.f, 0.3f, 18},
    WaitCase{1 / 30.f, 0.3f, 9},
    WaitCase{1 / 144.f, 0.5f, 72},
    WaitCase{0.25f, 0.3f, 3},
    WaitCase{1 / 60.f, 0.0f, 1}));
// clang-format on

// WaitUntil goes on where a loop of frame waits would: at once when its test holds, otherwise in
// the first frame in which the test holds at the routine's place in the order of waits (a waiter
// ahead of the setter sees the change one frame later than one behind it), at time scale 0 too.
TEST_F(Routines, WaitUntilGoesOnWhereALoopOfFrameWaitsWould) {
    const std::vector<std::string> expected{"ready.wait", "ready.on@0",  "ahead.wait", "behind.wait",
                                            "set@2",      "behind.on@2", "ahead.on@3"};
    for (bool byWaitUntil : {false, true}) {
        SCOPED_TRACE(byWaitUntil ? "WaitUntil" : "loop");
        World w;
        Host* h = w.CreateObject("host")->AddComponent<Host>();
        std::vector<std::string> seen;
        bool already = true, flag = false;
        w.GetClock().timeScale = 0;
        h->StartRoutine(AwaitFlag(seen, "ready", already, byWaitUntil));
        h->StartRoutine(AwaitFlag(seen, "ahead", flag, byWaitUntil));
        h->StartRoutine(SetFlagIn(seen, flag, 2));
        h->StartRoutine(AwaitFlag(seen, "behind", flag, byWaitUntil));
        w.StepFrames(5, 1 / 60.f);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(Routines, AStoppedWaitUntilNeverTestsAgain) {
    int tests = 0;
    auto never = [&tests] {
        ++tests;
        return false;
    };
    auto waiter = [&]() -> Routine { co_await WaitUntil{never}; };
    RoutineHandle handle = host->StartRoutine(waiter());
    world.StepFrames(2, 1 / 60.f);
    EXPECT_EQ(tests, 3);  // once on the start, once a frame
    host->StopRoutine(handle);
    world.StepFrames(2, 1 / 60.f);
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(world.GetScheduler().WaitingCount(), 0u);
}

TEST_F(Routines, ScaledWaitsStopAtTimeScaleZeroWhileRealWaitsGoOn) {
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds{0.1f};
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitForRealSeconds{0.1f};
        realDone = true;
    };
    world.GetClock().timeScale = 0;
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    world.StepFrames(20, 1 / 60.f);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    world.GetClock().timeScale = 1;
    world.StepFrames(6, 1 / 60.f);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, AMoverStartedWithAnEqualWaitFinishesFirst) {
    for (float frameTime : {1 / 30.f, 1 / 60.f, 1 / 144.f}) {
        bool arrived = false;
        int64_t arrivedFrame = -1, waitedFrame = -1;
        bool arrivedBeforeWait = false;
        auto swap = [&]() -> Routine {
            host->StartRoutine(Mover(0.3f, &arrived, &arrivedFrame));
            co_await WaitForSeconds{0.3f};
            arrivedBeforeWait = arrived;
            waitedFrame = Time::FrameCount();
        };
        world.Step(frameTime);  // a swap starts inside a frame, as input arrives
        host->StartRoutine(swap());
        for (int i = 0; i < 100 && waitedFrame < 0; ++i) world.Step(frameTime);
        EXPECT_TRUE(arrivedBeforeWait) << "frame time " << frameTime;
        EXPECT_EQ(arrivedFrame, waitedFrame) << "frame time " << frameTime;
    }
}

TEST_F(Routines, AwaitingARoutineGoesOnInTheFrameItEnds) {
    host->StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent.start", "child.start"}));
    world.Step(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent.start", "child.start", "child.end", "parent.after"}));
}

TEST_F(Routines, DestroyingTheOwnerOrDeactivatingItsObjectStopsItsRoutines) {
    host->StartRoutine(Steps(trace, "a", 10));
    world.Step(1 / 60.f);
    object->SetActive(false);
    world.StepFrames(3, 1 / 60.f);
    EXPECT_EQ(trace.back(), "a.1");

    object->SetActive(true);
    host->StartRoutine(Steps(trace, "b", 5));
    Destroy(object);  // takes effect at the end of the next frame: one more step runs
    world.StepFrames(3, 1 / 60.f);
    EXPECT_EQ(trace.back(), "b.1");
    EXPECT_EQ(world.GetScheduler().WaitingCount(), 0u);
}

TEST_F(Routines, AHandleStopsOneRoutine) {
    RoutineHandle a = host->StartRoutine(Steps(trace, "a", 3));
    host->StartRoutine(Steps(trace, "b", 3));
    EXPECT_TRUE(a.Running());
    host->StopRoutine(a);
    EXPECT_FALSE(a.Running());
    world.StepFrames(3, 1 / 60.f);
    EXPECT_EQ(trace.back(), "b.3");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.1"), 0);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithALogLine) {
    world.Logs().SetEcho(false);
    host->StartRoutine(Throws());
    world.StepFrames(2, 1 / 60.f);
    ASSERT_EQ(world.Logs().Lines().size(), 1u);
    EXPECT_NE(world.Logs().Lines()[0].text.find("routine broke"), std::string::npos);
    EXPECT_NE(world.Logs().Lines()[0].text.find("'host'"), std::string::npos);
}

Routine AwaitsWithNamedCallback(int* out) {
    // g++ 12 can free a lambda temporary passed inside a co_await twice: name it first.
    std::function<int()> callback = [] { return 42; };
    co_await UsesCallback(callback, out);
}

// The g++ 12 traps: a named callback passed to an awaited routine; a long loop of awaited
// routines that never suspend does not deepen the stack (in any build, sanitizers included).
TEST_F(Routines, NamedCallbacksAndLongChainsOfImmediateRoutines) {
    int out = 0;
    host->StartRoutine(AwaitsWithNamedCallback(&out));
    world.Step(1 / 60.f);
    EXPECT_EQ(out, 42);

    int count = 0;
    host->StartRoutine(ManyImmediate(100000, &count));
    EXPECT_EQ(count, 100000);
}

TEST_F(Routines, DelayedCallsRunOnceDueAndNotAfterTheOwnerIsGone) {
    int calls = 0;
    host->InvokeLater([&] { ++calls; }, 0.05f);
    world.StepFrames(2, 1 / 60.f);
    EXPECT_EQ(calls, 0);
    world.StepFrames(1, 1 / 60.f);
    EXPECT_EQ(calls, 1);
    host->InvokeLater([&] { ++calls; }, 0.05f);
    Destroy(object);
    world.StepFrames(10, 1 / 60.f);
    EXPECT_EQ(calls, 1);
}

// Calls added while the due ones run wait for a later frame; a call that ran lets go of what it
// captured by the end of its frame, frame after frame (the lists are reused between frames).
TEST_F(Routines, DelayedCallsAddedWhileCallsRunWaitAndRanCallsReleaseTheirCaptures) {
    auto token = std::make_shared<int>(0);
    host->InvokeLater([this] { trace.push_back("x"); }, 0.05f);
    host->InvokeLater(
        [this, token] {
            trace.push_back("y");
            host->InvokeLater([this, token] { trace.push_back("z"); }, 0);
        },
        0);
    world.Step(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"y"}));
    EXPECT_EQ(token.use_count(), 2);  // the waiting "z" holds it
    world.Step(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(token.use_count(), 1);
    world.StepFrames(3, 1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"y", "z", "x"}));
}
