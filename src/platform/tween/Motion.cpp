/*
 * Builds float motions and lets callers stop or finish them, all through one shared MotionState.
 * The builder fills the state and hands it to TweenRunner. The handle it returns keeps only a weak
 * reference, so its calls do nothing once the state is gone.
 */
#include "platform/tween/Motion.h"

#include "platform/tween/TweenRunner.h"

namespace engine {

bool MotionHandle::IsActive() const {
    auto s = state_.lock();
    return s && !s->done;
}

void MotionHandle::Cancel() {
    if (auto s = state_.lock()) {
        s->done = true;
        s->onComplete = nullptr;
    }
}

void MotionHandle::Complete() {
    auto s = state_.lock();
    if (!s || s->done) return;
    // Marked done before the callbacks run, so a nested Complete() returns at once.
    s->done = true;
    if (s->onValue) s->onValue(s->to);
    if (s->onComplete) {
        // Moved out first, so a Cancel() made inside the callback can't destroy the function while
        // it runs.
        auto fn = std::move(s->onComplete);
        s->onComplete = nullptr;
        fn();
    }
}

MotionBuilder::MotionBuilder(float from, float to, float duration) : state_(std::make_shared<MotionState>()) {
    state_->from = from;
    state_->to = to;
    state_->duration = duration > 0.0f ? duration : 0.0f;
}

MotionBuilder& MotionBuilder::WithDelay(float seconds) {
    state_->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}
MotionBuilder& MotionBuilder::WithEase(Ease ease) {
    state_->ease = ease;
    return *this;
}
MotionBuilder& MotionBuilder::WithOnComplete(std::function<void()> fn) {
    state_->onComplete = std::move(fn);
    return *this;
}
MotionBuilder& MotionBuilder::WithUnscaledTime(bool unscaled) {
    state_->unscaled = unscaled;
    return *this;
}

MotionHandle MotionBuilder::Bind(std::function<void(float)> onValue) {
    state_->onValue = std::move(onValue);
    return RunWithoutBinding();
}

MotionHandle MotionBuilder::RunWithoutBinding() {
    TweenRunner::Get().Add(state_);
    return MotionHandle(state_);
}

}  // namespace engine
