/*
 * Builds, combines and takes apart rotations on top of glm, and turns vectors with them. Most
 * results pass through Normalize, which keeps rounding errors from piling up and replaces unusable
 * input with identity. A quaternion and its negative are the same rotation, so comparison and
 * interpolation first deal with the sign of the dot product. The RotateTowards functions measure
 * an angle first and then apply a limited part of it.
 */
#include "platform/math/Quaternion.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Rotation angles closer than this in dot product count as equal, as in the engine.
constexpr float kDotEqualEpsilon = 1e-6f;

// fmod keeps the sign, so -90 stays -90 and then becomes 270.
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    const auto f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;  // -tiny + 360 rounds to 360 in float
}

}  // namespace

namespace Quat {

float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

Quaternion Normalize(const Quaternion& q) {
    const float len = std::sqrt(glm::dot(q, q));
    // The finite test also catches NaN, so a broken quaternion turns into no rotation instead of
    // spreading.
    if (len < Mathf::Epsilon * 8.0f || !std::isfinite(len)) return identity;
    return q / len;
}

// The conjugate equals the inverse only for unit quaternions; normalize others first.
Quaternion Inverse(const Quaternion& q) { return glm::conjugate(q); }

Quaternion Euler(float x, float y, float z) {
    // In a product the rightmost factor acts first, so the order of these factors fixes the Euler
    // convention. EulerAngles relies on the same order.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }

Vector3 EulerAngles(const Quaternion& rotation) {
    // The matrix formulas below hold only for unit length.
    const Quaternion q = Normalize(rotation);
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // Elements of R = Ry * Rx * Rz: R12 = -sin(pitch).
    const double r12 = 2.0 * (y * z - w * x);
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    const double sinPitch = std::clamp(-r12, -1.0, 1.0);
    double pitch = 0.0, yaw = 0.0, roll = 0.0;
    // The limit lies at a pitch of about 89.94 degrees. Beyond it both atan2 arguments for yaw and
    // roll come close to zero and the angles would be mostly noise.
    if (std::fabs(sinPitch) < 0.9999995) {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(2.0 * (x * z + w * y), 1.0 - 2.0 * (x * x + y * y));   // R02, R22
        roll = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));  // R10, R11
    } else {
        // Looking straight up or down: yaw and roll turn the same axis; put it all in yaw.
        pitch = sinPitch > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
        yaw = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));  // -R20, R00
    }
    constexpr double kToDeg = 180.0 / std::numbers::pi;
    return {WrapDegrees(pitch * kToDeg), WrapDegrees(yaw * kToDeg), WrapDegrees(roll * kToDeg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Vec3::Normalized(axis);
    // An exact comparison is enough, since Normalized returns exactly zero for vectors too short
    // to have a direction.
    if (n == Vec3::zero) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

void ToAngleAxis(const Quaternion& rotation, float& degrees, Vector3& axis) {
    const Quaternion q = Normalize(rotation);
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // The angle ranges over 0..360, not just to 180: w = -0.5 gives 240 degrees.
    degrees = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // s is the sine of half the angle. Near zero there is hardly any rotation and the axis is
    // undefined, so right is used.
    axis = s < 1e-6f ? Vec3::right : Vector3(q.x, q.y, q.z) / s;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::zero) return identity;
    const Vector3 r = Vec3::Cross(up, f);
    // With up parallel to forward there is no sideways direction to build on.
    if (Vec3::SqrMagnitude(r) < 1e-12f) return FromToRotation(Vec3::forward, f);
    const Vector3 right = glm::normalize(r);
    const Vector3 newUp = Vec3::Cross(f, right);
    // The columns are the images of X, Y and Z, so their order matters. All three are unit length
    // and at right angles, as quat_cast needs.
    return Normalize(glm::quat_cast(glm::mat3(right, newUp, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = Vec3::Normalized(from);
    const Vector3 t = Vec3::Normalized(to);
    if (f == Vec3::zero || t == Vec3::zero) return identity;
    const float d = Vec3::Dot(f, t);
    if (d >= 1.0f - kDotEqualEpsilon) return identity;
    // Handled apart because s below would be close to zero here.
    if (d <= -1.0f + kDotEqualEpsilon) {
        // Opposite: any axis at right angles will do; prefer one that keeps up up.
        Vector3 axis = Vec3::Cross(Vec3::up, f);
        if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::right, f);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = Vec3::Cross(f, t);
    // s is twice the cosine of half the angle, which avoids any trigonometry. For a right angle d
    // = 0 and s = 1.414, so w is 0.707 and the axis part has length 0.707.
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as equal. The dot is the cosine of half the angle,
    // hence the doubling below; rotations less than about 0.16 degrees apart read as 0.
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kDotEqualEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosine = Dot(a, b);
    // Flipping one end picks the shorter of the two arcs without changing the rotation it stands
    // for.
    if (cosine < 0.0f) {
        end = -b;
        cosine = -cosine;
    }
    // Also keeps the division by sinTheta away from zero, and acos away from cosines above 1.
    if (cosine > 0.9995f) return Normalize(a + (end - a) * t);  // nearly equal: lerp is exact enough
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(a * wa + end * wb);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = Dot(a, b) < 0.0f ? -b : b;
    // Cheaper than a slerp, but the turning speed is not even along the way.
    return Normalize(a + (end - a) * t);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Returns the exact target and avoids dividing by zero.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The min stops a larger limit from
    // overshooting.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace Quat

namespace Vec3 {

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
    const float currentMag = Magnitude(current);
    const float targetMag = Magnitude(target);
    // A vector of almost no length has no direction to turn, so this falls back to a straight
    // move.
    if (currentMag <= vecops::kNormalizeEpsilon || targetMag <= vecops::kNormalizeEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 from = current / currentMag;
    const Vector3 to = target / targetMag;
    const float newMag = Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta);
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Negative deltas turn away, but never past pointing straight away.
    const float step = std::max(std::min(angle, maxRadiansDelta), angle - Mathf::PI);
    if (step == 0.0f) return from * newMag;
    Vector3 axis = Cross(from, to);
    // Parallel or opposite vectors give no axis, so one at right angles to from is chosen, using
    // right when from is vertical.
    if (SqrMagnitude(axis) < 1e-12f) {
        axis = Cross(up, from);
        if (SqrMagnitude(axis) < 1e-12f) axis = Cross(right, from);
    }
    return (Quat::AngleAxis(step * Mathf::Rad2Deg, axis) * from) * newMag;
}

}  // namespace Vec3

}  // namespace engine
