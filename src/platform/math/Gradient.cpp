/*
 * Keys are cleaned and sorted once in SetKeys, so that Evaluate can search them by bisection on
 * each call. Colour and alpha are sampled from separate lists and joined at the end.
 */
#include "platform/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // Finds the first key later than t. The two returns above ensure that it has a neighbour on
    // both sides. With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float f = span > 0.0f ? (t - lo->time) / span : 1.0f;
    return get(*lo) + (get(*hi) - get(*lo)) * f;
}

template <class Key>
void Order(std::vector<Key>& keys) {
    // NaN would break the sort's ordering, so non-finite times become 0, +infinity included.
    for (auto& k : keys) k.time = std::isfinite(k.time) ? std::clamp(k.time, 0.0f, 1.0f) : 0.0f;
    // Stable, so keys sharing a time keep the caller's order and form a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    Order(colorKeys);
    Order(alphaKeys);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    const float t = std::isfinite(time) ? std::clamp(time, 0.0f, 1.0f) : 0.0f;
    Color c = Sample(colorKeys_, t, Color::white(), [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha the colour keys blended to.
    c.a = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace engine
