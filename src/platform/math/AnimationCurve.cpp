/*
 * Builds keyframe curves and evaluates them by cubic Hermite interpolation. The constructors and
 * the Linear, EaseInOut and Constant factories all insert through AddKey, which keeps key times
 * finite and strictly ascending. Evaluate relies on that order for its binary search and for a
 * segment length above zero.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope below, so the curve shrinks to one key holding
    // valueStart.
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}};
    // Zero tangents flatten both ends: from 0 to 1 over one second, time 0.25 gives 0.15625 rather
    // than 0.25.
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, value, 0.0f, 0.0f}};
    return AnimationCurve{{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time compares false with everything and would break the sorted order.
    if (!std::isfinite(key.time)) {
        Debug::LogWarning("AnimationCurve: ignoring a key with a non-finite time");
        return -1;
    }
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // The key already present wins, so its value and tangents stay unchanged.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
    if (index < 0) return index;
    // Smooth: the slope between the neighbours (or towards the only one).
    const Keyframe* prev = index > 0 ? &keys_[index - 1] : nullptr;
    const Keyframe* next = index + 1 < length() ? &keys_[index + 1] : nullptr;
    const Keyframe& self = keys_[index];
    const Keyframe* a = prev ? prev : &self;
    const Keyframe* b = next ? next : &self;
    // The key's own value counts only when a neighbour is missing. Adding (1, 1) between (0, 0)
    // and (2, 4) gives (4 - 0) / (2 - 0) = 2; a lone key gets 0. The neighbours' tangents are not
    // recomputed.
    const float slope = a == b ? 0.0f : (b->value - a->value) / (b->time - a->time);
    keys_[index].inTangent = slope;
    keys_[index].outTangent = slope;
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        Debug::LogWarning("AnimationCurve: no key at index " + std::to_string(index) + " to remove");
        return;
    }
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN would pass both range checks below and make the search return end().
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Time is now strictly inside the range, so next is neither the first key nor end(). On an
    // inner key's exact time that key becomes k0, and s is 0.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // The step holds k0's value until k1's time is reached.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0 to 1 range of s. For
    // Linear(0, 0, 2, 4) at time 1, s is 0.5 and the sum is 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
