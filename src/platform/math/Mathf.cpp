/*
 * Three independent groups of scalar maths: spring smoothing, float-to-int conversion and 2D
 * gradient noise. The smoothing overloads all end in the first SmoothDamp, whose only memory
 * between calls is the caller's velocity. The noise reads a table built at compile time, so equal
 * inputs give equal results in each run.
 */
#include "platform/math/Mathf.h"

#include <array>
#include <cstdint>

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees. With maxSpeed 10 and smoothTime 0.5,
    // going from 0 to 100 is treated as going from 0 to 5. An infinite maxSpeed leaves the
    // distance as it is.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Compares with originalTo because target may have been pulled closer above. Going from 0 to
    // 10, an output of 10.2 makes both sides true and snaps back to 10.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Landed on or past the target: stop there. The velocity is set to 0 directly;
        // dividing the (zero) remainder by deltaTime would give NaN while paused.
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Moves the target to its nearest equivalent angle: from 350 to 10 becomes 350 to 370. The
    // result is not wrapped, so it can leave 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float deltaTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

namespace {

// Works in double because float cannot hold 2147483647 exactly. The tests must precede the cast,
// which is undefined for NaN or values outside the int range.
int SaturateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

}  // namespace

int RoundToInt(float f) {
    // nearbyint honours the default rounding mode, which rounds half to even.
    return SaturateToInt(std::nearbyint(static_cast<double>(f)));
}
int FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }

namespace {

// A fixed shuffle of 0..255, repeated once so lookups never wrap.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    uint32_t s = 0x9E3779B9u;
    // A Fisher-Yates shuffle driven by xorshift. Changing the starting value or the shifts changes
    // all noise patterns built on this table.
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const int j = static_cast<int>(s % static_cast<uint32_t>(i + 1));
        const uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> out{};
    // The largest index PerlinNoise forms is 255 + 255 + 1 = 511, the last entry.
    for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
    return out;
}

constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

// Has zero slope at 0 and 1, so neighbouring cells join without a visible crease. Fade(0.5) is
// 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight directions, chosen by the low three bits of the
// hash.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    // fmod keeps the sign, so 256 is added before masking: cell -1 becomes 255, and 5 becomes 261
    // and then 5. The pattern therefore repeats every 256 units.
    const int xi = static_cast<int>(static_cast<int64_t>(std::fmod(fx, 256.0) + 256.0) & 255);
    const int yi = static_cast<int>(static_cast<int64_t>(std::fmod(fy, 256.0) + 256.0) & 255);
    const float xf = static_cast<float>(static_cast<double>(x) - fx);
    const float yf = static_cast<float>(static_cast<double>(y) - fy);
    const float u = Fade(xf);
    const float v = Fade(yf);
    // Hashes the four cell corners; the first letter stands for the x side, the second for the y
    // side. Neighbouring cells hash a shared corner alike, which keeps the noise continuous.
    const int aa = kPerm[kPerm[xi] + yi];
    const int ab = kPerm[kPerm[xi] + yi + 1];
    const int ba = kPerm[kPerm[xi + 1] + yi];
    const int bb = kPerm[kPerm[xi + 1] + yi + 1];
    const float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1.0f, yf), u);
    const float x2 = LerpUnclamped(Grad(ab, xf, yf - 1.0f), Grad(bb, xf - 1.0f, yf - 1.0f), u);
    // The raw value stays within about [-1, 1].
    return Clamp01(LerpUnclamped(x1, x2, v) * 0.5f + 0.5f);
}

}  // namespace engine::Mathf
