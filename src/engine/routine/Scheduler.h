#pragma once
// The scheduler keeps the routines that wait and resumes those whose wait is over, once per frame,
// in the order in which they began waiting (first in, first out). A routine that waits again as
// soon as it resumes keeps its place, so a piece's move that began before a swap's wait of the
// same length arrives just before that wait ends.

#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace engine {

enum class WaitKind : uint8_t;

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Starts a routine owned by `owner`: its first step runs inside this call.
    RoutineHandle Start(Component* owner, Routine routine);
    /// Stops a routine; a running one stops at its next wait.
    void Stop(RoutineState* state);
    /// Records the wait of a suspending chain (called by the awaitables).
    void Enqueue(RoutineState* state, std::coroutine_handle<> resumeAt, WaitKind kind, double seconds);
    /// Records a WaitUntil: the chain resumes in the first frame in which `done(self)` holds.
    void EnqueueUntil(RoutineState* state, std::coroutine_handle<> resumeAt, bool (*done)(void*), void* self);
    /// Resumes every routine whose wait is over this frame.
    void ResumeDue(const Clock& clock);
    /// Real seconds until the earliest timed wait is over (infinity when none; waits for the next
    /// frame are not counted, nor scaled waits at time scale 0).
    double SecondsToNextDue(const Clock& clock) const;
    /// Number of routine chains waiting (benchmarks and leak checks).
    size_t WaitingCount() const { return queue_.size(); }

    void SetClock(const Clock* clock) { clock_ = clock; }
    /// The routine chain whose code is running now (nullptr outside routines).
    RoutineState* Running() const { return running_; }

  private:
    void Resume(RoutineState* state);
    void Finish(RoutineState* state);
    bool IsDue(const RoutineState* s, const Clock& clock) const;

    const Clock* clock_ = nullptr;
    RoutineState* running_ = nullptr;
    std::vector<RoutineState*> queue_;  // in order of the start of each wait
    std::vector<RoutineState*> keep_;   // scratch for ResumeDue: the routines that wait on
    std::vector<RoutineState*> pass_;   // scratch for ResumeDue: the queue being looked at
    bool inPass_ = false;               // ResumeDue is running
    uint64_t nextId_ = 1;
};

}  // namespace engine
