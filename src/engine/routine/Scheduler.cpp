#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineState.h"

namespace engine {

namespace {
// Tolerance for summed frame times: 18 frames of 1/60 s reach a wait of 0.3 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

bool Routine::Awaiter::await_ready() const {
    if (!child || child.done()) return true;
    child.promise().state = World::Current().GetScheduler().Running();
    Handle step = child;  // (the older library's handles resume only when not const)
    step.resume();        // its first step, up to its first wait or its end
    return child.done();
}

void Routine::Awaiter::await_suspend(Handle parent) const noexcept {
    child.promise().continuation = parent;  // the child resumes the parent when it ends
}

void Routine::Awaiter::await_resume() const {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    World::Current().GetScheduler().Enqueue(h.promise().state, h, WaitKind::NextFrame, 0);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    World::Current().GetScheduler().Enqueue(h.promise().state, h, WaitKind::ScaledSeconds, seconds);
}
void WaitForRealSeconds::await_suspend(Routine::Handle h) const {
    World::Current().GetScheduler().Enqueue(h.promise().state, h, WaitKind::RealSeconds, seconds);
}

void detail::SuspendUntil(Routine::Handle h, bool (*done)(void*), void* self) {
    World::Current().GetScheduler().EnqueueUntil(h.promise().state, h, done, self);
}

RoutineHandle::RoutineHandle(RoutineState* s) : state_(s) {
    if (state_) state_->Retain();
}
RoutineHandle::RoutineHandle(const RoutineHandle& o) : state_(o.state_) {
    if (state_) state_->Retain();
}
RoutineHandle& RoutineHandle::operator=(const RoutineHandle& o) {
    if (o.state_) o.state_->Retain();
    if (state_) state_->Release();
    state_ = o.state_;
    return *this;
}
RoutineHandle::~RoutineHandle() {
    if (state_) state_->Release();
}
bool RoutineHandle::Running() const {
    return state_ && !state_->finished && !state_->stopped;
}

Scheduler::~Scheduler() {
    for (RoutineState* s : queue_) s->Release();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto* state = new RoutineState();
    state->id = nextId_++;
    state->owner = owner;
    state->root = std::move(routine);
    state->root.GetHandle().promise().state = state;
    state->resumeAt = state->root.GetHandle();
    owner->routines_.push_back(state);  // the owner's list holds the first reference
    RoutineHandle handle(state);
    Resume(state);
    return handle;
}

void Scheduler::Enqueue(RoutineState* state, std::coroutine_handle<> resumeAt, WaitKind kind,
                        double seconds) {
    if (!state) return;  // a routine awaited outside any started chain: nothing can resume it
    state->wait = kind;
    state->resumeAt = resumeAt;
    state->waitFrame = clock_ ? clock_->frameCount : 0;
    if (kind == WaitKind::ScaledSeconds) state->waitUntil = (clock_ ? clock_->time : 0) + seconds;
    if (kind == WaitKind::RealSeconds) state->waitUntil = (clock_ ? clock_->unscaledTime : 0) + seconds;
    if (!state->queued) {
        state->queued = true;
        if (state->inPass) return;  // ResumeDue keeps it in its place
        state->Retain();
        queue_.push_back(state);
    }
}

void Scheduler::EnqueueUntil(RoutineState* state, std::coroutine_handle<> resumeAt, bool (*done)(void*),
                             void* self) {
    if (!state) return;
    state->until = done;
    state->untilSelf = self;
    Enqueue(state, resumeAt, WaitKind::Until, 0);
}

bool Scheduler::IsDue(const RoutineState* s, const Clock& clock) const {
    if (s->waitFrame >= clock.frameCount) return false;  // waits count from the next frame on
    switch (s->wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            return clock.timeScale != 0 && clock.time + kTimeEpsilon >= s->waitUntil;
        case WaitKind::RealSeconds:
            return clock.unscaledTime + kTimeEpsilon >= s->waitUntil;
        case WaitKind::Until:
            return s->until(s->untilSelf);
        case WaitKind::None:
            return true;
    }
    return true;
}

double Scheduler::SecondsToNextDue(const Clock& clock) const {
    double next = std::numeric_limits<double>::infinity();
    for (const RoutineState* s : queue_) {
        if (s->finished || s->stopped) continue;
        if (s->wait == WaitKind::RealSeconds)
            next = std::min(next, s->waitUntil - clock.unscaledTime);
        else if (s->wait == WaitKind::ScaledSeconds && clock.timeScale > 0)
            next = std::min(next, (s->waitUntil - clock.time) / clock.timeScale);
    }
    return next;
}

void Scheduler::ResumeDue(const Clock& clock) {
    // A routine keeps its place in the queue for as long as it goes on waiting (a mover that
    // waits frame after frame stays ahead of a wait that began after its first one); routines
    // that begin waiting during this pass go to the end.
    // The pass's list and the kept list are the scheduler's own buffers, reused frame after frame
    // (a pass inside a pass, which nothing does today, gets a list of its own).
    std::vector<RoutineState*> nested;
    std::vector<RoutineState*>& current = inPass_ ? nested : pass_;
    std::vector<RoutineState*> nestedKeep;
    std::vector<RoutineState*>& keep = inPass_ ? nestedKeep : keep_;
    const bool outer = !inPass_;
    inPass_ = true;
    current.clear();
    current.swap(queue_);
    keep.clear();
    for (size_t i = 0; i < current.size(); ++i) {
        RoutineState* s = current[i];
        if (s->finished || s->stopped) {
            s->queued = false;
            s->Release();
            continue;
        }
        if (!IsDue(s, clock)) {
            keep.push_back(s);
            continue;
        }
        s->queued = false;
        s->wait = WaitKind::None;
        s->inPass = true;
        Resume(s);
        s->inPass = false;
        if (s->queued && !s->finished && !s->stopped) {
            keep.push_back(s);  // waits again: same place, same reference
        } else {
            s->queued = false;
            s->Release();
        }
    }
    keep.insert(keep.end(), queue_.begin(), queue_.end());
    queue_.swap(keep);
    keep.clear();
    current.clear();
    if (outer) inPass_ = false;
}

void Scheduler::Resume(RoutineState* state) {
    if (state->finished || state->stopped) return;
    RoutineState* outer = running_;
    running_ = state;
    state->running = true;
    state->resumeAt.resume();
    state->running = false;
    running_ = outer;
    auto root = state->root.GetHandle();
    if (root.done() || state->stopped) {
        if (root.done() && root.promise().exception) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(root.promise().exception);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Component* o = state->owner;
            Log::Error("Routine of " + o->TypeName() + " on '" + o->Object().Name() + "' failed: " + what);
        }
        Finish(state);
    }
}

void Scheduler::Stop(RoutineState* state) {
    if (!state || state->finished || state->stopped) return;
    state->stopped = true;
    if (!state->running) Finish(state);
}

void Scheduler::Finish(RoutineState* state) {
    if (state->finished) return;
    state->finished = true;
    state->root = Routine();  // destroys the chain's frames
    if (Component* owner = state->owner) {
        auto& list = owner->routines_;
        auto it = std::find(list.begin(), list.end(), state);
        if (it != list.end()) {
            list.erase(it);
            state->Release();
        }
    }
}

}  // namespace engine
