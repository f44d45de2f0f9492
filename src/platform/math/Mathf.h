#pragma once
// Scalar helpers in the engine's conventions: angles in degrees, clamped lerps,
// rounding half to even, Sign(0) == +1.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float (a denormal), as the engine defines it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

template <typename T>
constexpr T Clamp(T value, T min, T max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// 0 when a == b, so callers never divide by zero.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// The remainder of t in [0, length].
inline float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;  // rather than NaN
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Critically damped spring towards target; never overshoots. currentVelocity is kept
// between calls. A zero deltaTime (paused game) leaves everything finite.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float deltaTime);

// Integer conversions saturate at the int range; NaN gives 0.
int RoundToInt(float f);  // half to even: 2.5 -> 2, 3.5 -> 4
int FloorToInt(float f);
int CeilToInt(float f);

// Classic gradient noise in [0, 1]; 0.5 on every integer lattice point.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
