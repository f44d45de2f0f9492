#pragma once
// Resumable timed routines as C++20 coroutines, stepped by the world each frame.
//
//   engine::Routine Blink() { for (;;) { Toggle(); co_await engine::WaitSeconds{0.5f}; } }
//   handle = StartRoutine(Blink());
//
// A started routine runs synchronously to its first wait. A nested routine is awaited with
// `co_await Child();`. Routines belong to a component and stop with it.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
class Component;

enum class WaitKind { None, NextFrame, EndOfFrame, FixedUpdate, ScaledTime, RealTime, Condition };

// Scheduler bookkeeping shared by every frame of one routine chain.
struct RoutineState {
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    long long suspendFrame = -1;
    std::function<bool()> condition;  // true = resume
    bool running = false;
    bool stopped = false;
    bool finished = false;
    uint64_t id = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle handle() const { return h_; }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a nested routine of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().state = parent.promise().state;
        h_.promise().continuation = parent;
        h_.promise().state->leaf = h_;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
    }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started routine; empty when none is running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Clear() { id_ = 0; }
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;

private:
    uint64_t id_ = 0;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double until = 0.0, std::function<bool()> cond = {});
double ScaledNow();
double RealNow();
}  // namespace detail

struct BasicWait {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Resumes on the next frame, after the frame callbacks.
struct NextFrame : BasicWait {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame); }
};
// Resumes at the end of the current frame, after rendering.
struct EndOfFrame : BasicWait {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame); }
};
// Resumes after the next physics step.
struct FixedUpdate : BasicWait {
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::FixedUpdate); }
};
// Game seconds: stands still at time scale 0.
struct WaitSeconds : BasicWait {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, WaitKind::ScaledTime, detail::ScaledNow() + seconds);
    }
};
// Real seconds: keeps counting while time is frozen.
struct WaitRealSeconds : BasicWait {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, WaitKind::RealTime, detail::RealNow() + seconds);
    }
};
struct WaitUntil : BasicWait {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Condition, 0.0, condition); }
};
struct WaitWhile : BasicWait {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) const {
        auto c = condition;
        detail::SetWait(h, WaitKind::Condition, 0.0, [c] { return !c(); });
    }
};
// Waits until an asynchronous operation is done.
struct WaitFor : BasicWait {
    std::shared_ptr<AsyncOperation> op;
    explicit WaitFor(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    bool await_ready() const;
    void await_suspend(Routine::Handle h) const;
};

}  // namespace engine
