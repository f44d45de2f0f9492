/*
 * Drives child tweens from one timeline. The building calls place each child at a start time and
 * stretch duration_ to cover it. ApplyAt then turns the sequence's progress into a time and moves
 * the active children there with GotoPosition, rewinding them when the loop index changes.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/Tweener.h"

namespace engine {

void Sequence::Add(double at, const TweenPtr& tween) {
    if (!tween || tween.get() == this) return;
    tween->SetInSequence();
    children_.push_back({at, tween});
    // The child's length is read once, here, so set its delay and loops before adding it. A child
    // of length 2 placed at 1 grows a duration of 2.5 to 3.
    duration_ = std::max(duration_, static_cast<float>(at + tween->FullDuration()));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    lastAppendStart_ = duration_;
    Add(lastAppendStart_, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    Add(lastAppendStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenPtr& tween) {
    Add(std::max(0.0f, atSeconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastAppendStart_ stays put, so a Join() after the gap still starts with the last appended
    // tween.
    if (seconds > 0.0f) duration_ += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    return InsertCallback(duration_, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback fn) {
    auto cb = std::make_shared<CallbackTween>();
    cb->OnComplete(std::move(fn));
    Add(std::max(0.0f, atSeconds), cb);
    return *this;
}

void Sequence::ApplyAt(int loopIndex, double local01) {
    if (loopIndex != currentLoop_) {
        // A restarting loop: finish what the last loop left, then replay from the start.
        for (auto& c : children_)
            if (c.tween->IsActive()) c.tween->GotoPosition(c.tween->FullDuration() + 1e-9);
        for (auto& c : children_) c.tween->Rewind();
        currentLoop_ = loopIndex;
    }
    const double time = EaseEvaluate(ease_, static_cast<float>(local01)) * duration_;
    // A child's callback may add to children_, which would invalidate a loop running over it.
    auto snapshot = children_;
    for (auto& c : snapshot) {
        if (!c.tween->IsActive()) continue;
        const double childTime = time - c.at;
        if (childTime < 0.0) continue;
        // The extra 1e-9 keeps rounding from leaving a child just short of its end.
        c.tween->GotoPosition(local01 >= 1.0 ? c.tween->FullDuration() + 1e-9 : childTime);
    }
}

void Sequence::OnKilledSilently() {
    for (auto& c : children_) c.tween->Kill();
}

}  // namespace engine
