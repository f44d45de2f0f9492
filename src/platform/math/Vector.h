/*
 * The operations are written once in vecops as templates over the vector length, and Vec2 and Vec3
 * bring them in by using-declarations next to their own constants. What depends on the dimension,
 * such as cross products and signed angles, is defined in each namespace separately. Apart from
 * SmoothDamp, which updates the caller's velocity, the functions just return a new value. Lengths
 * are compared squared where possible, and degenerate vectors are caught before a division.
 */
#pragma once
// Vectors are glm's; these helpers give them the engine's behaviour (Y up, Z forward,
// X right, left-handed; angles in degrees). Directions are inline constants:
// Vec3::up, Vec3::forward, Vec2::right...
#include <glm/glm.hpp>

#include "platform/math/Mathf.h"

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

namespace vecops {

// Shorter vectors than this normalize to zero, as in the engine.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// Being a plain alias, it lets N be deduced from the argument, so callers write Dot(a, b) without
// naming a length.
template <glm::length_t N>
using Vec = glm::vec<N, float, glm::defaultp>;

template <glm::length_t N>
float Dot(const Vec<N>& a, const Vec<N>& b) { return glm::dot(a, b); }

// Saves the square root; enough for comparing with a squared limit.
template <glm::length_t N>
float SqrMagnitude(const Vec<N>& v) { return glm::dot(v, v); }

template <glm::length_t N>
float Magnitude(const Vec<N>& v) { return std::sqrt(glm::dot(v, v)); }

template <glm::length_t N>
float Distance(const Vec<N>& a, const Vec<N>& b) { return Magnitude(a - b); }

// (3, 4) has length 5 and becomes (0.6, 0.8). Callers can detect a missing direction by comparing
// the result with zero. A NaN length fails the test as well and gives zero.
template <glm::length_t N>
Vec<N> Normalized(const Vec<N>& v) {
    const float m = Magnitude(v);
    return m > kNormalizeEpsilon ? v / m : Vec<N>(0.0f);
}

template <glm::length_t N>
Vec<N> LerpUnclamped(const Vec<N>& a, const Vec<N>& b, float t) { return a + (b - a) * t; }

// Holds the ends: t below 0 gives a and t above 1 gives b.
template <glm::length_t N>
Vec<N> Lerp(const Vec<N>& a, const Vec<N>& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

template <glm::length_t N>
Vec<N> MoveTowards(const Vec<N>& current, const Vec<N>& target, float maxDistanceDelta) {
    const Vec<N> to = target - current;
    const float sqDist = SqrMagnitude(to);
    // Squaring drops the sign, so the delta is checked first; otherwise -2 would count as a reach
    // of 2 and jump to the target. The test for 0 avoids 0 / 0 below.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // A step of 1 from (0, 0) towards (3, 4) ends at (0.6, 0.8). A negative delta moves directly
    // away from the target.
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

// Shortens long vectors and keeps their direction: (3, 4) limited to 2 becomes (1.2, 1.6). An
// infinite limit changes nothing, which SmoothDamp without a maximum speed relies on.
template <glm::length_t N>
Vec<N> ClampMagnitude(const Vec<N>& v, float maxLength) {
    const float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
template <glm::length_t N>
float Angle(const Vec<N>& from, const Vec<N>& to) {
    // One root of the product replaces two separate lengths.
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can make the cosine of parallel vectors slightly more than 1, for which acos gives
    // NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

// Multiplies component by component; it is not a dot product.
template <glm::length_t N>
Vec<N> Scale(const Vec<N>& a, const Vec<N>& b) { return a * b; }

template <glm::length_t N>
Vec<N> Min(const Vec<N>& a, const Vec<N>& b) { return glm::min(a, b); }

template <glm::length_t N>
Vec<N> Max(const Vec<N>& a, const Vec<N>& b) { return glm::max(a, b); }

// Needs a unit normal, as its length is not divided out. (1, -1) reflected by (0, 1) has dot -1
// and becomes (1, 1). A normal facing the other way gives the same result.
template <glm::length_t N>
Vec<N> Reflect(const Vec<N>& direction, const Vec<N>& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

// The engine's critically damped spring, per vector; never overshoots the target.
template <glm::length_t N>
Vec<N> SmoothDamp(const Vec<N>& current, Vec<N> target, Vec<N>& currentVelocity, float smoothTime,
                  float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x, the decay of the spring over this step.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec<N> originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the length of the whole offset instead of each component, so a speed limit does not
    // bend the path.
    Vec<N> change = ClampMagnitude(current - target, maxChange);
    // Places a nearer target on the same line. The true one stays in originalTo for the overshoot
    // test.
    target = current - change;
    const Vec<N> temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vec<N> output = target + (change + temp) * exp;
    // Positive when the output lies beyond the target in the direction of travel. From (0, 0) to
    // (10, 0), an output of (10.2, 0) gives 10 * 0.2 = 2 and is pulled back.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        // Passed the target: stop on it (velocity 0 rather than 0 / deltaTime).
        output = originalTo;
        currentVelocity = Vec<N>(0.0f);
    }
    return output;
}

template <glm::length_t N>
Vec<N> SmoothDamp(const Vec<N>& current, const Vec<N>& target, Vec<N>& currentVelocity, float smoothTime,
                  float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
}

}  // namespace vecops

namespace Vec3 {

inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};

using vecops::Angle;
using vecops::ClampMagnitude;
using vecops::Distance;
using vecops::Dot;
using vecops::Lerp;
using vecops::LerpUnclamped;
using vecops::Magnitude;
using vecops::Max;
using vecops::Min;
using vecops::MoveTowards;
using vecops::Normalized;
using vecops::Reflect;
using vecops::Scale;
using vecops::SmoothDamp;
using vecops::SqrMagnitude;

// Same formula as glm; in left-handed space Cross(right, up) == forward.
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

// Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0, 0)
// is 6 / 4 times (2, 0, 0), which is (3, 0, 0).
inline Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = Dot(onNormal, onNormal);
    // Epsilon is the smallest positive float, so only a squared length of exactly 0 passes.
    if (sq < Mathf::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sq);
}

// Removes the part of v along the normal, which may have any length but zero: (3, 4, 0) with
// normal (0, 2, 0) leaves (3, 0, 0). A zero normal defines no plane and returns v unchanged.
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sq = Dot(planeNormal, planeNormal);
    if (sq < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

// Positive when turning from -> to is clockwise looking down the axis (left-handed):
// SignedAngle(forward, right, up) == +90.
inline float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis supplies only the sign and does not affect the size of the angle. Sign(0) is +1, so
    // opposite vectors give +180.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

}  // namespace Vec3

namespace Vec2 {

inline constexpr Vector2 zero{0.0f, 0.0f};
inline constexpr Vector2 one{1.0f, 1.0f};
inline constexpr Vector2 up{0.0f, 1.0f};
inline constexpr Vector2 down{0.0f, -1.0f};
inline constexpr Vector2 right{1.0f, 0.0f};
inline constexpr Vector2 left{-1.0f, 0.0f};

using vecops::Angle;
using vecops::ClampMagnitude;
using vecops::Distance;
using vecops::Dot;
using vecops::Lerp;
using vecops::LerpUnclamped;
using vecops::Magnitude;
using vecops::Max;
using vecops::Min;
using vecops::MoveTowards;
using vecops::Normalized;
using vecops::Reflect;
using vecops::Scale;
using vecops::SmoothDamp;
using vecops::SqrMagnitude;

// Counter-clockwise is positive: SignedAngle(right, up) == +90.
inline float SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z part of the 3D cross product. From up to right it is 0 * 0 - 1 * 1
    // = -1, giving -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

// A quarter turn counter-clockwise with the length kept: right becomes up.
inline Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }

}  // namespace Vec2

}  // namespace engine
