#pragma once
// One running animation: delay, duration, ease, loops, callbacks, a target and an id.
// Tweens advance only inside the tween runner's frame step, so a tween never completes inside
// the call that created it. They keep running on inactive objects and die silently (no
// callbacks) when their target object is destroyed.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;

    // Configuration, chainable.
    Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds > 0.0f ? seconds : 0.0f; return *this; }
    // loops < 0: infinite.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops == 0 ? 1 : loops; loopType_ = type; return *this; }
    // True: advances on unscaled time (plays while time is frozen).
    Tween& SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
    Tween& SetId(const void* id) { idPtr_ = id; return *this; }
    Tween& SetId(std::string id) { idStr_ = std::move(id); hasIdStr_ = true; return *this; }
    // The object the tween belongs to; with an engine object the tween dies with it.
    Tween& SetTarget(const void* target, std::weak_ptr<void> token = {});
    Tween& SetTarget(const Object* target) { return SetTarget(target, target ? target->Token() : std::weak_ptr<void>{}); }
    Tween& OnStart(Callback fn) { onStart_ = std::move(fn); return *this; }
    Tween& OnUpdate(Callback fn) { onUpdate_ = std::move(fn); return *this; }
    Tween& OnStepComplete(Callback fn) { onStepComplete_ = std::move(fn); return *this; }
    Tween& OnComplete(Callback fn) { onComplete_ = std::move(fn); return *this; }
    Tween& OnKill(Callback fn) { onKill_ = std::move(fn); return *this; }

    // Control.
    void Kill(bool complete = false);
    // Jumps to the end value and runs the completion callbacks now.
    void Complete();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !dead_; }
    bool IsPlaying() const { return !dead_ && !paused_; }
    bool IsComplete() const { return completed_; }
    bool unscaled() const { return unscaled_; }
    Ease ease() const { return ease_; }
    float delay() const { return delay_; }
    float duration() const { return duration_; }
    int loops() const { return loops_; }
    // Delay plus every loop; infinite loops count once.
    double FullDuration() const;
    double position() const { return position_; }
    const void* target() const { return target_; }
    bool HasId(const void* id) const { return id && idPtr_ == id; }
    bool HasId(const std::string& id) const { return hasIdStr_ && idStr_ == id; }
    bool TargetGone() const { return hasToken_ && token_.expired(); }

    // Frame step, called by the runner (or the owning sequence).
    void Update(double dt) { GotoPosition(position_ + dt); }
    // Moves to a position measured from creation (delay included), firing callbacks passed.
    void GotoPosition(double pos);
    // Back to the start so a restarting sequence can replay it.
    void Rewind();
    bool inSequence() const { return inSequence_; }
    void SetInSequence() { inSequence_ = true; }

protected:
    explicit Tween(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}
    // Reads the start value when the tween starts (after its delay).
    virtual void Begin() {}
    // Writes the value at progress p (0 start, 1 end, beyond 1 for incremental loops).
    virtual void Apply(float p) = 0;
    // Per loop; sequences override it to drive their children by time.
    virtual void ApplyAt(int loopIndex, double local01);
    virtual void OnKilledSilently() {}
    float EasedProgress(int loopIndex, double local01) const;
    void Fire(const Callback& fn);

    float duration_;
    Ease ease_ = kDefaultEase;

private:
    void Finish();
    void Die(bool silent);

    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    const void* idPtr_ = nullptr;
    std::string idStr_;
    bool hasIdStr_ = false;
    const void* target_ = nullptr;
    std::weak_ptr<void> token_;
    bool hasToken_ = false;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
    double position_ = 0.0;
    int stepsDone_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool dead_ = false;
    bool paused_ = false;
    bool inSequence_ = false;
};

}  // namespace engine
