#pragma once
// Typed tweens: a value read through a getter when the tween starts and written through a
// setter on every step; punch and shake offsets around the value they start from.
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

#include "platform/tween/Tween.h"

namespace engine {

template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    Tweener(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Starts from this value instead of the value read at the start.
    Tweener& From(const T& start) { start_ = start; fromSet_ = true; return *this; }
    // The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true) { relative_ = relative; return *this; }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Begin() override {
        if (!fromSet_ && getter_) start_ = getter_();
        if (relative_) { end_ = start_ + end_; relative_ = false; }
    }
    void Apply(float p) override {
        if (!setter_) return;
        if (p == 1.0f) setter_(end_);  // exactly the end value, not a rounding away from it
        else setter_(start_ + (end_ - start_) * p);
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool fromSet_ = false;
    bool relative_ = false;
};

// A decaying oscillation around the start value; ends exactly on it.
template <class T>
class PunchTweener : public Tween {
public:
    PunchTweener(std::function<T()> getter, std::function<void(const T&)> setter, T punch, float duration,
                 int vibrato, float elasticity)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), punch_(punch),
          vibrato_(vibrato < 1 ? 1 : vibrato), elasticity_(elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity)) {
        ease_ = Ease::Linear;
    }

protected:
    void Begin() override { if (getter_) origin_ = getter_(); }
    void Apply(float p) override {
        if (!setter_) return;
        if (p >= 1.0f) { setter_(origin_); return; }
        float wave = std::sin(p * static_cast<float>(vibrato_) * 3.14159265f);
        if (wave < 0.0f) wave *= elasticity_;
        setter_(origin_ + punch_ * (wave * (1.0f - p)));
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T origin_{};
    T punch_;
    int vibrato_;
    float elasticity_;
};

// Random offsets of decaying strength, `vibrato` per second; ends exactly on the start value.
template <class T>
class ShakeTweener : public Tween {
public:
    ShakeTweener(std::function<T()> getter, std::function<void(const T&)> setter, T strength, float duration,
                 int vibrato, uint32_t seed)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), strength_(strength),
          vibrato_(vibrato < 1 ? 1 : vibrato), rng_(seed) {
        ease_ = Ease::Linear;
    }

protected:
    void Begin() override { if (getter_) origin_ = getter_(); }
    void Apply(float p) override {
        if (!setter_) return;
        if (p >= 1.0f) { setter_(origin_); return; }
        const int step = static_cast<int>(p * duration_ * static_cast<float>(vibrato_));
        if (step != lastStep_) {
            lastStep_ = step;
            std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
            offset_ = Scaled(dist);
        }
        setter_(origin_ + offset_ * (1.0f - p));
    }

private:
    T Scaled(std::uniform_real_distribution<float>& dist) {
        if constexpr (std::is_same_v<T, float>) {
            return strength_ * dist(rng_);
        } else {
            T out = strength_;
            for (int i = 0; i < T::length(); ++i) out[i] = strength_[i] * dist(rng_);
            return out;
        }
    }
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T origin_{};
    T strength_;
    T offset_{};
    int vibrato_;
    int lastStep_ = -1;
    std::minstd_rand rng_;
};

// A zero-length tween that only runs callbacks (sequence callbacks, delayed calls).
class CallbackTween : public Tween {
public:
    explicit CallbackTween(float duration = 0.0f) : Tween(duration) {}

protected:
    void Apply(float) override {}
};

}  // namespace engine
