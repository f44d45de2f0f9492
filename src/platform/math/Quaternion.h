#pragma once
// Rotations are glm quaternions (constructor order w, x, y, z); these helpers follow the
// engine: degrees everywhere, Euler angles applied Z, then X, then Y
// (Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)),
// extracted back into [0, 360). Rotate a vector with q * v.
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Vector.h"

namespace engine {

using Quaternion = glm::quat;

namespace Quat {

inline constexpr Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};
inline Quaternion Identity() { return identity; }

float Dot(const Quaternion& a, const Quaternion& b);
Quaternion Normalize(const Quaternion& q);  // zero-length -> identity
Quaternion Inverse(const Quaternion& q);

Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& euler);
Vector3 EulerAngles(const Quaternion& q);  // each component in [0, 360)

// A zero axis gives identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);
void ToAngleAxis(const Quaternion& q, float& degrees, Vector3& axis);

// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives identity; forward parallel to up turns +Z straight onto forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);

Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Smallest angle between two rotations, in degrees [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);

// Both interpolations take the short way round and return unit quaternions.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

// Turns from towards to by at most maxDegreesDelta (negative turns away).
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

}  // namespace Quat

namespace Vec3 {

// Rotates current towards target by at most maxRadiansDelta and changes its length by at
// most maxMagnitudeDelta. Radians, as in the engine.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta);

}  // namespace Vec3

}  // namespace engine
