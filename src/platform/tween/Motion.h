#pragma once
// The lightweight motion library: a float from one value to another over a duration, after a
// delay, on scaled time unless told otherwise. A cancelled motion never runs its completion.
//
//   handle = Motion::Create(0.0f, 1.0f, 0.5f).WithOnComplete(done).Bind([&](float v) { bar = v; });
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace engine {

struct MotionState {
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    double elapsed = 0.0;
    bool done = false;
    std::function<void(float)> onValue;
    std::function<void()> onComplete;
};

class MotionHandle {
public:
    MotionHandle() = default;
    explicit MotionHandle(std::weak_ptr<MotionState> state) : state_(std::move(state)) {}
    bool IsActive() const;
    // Stops the motion where it is; its completion never runs.
    void Cancel();
    // Writes the end value and runs the completion now.
    void Complete();

private:
    std::weak_ptr<MotionState> state_;
};

class MotionBuilder {
public:
    MotionBuilder(float from, float to, float duration);
    MotionBuilder& WithDelay(float seconds);
    MotionBuilder& WithEase(Ease ease);
    MotionBuilder& WithOnComplete(std::function<void()> fn);
    MotionBuilder& WithUnscaledTime(bool unscaled = true);
    MotionHandle Bind(std::function<void(float)> onValue);
    MotionHandle RunWithoutBinding();

private:
    std::shared_ptr<MotionState> state_;
};

class Motion {
public:
    static MotionBuilder Create(float from, float to, float duration) { return MotionBuilder(from, to, duration); }
};

}  // namespace engine
