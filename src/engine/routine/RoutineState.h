#pragma once
// The scheduler's record of one started routine: its chain of coroutine frames, its owner and
// its current wait. Internal to the engine: only the scheduler and Component.cpp include it.

#include <coroutine>
#include <cstdint>

#include "engine/routine/Routine.h"

namespace engine {

/// What a suspended routine chain is waiting for.
enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Until };

/// The control block of one started routine (a chain of awaited routines with one root).
struct RoutineState {
    Routine root;
    Component* owner = nullptr;
    uint32_t refs = 1;  // the owner's list holds one; the scheduler queue and handles add theirs
    uint64_t id = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool queued = false;
    bool inPass = false;  // being resumed by the scheduler's pass
    // The current wait.
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;           // frame in which the wait began
    double waitUntil = 0;            // clock total at which a timed wait is over
    bool (*until)(void*) = nullptr;  // a WaitUntil's test, and the awaiter it reads
    void* untilSelf = nullptr;
    std::coroutine_handle<> resumeAt;

    void Retain() { ++refs; }
    void Release() {
        if (--refs == 0) delete this;
    }
};

}  // namespace engine
