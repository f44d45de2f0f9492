#pragma once
// The engine service that advances every tween and motion once per frame, after routines and
// before the late frame. It is attached to the running world on first use (or by
// TweenRunner::Get() at start-up); a new world gets a fresh runner.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Motion.h"
#include "platform/tween/Tween.h"

namespace engine {

class Sequence;

class TweenRunner final : public System {
public:
    // The runner of the current world, created and registered when missing.
    static TweenRunner& Get();

    void Animate(float dt, float unscaledDt) override;

    void Add(TweenPtr tween);
    void Add(std::shared_ptr<MotionState> motion);
    // Live tweens that run on their own (not inside a sequence), in creation order.
    std::vector<TweenPtr> Live() const;
    size_t TweenCount() const;
    size_t MotionCount() const;

private:
    std::vector<TweenPtr> tweens_;
    std::vector<std::shared_ptr<MotionState>> motions_;
};

// Library-wide operations by target or id. Kill and Complete act on a snapshot taken when the
// call begins: tweens that their callbacks create are left alone. They return how many tweens
// they acted on.
class Tweens {
public:
    static int Kill(const void* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int KillById(const void* id, bool complete = false);
    static int Complete(const void* target);
    static int CompleteById(const std::string& id);
    static int CompleteById(const void* id);
    static void KillAll();
    static bool IsTweening(const void* target);
    static int PlayingCount();

    // Registers a tween with the runner; every factory below does this.
    template <class T> static std::shared_ptr<T> Register(std::shared_ptr<T> tween) {
        TweenRunner::Get().Add(tween);
        return tween;
    }
    static std::shared_ptr<Sequence> NewSequence();
    // A float from `from` to `to`, calling onValue on every step.
    static TweenPtr Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Runs fn after a delay, as a tween (killable by id or target).
    static TweenPtr DelayedCall(float delay, std::function<void()> fn);
};

}  // namespace engine
