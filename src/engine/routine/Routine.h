#pragma once
// Routines: resumable operations written as C++20 coroutines. A routine belongs to a component;
// it runs its first step inside the call that starts it and then interleaves with the frame loop
// at its waits: the next frame, seconds of scaled or real time, or the end of another routine.

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Component;
struct RoutineState;  // the scheduler's record of one started routine (RoutineState.h)

/// The coroutine type of every routine. Move-only; owns its coroutine frame.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        RoutineState* state = nullptr;         // the started chain this frame runs in
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    /// Awaiting a routine runs it as part of the awaiting chain; the awaiter goes on in the
    /// same frame in which the awaited routine ends (at once when it never suspends). The awaited
    /// routine's first step runs inside await_ready, so a long loop of routines that end without
    /// suspending does not deepen the stack in any build.
    struct Awaiter {
        Handle child;
        bool await_ready() const;
        void await_suspend(Handle parent) const noexcept;
        void await_resume() const;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle GetHandle() const { return handle_; }

  private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// A handle that lets code stop a routine it started. Empty handles are ignored.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutineState* s);
    RoutineHandle(const RoutineHandle& o);
    RoutineHandle& operator=(const RoutineHandle& o);
    ~RoutineHandle();
    /// True while the routine has neither finished nor been stopped.
    bool Running() const;
    explicit operator bool() const { return state_ != nullptr; }
    RoutineState* State() const { return state_; }

  private:
    RoutineState* state_ = nullptr;
};

// Awaitables ------------------------------------------------------------------------------------

/// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resume in the first frame (counted from the next one) whose summed scaled frame times reach
/// the given seconds; never while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// The same in real time: the time scale does not slow or stop it.
struct WaitForRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

namespace detail {
/// Records a wait that ends in the first frame (from the next one on) in which `done(self)`
/// holds, tested at the routine's place in the scheduler's order.
void SuspendUntil(Routine::Handle h, bool (*done)(void*), void* self);
}  // namespace detail

/// Resume once `done()` holds: at once when it holds already, otherwise in the first later frame
/// in which it does, tested at the routine's place in the order of waits (as a loop of NextFrame
/// waits would test it). The predicate must outlive the wait; name a lambda before passing it in.
template <typename Predicate>
struct WaitUntil {
    Predicate done;
    bool await_ready() { return static_cast<bool>(done()); }
    void await_suspend(Routine::Handle h) { detail::SuspendUntil(h, &Test, this); }
    void await_resume() const noexcept {}

  private:
    static bool Test(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->done()); }
};
template <typename Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

}  // namespace engine
