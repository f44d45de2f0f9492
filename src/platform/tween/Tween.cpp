/*
 * Turns a position in time into eased progress, callbacks and an end state. GotoPosition is the
 * core: it waits out the delay, starts the tween once, works out the loop, applies the value and
 * calls Finish at the end. It checks dead_ after its callbacks, since one of them may kill the
 * tween.
 */
#include "platform/tween/Tween.h"

#include <cmath>

namespace engine {

Tween& Tween::SetTarget(const void* target, std::weak_ptr<void> token) {
    target_ = target;
    // Read before the move below empties token. Without a live token TargetGone() stays false, so
    // the tween isn't tied to a lifetime.
    hasToken_ = !token.expired();
    token_ = std::move(token);
    return *this;
}

double Tween::FullDuration() const {
    return delay_ + static_cast<double>(duration_) * (loops_ < 0 ? 1 : loops_);
}

void Tween::Fire(const Callback& fn) {
    if (!fn) return;
    // Keep ourselves alive: a callback may drop the last outside reference.
    auto keep = shared_from_this();
    // The callback may replace its own slot while running; the copy stays valid.
    Callback copy = fn;
    copy();
}

float Tween::EasedProgress(int loopIndex, double local01) const {
    const float t = static_cast<float>(local01);
    switch (loopType_) {
        // Odd loops run backwards: loop 1 at 0.25 evaluates the ease at 0.75.
        case LoopType::Yoyo: return (loopIndex % 2 == 1) ? EaseEvaluate(ease_, 1.0f - t) : EaseEvaluate(ease_, t);
        case LoopType::Incremental: return static_cast<float>(loopIndex) + EaseEvaluate(ease_, t);
        case LoopType::Restart: break;
    }
    return EaseEvaluate(ease_, t);
}

void Tween::ApplyAt(int loopIndex, double local01) { Apply(EasedProgress(loopIndex, local01)); }

void Tween::GotoPosition(double pos) {
    if (dead_) return;
    if (TargetGone()) { Die(true); return; }
    position_ = pos;
    if (pos < delay_) return;
    if (!started_) {
        started_ = true;
        Begin();
        Fire(onStart_);
        if (dead_ || TargetGone()) return;
    }
    const double t = pos - delay_;
    const double d = duration_;
    bool finished = false;
    int loopIndex = 0;
    double local = 1.0;
    if (d <= 0.0) {
        loopIndex = loops_ < 0 ? 0 : loops_ - 1;
        finished = true;
    } else {
        // With duration 2 and 3 loops, t = 5 gives loop 2 at 0.5, while t = 6 gives index 3, which
        // is clamped to loop 2 at 1.
        loopIndex = static_cast<int>(std::floor(t / d));
        local = (t - loopIndex * d) / d;
        if (loops_ >= 0 && loopIndex >= loops_) {
            loopIndex = loops_ - 1;
            local = 1.0;
            finished = true;
        }
    }
    // Fires once per loop passed, even when a single jump crosses several; the final loop's
    // callback comes from Finish().
    while (stepsDone_ < loopIndex) {
        ++stepsDone_;
        Fire(onStepComplete_);
        if (dead_) return;
    }
    ApplyAt(loopIndex, local);
    Fire(onUpdate_);
    if (dead_) return;
    if (finished) Finish();
}

void Tween::Finish() {
    completed_ = true;
    ++stepsDone_;
    Fire(onStepComplete_);
    Fire(onComplete_);
    Die(false);
}

void Tween::Die(bool silent) {
    if (dead_) return;
    // Set before onKill_ runs, so a nested Kill() returns at once.
    dead_ = true;
    if (silent) { OnKilledSilently(); return; }
    Fire(onKill_);
}

void Tween::Kill(bool complete) {
    if (dead_) return;
    if (complete) { Complete(); return; }
    Die(false);
}

void Tween::Complete() {
    if (dead_) return;
    if (TargetGone()) { Die(true); return; }
    // Infinite loops end on the end of their current loop.
    double end = FullDuration();
    if (loops_ < 0) {
        const double t = position_ - delay_;
        const double loopsDone = duration_ > 0 && t > 0 ? std::floor(t / duration_) : 0.0;
        end = delay_ + (loopsDone + 1.0) * duration_;
        // Runs Begin() and onStart_ first, so the start value is in place before the end is
        // applied.
        if (!started_) GotoPosition(delay_);
        if (dead_) return;
        ApplyAt(static_cast<int>(loopsDone), 1.0);
        Fire(onUpdate_);
        if (!dead_) Finish();
        return;
    }
    GotoPosition(end + 1e-9);
    (void)end;
}

void Tween::Rewind() {
    position_ = 0.0;
    stepsDone_ = 0;
    completed_ = false;
    // A finished child is dead; clearing this lets it replay. started_ stays set, so Begin() and
    // onStart_ don't run again.
    dead_ = false;
    if (started_) ApplyAt(0, 0.0);
}

}  // namespace engine
