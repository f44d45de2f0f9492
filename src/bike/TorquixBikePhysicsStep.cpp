// The bike's physics step: gravity, suspension, side friction, then (outside Main) drive,
// burnout, gears and nitro.
#include <cmath>

#include "bike/TorquixBikeControllerPro.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"

namespace TorquixBP_Pro {

using engine::Mathf::Deg2Rad;
namespace Vec3 = engine::Vec3;

namespace {
// Keeps a zero ray length or top speed in the settings from putting infinity or NaN into the
// forces.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

// The order matters: friction and drive read localBikeVelocity (x sideways, z forward in the
// Rotator's frame), and AddSuspension reads the compressions computed just before it. Burnout is
// decided last, so AddFriction and HandleAccelerationAndReverse act on the burnout flags of the
// previous step.
void TorquixBikeControllerPro::FixedUpdate() {
    if (!Ready()) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Rigidbody* rb = bikeReferences.BikeRb.Get();
    localBikeVelocity = bikeReferences.Rotator->transform().InverseTransformDirection(rb->velocity());
    AddGravity();
    calculateSuspensionParams();
    AddSuspension(dt);
    AddFriction(dt);
    if (!InMain()) {
        HandleAccelerationAndReverse(dt);
        HandleBurnoutAndRotation(dt);
        UpdateGearShift();
        UpdateNitro(dt);
    }
}

void TorquixBikeControllerPro::AddGravity() {
    bikeReferences.BikeRb->AddForce(Vec3::down * bikeSettings.gravity, engine::ForceMode::Acceleration);
}

void TorquixBikeControllerPro::calculateSuspensionParams() {
    // Compression is the unused share of the wheel's ray: with a reach of 0.8 and a hit at 0.6 it
    // is 0.25. A wheel in the air counts as 0, so one wheel at 0.5 gives a total of 0.25.
    compression_f = frontWheelIsGrounded
                        ? engine::Mathf::Clamp01(SafeDiv(maxFrontRaycastDistance - frontWheelHit.distance, maxFrontRaycastDistance))
                        : 0.0f;
    compression_r = rearWheelIsGrounded
                        ? engine::Mathf::Clamp01(SafeDiv(maxRearRaycastDistance - rearWheelHit.distance, maxRearRaycastDistance))
                        : 0.0f;
    compression_Total = engine::Mathf::Clamp01((compression_f + compression_r) * 0.5f);
    const float cf = std::cos(bikeGeometry.FrontWheelAngle * Deg2Rad);
    const float cr = std::cos(bikeGeometry.RearWheelAngle * Deg2Rad);
    compressionForSnap = (compression_f * cf + compression_r * cr) * 0.5f;
    // Positive only when the compression exceeds the limit. With both angles 0, a reach of 1,
    // compressions of 0.9 and a limit of 0.7 it is 0.2, the distance AddSuspension lifts the body.
    snapDistance = (cf * maxFrontRaycastDistance + cr * maxRearRaycastDistance) * 0.5f *
                   (compressionForSnap - bikeSuspension.MaxCompression);
}

void TorquixBikeControllerPro::AddSuspension(float dt) {
    auto& refs = bikeReferences;
    engine::Rigidbody* rb = refs.BikeRb.Get();
    // World up serves when only the front wheel or neither touches; otherwise the push follows the
    // ground normal.
    Vector3 d = Vec3::up;
    if (rearWheelIsGrounded && !frontWheelIsGrounded) d = groundNormal_rear;
    else if (rearWheelIsGrounded && frontWheelIsGrounded) d = groundNormal;

    const Vector3 wheelAxis = Vec3::Normalized(refs.FrontWheelParent->transform().position() -
                                               refs.RearWheelParent->transform().position());
    const float upDot = Vec3::Dot(refs.Rotator->transform().up(), transform().up());
    const float s = upDot > 0.0f ? 1.0f : (upDot < 0.0f ? -1.0f : 0.0f);
    const Vector3 side = Vec3::Normalized(Vec3::Cross(wheelAxis, Vec3::up * s));
    // Drops the sideways part of the direction, so a cross slope does not make the spring push the
    // bike off its line.
    d = Vec3::Normalized(Vec3::ProjectOnPlane(d, side));

    const Vector3 v = rb->velocity();
    const float vn = Vec3::Dot(d, v);
    // The acceleration that would cancel the speed along d in one step, for example 100 for 2
    // units per second at dt 0.02. Clamping to it keeps strong damping from reversing the motion
    // and making the bike bounce.
    const float limit = std::abs(vn) / dt;
    const float damper =
        compression_Total < 0.05f ? 0.0f : engine::Mathf::Clamp(vn * bikeSuspension.DamperForce, -limit, limit);
    // When the bike sinks, vn and the damper are negative, so subtracting the damper strengthens
    // the push; when it rises, the push weakens.
    const float F = bikeSuspension.SpringForce * compression_Total * (1.0f - bikeSuspension.groundStickFactor) - damper;
    suspensionForceMagnitude = Vec3::Magnitude(F * d);
    if (!bikeIsGrounded) return;

    // A hard landing is corrected once: the body is lifted out and most of its speed along
    // projectedBikeUp removed. The flag blocks a repeat until the compression is back within the
    // limit.
    if (compressionForSnap > bikeSuspension.MaxCompression && !bikeSnappedToGround) {
        rb->MovePosition(rb->position() + projectedBikeUp * snapDistance);
        reduceSurfaceNormalDownVelocity(0.8f);
        bikeSnappedToGround = true;
    } else if (compressionForSnap <= bikeSuspension.MaxCompression) {
        bikeSnappedToGround = false;
    }
    // Lean weakens the push: at 60 degrees half of it remains. The cosine is equal for 350 and -10
    // degrees, so a wrapped angle does no harm.
    const float roll = refs.LeanTransform->transform().localEulerAngles().z;
    rb->AddForce(d * F * std::cos(roll * Deg2Rad), engine::ForceMode::Acceleration);
}

// Removes the given share of the velocity along projectedBikeUp, whichever way it points; a factor
// of 0.8 turns -5 into -1. The rest of the velocity is untouched.
void TorquixBikeControllerPro::reduceSurfaceNormalDownVelocity(float factor) {
    engine::Rigidbody* rb = bikeReferences.BikeRb.Get();
    const Vector3 v = rb->velocity();
    const Vector3 along = Vec3::Project(v, projectedBikeUp);
    rb->SetVelocity(v - along * factor);
}

void TorquixBikeControllerPro::AddFriction(float dt) {
    // The burnout turn sets a sideways velocity itself, which this friction would work against.
    if (!bikeIsGrounded || isBournoutRotating) {
        frictionForceMagnitude = 0.0f;
        return;
    }
    const float k = bikeInput.HandBrakeHeld() ? bikeSettings.driftFrictionFactor : 1.0f;
    const float vx = localBikeVelocity.x;
    // -vx / dt is the acceleration that stops all sideways sliding in one step, -100 for a vx of 2
    // at dt 0.02. The coefficient and the curve over speed decide how much of it is applied.
    const float f = bikeSettings.frictionCoefficient * (-vx / dt) *
                    bikeCurves.FrictionCurve.Evaluate(std::abs(SafeDiv(vx, bikeSettings.maxSpeed)));
    bikeReferences.BikeRb->AddForceAtPosition(bikeReferences.Rotator->transform().right() * f * k,
                                              transform().position(), engine::ForceMode::Acceleration);
    // Keeps its sign and leaves out the handbrake factor k.
    frictionForceMagnitude = f;
}

void TorquixBikeControllerPro::HandleAccelerationAndReverse(float dt) {
    if (stoppedByStopBike_ && bikeIsGrounded) {
        // A stopped bike brakes to rest whatever is held (a finish, a mission not yet started).
        ApplyBrake();
        isApplyingBrake = true;
        return;
    }
    // During a burnout HandleBurnoutAndRotation does the braking, so no drive is added here.
    if (!bikeIsGrounded || !canAccelerate || isDoingBurnout) return;
    const float vz = localBikeVelocity.z;
    const float speed = Vec3::Magnitude(localBikeVelocity);
    const auto& s = bikeSettings;
    float a = 0.0f;
    if (bikeInput.HandBrakeHeld()) {
        isApplyingHandBrake = true;
        a = vz >= 0.0f ? -s.handBrakeDeceleration : s.handBrakeDeceleration;
        // Limits the handbrake to what brings vz to zero in this step; otherwise the bike would
        // jitter back and forth around rest.
        a = engine::Mathf::Clamp(a, -std::abs(vz / dt), std::abs(vz / dt));
    } else {
        isApplyingHandBrake = false;
        const bool throttle = bikeInput.AccelerateHeld();
        const bool reverse = bikeInput.ReverseHeld();
        if (throttle && vz >= 0.0f) {
            // The second term ends acceleration at top speed. Above it the term turns negative: at
            // 31 with a maximum of 30 and dt 0.02 it gives -50, which pulls the bike back.
            a = std::min(s.acceleration * bikeCurves.AccelerationCurve.Evaluate(SafeDiv(speed, s.maxSpeed)),
                         (s.maxSpeed - vz) / dt);
            isApplyingBrake = false;
        } else if (throttle) {
            // Throttle while rolling backwards brakes first; forward drive starts once vz reaches
            // 0. Reverse mirrors this below.
            a = s.deceleration;
            isApplyingBrake = true;
        } else if (reverse && vz >= 0.0f) {
            a = -s.deceleration;
            isApplyingBrake = true;
        } else if (reverse) {
            // The same limit with signs turned, hence max: at vz -4 with a reverse maximum of 5
            // and dt 0.02, a cannot fall below -50.
            a = std::max(-s.reverseAcceleration *
                             bikeCurves.ReverseAccelerationCurve.Evaluate(SafeDiv(speed, s.reverseMaxSpeed)),
                         -(vz + s.reverseMaxSpeed) / dt);
            isApplyingBrake = false;
        } else {
            AddRollingResistance();
            a = 0.0f;
            isApplyingBrake = false;
        }
    }
    if (a == 0.0f) return;
    // Projected onto the ground plane so that drive neither presses the bike into a slope nor
    // lifts it off.
    bikeReferences.BikeRb->AddForce(Vec3::ProjectOnPlane(projectedBikeForward, groundNormal) * a,
                                    engine::ForceMode::Acceleration);
}

// Shared by rolling resistance and the brake, which differ only in c. The cap c * |vz| fades the
// force out below a speed of about 1: with c at 10, a vz of 5 gets 10 but 0.2 gets only 2, so the
// bike settles at rest without being pushed the other way.
void TorquixBikeControllerPro::BrakeForm(float c) {
    const float vz = localBikeVelocity.z;
    Vector3 force = Vec3::ProjectOnPlane(projectedBikeForward, groundNormal) * (vz >= 0.0f ? -c : c);
    force = Vec3::ClampMagnitude(force, c * std::abs(vz));
    bikeReferences.BikeRb->AddForce(force, engine::ForceMode::Acceleration);
}

void TorquixBikeControllerPro::AddRollingResistance() { BrakeForm(bikeSettings.rollingResistance); }
void TorquixBikeControllerPro::ApplyBrake() { BrakeForm(bikeSettings.deceleration); }

void TorquixBikeControllerPro::HandleBurnoutAndRotation(float dt) {
    const bool throttle = bikeInput.AccelerateHeld();
    const bool reverse = bikeInput.ReverseHeld();
    const bool left = bikeInput.LeftHeld();
    const bool right = bikeInput.RightHeld();
    isDoingBurnout = throttle && reverse && frontWheelIsGrounded && rearWheelIsGrounded;
    // Turning on the spot also needs a steering key and a speed below 1; a faster bike only
    // brakes.
    isBournoutRotating = throttle && reverse && (left || right) && Vec3::Magnitude(localBikeVelocity) < 1.0f;
    if (!isDoingBurnout) return;
    ApplyBrake();
    isApplyingBrake = true;
    if (isBournoutRotating) {
        auto& refs = bikeReferences;
        // Left wins when both steering keys are held.
        rotationDirection = left ? -1.0f : 1.0f;
        burnoutLerp = engine::Mathf::MoveTowards(burnoutLerp, 1.0f, dt * bikeSettings.burnoutSmoothness);
        rotationAmount = bikeSettings.burnoutRotationSpeed * dt;
        const float arm = Vec3::Distance(refs.Rotator->transform().position(), refs.FrontWheel->transform().position());
        // Replaces the velocity with a sideways one opposite to rotationDirection, scaled by the
        // distance to the front wheel. With an arm of 1.2, a rotation speed of 100 and dt 0.02 it
        // reaches 2.4, eased in through burnoutLerp.
        refs.BikeRb->SetVelocity(refs.Rotator->transform().right() * (-rotationDirection) * arm * rotationAmount *
                                 burnoutLerp);
    } else {
        rotationAmount = 0.0f;
        burnoutLerp = 0.0f;
    }
}

}  // namespace TorquixBP_Pro
