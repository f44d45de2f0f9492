/*
 * Connects coroutine suspension to the world's scheduler: waits record in the shared RoutineState
 * what must happen before the leaf coroutine resumes.
 */
#include "platform/time/Routine.h"

#include "platform/core/AsyncOperation.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // A finished nested routine hands control straight to its parent, which becomes the leaf.
        // Without a parent, the whole chain is finished.
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
    auto* w = World::Current();
    return id_ != 0 && w && w->IsRoutineRunning(id_);
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> cond) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = kind;
    s->until = until;
    s->condition = std::move(cond);
    s->suspendFrame = World::Get().time().frameCount;
}
double ScaledNow() { return World::Get().time().time; }
double RealNow() { return World::Get().clock().Now(); }
}  // namespace detail

bool WaitFor::await_ready() const { return !op || op->isDone(); }
void WaitFor::await_suspend(Routine::Handle h) const {
    // The condition holds its own shared pointer, so the operation lives as long as the wait.
    auto o = op;
    detail::SetWait(h, WaitKind::Condition, 0.0, [o] { return o->isDone(); });
}

}  // namespace engine
