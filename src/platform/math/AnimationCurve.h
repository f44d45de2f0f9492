#pragma once
// A curve of keyframes evaluated with cubic Hermite segments; before the first key and
// after the last it holds their values. An infinite tangent makes the segment a step.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; a key with a time already present is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Returns the new key's index, or -1 when a key already sits at that time or the
    // time is not finite. The two-number form gives the key smooth tangents.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    void RemoveKey(int index);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
