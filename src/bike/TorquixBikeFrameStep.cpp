// The bike's frame step: wheel rays, ground alignment, steering, turning, lean, burnout spin,
// wheelie, wheel spin, engine sound, wheel slips, skid marks, tyre smoke and skid sound.
#include <cmath>

#include "bike/SkidmarkController.h"
#include "bike/TorquixBikeControllerPro.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

namespace TorquixBP_Pro {

using engine::Mathf::Deg2Rad;
using engine::Mathf::Rad2Deg;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;
namespace Mathf = engine::Mathf;

namespace {
// A zero divisor gives 0, so an unset radius or maxSpeed stops the spin or reads the curve at 0
// instead of spreading infinity or NaN into the transforms.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

// The order matters: the surface is worked out from wheels already placed, turning is added on top
// of the ground alignment, and marks, smoke and sound read the slips computed just before them.
void TorquixBikeControllerPro::Update() {
    if (!Ready()) return;
    auto& r = bikeReferences;
    const Vector3 here = transform().position();
    distanceTravelled_ += Vec3::Distance(here, lastPosition_);
    lastPosition_ = here;

    PlaceWheelOnGround(r.FrontWheelParent.Get(), r.FrontWheel.Get(), bikeGeometry.FrontWheelRadius,
                       bikeGeometry.FrontWheelAngle, maxFrontRaycastDistance, frontWheelHit, frontWheelIsGrounded,
                       groundNormal_front);
    PlaceWheelOnGround(r.RearWheelParent.Get(), r.RearWheel.Get(), bikeGeometry.RearWheelRadius,
                       bikeGeometry.RearWheelAngle, maxRearRaycastDistance, rearWheelHit, rearWheelIsGrounded,
                       groundNormal_rear);
    calculateSurfaceParams();
    AlignRotator();

    // Left wins when both sides are held.
    CurrentSteerInput = bikeInput.LeftHeld() ? -1 : (bikeInput.RightHeld() ? 1 : 0);
    steeringAnimation(CurrentSteerInput);
    AddTurning(CurrentSteerInput);
    // Steering in the air with canLeanInAir off skips the call, so the bike keeps the lean it took
    // off with.
    if (CurrentSteerInput == 0) leaningAnimation(0);
    else if (bikeIsGrounded || bikeSettings.canLeanInAir) leaningAnimation(CurrentSteerInput);
    ApplyBurnoutRotation();
    wheelieAnimation();
    tireAnimation();
    UpdateEngineSound();
    CalculateWheelSlips();
    UpdateSkidmarks();
    UpdateTireSmoke();
    UpdateSkidSound();
}

// Casts a ray down the parent's own axis and sets the wheel along that axis so that it rests on
// the hit point.
void TorquixBikeControllerPro::PlaceWheelOnGround(GameObject* wheelParent, GameObject* wheel, float radius, float angle,
                                                  float maxDistance, engine::RaycastHit& hit, bool& grounded,
                                                  Vector3& normal) {
    const engine::Transform& p = wheelParent->transform();
    // Starting one radius above the parent lets the ray still find ground that has risen above the
    // parent's position.
    const Vector3 origin = p.position() + p.up() * radius;
    engine::RaycastHit h;
    if (engine::Physics::Raycast(origin, -p.up(), h, maxDistance, bikeSettings.drivableLayerMask,
                                 engine::QueryTriggerInteraction::Ignore, bikeReferences.BikeRb.Get())) {
        hit = h;
        const float c = std::cos(angle * Deg2Rad);
        // In the parent's space the ground lies at radius - distance, and the wheel's centre sits
        // radius / cos(angle) above it, because the axis is tilted from the vertical. With radius
        // 0.3, angle 0 and distance 0.5 the ground is at -0.2 and the centre at 0.1.
        wheel->transform().SetLocalPosition({0.0f, radius + SafeDiv(radius, c) - h.distance, 0.0f});
        grounded = true;
        normal = h.normal;
    } else {
        const Vector3 local = wheel->transform().localPosition();
        // In the air the wheel eases back to its rest point, by a third of the remaining way in a
        // frame of 1/60 s. The clamp stops a frame longer than 0.05 s from overshooting.
        wheel->transform().SetLocalPosition(local + (Vector3(0.0f) - local) * Mathf::Clamp01(engine::Time::deltaTime() * 20.0f));
        grounded = false;
        normal = Vec3::up;
    }
}

void TorquixBikeControllerPro::calculateSurfaceParams() {
    auto& r = bikeReferences;
    const engine::Transform& rot = r.Rotator->transform();
    bikeIsGrounded = frontWheelIsGrounded || rearWheelIsGrounded;
    groundNormal = Vec3::up;
    // Adding the two normals and normalizing gives the slope halfway between: one wheel on flat
    // ground and one on a 30 degree ramp give 15 degrees.
    if (frontWheelIsGrounded && rearWheelIsGrounded) groundNormal = Vec3::Normalized(groundNormal_front + groundNormal_rear);
    else if (frontWheelIsGrounded) groundNormal = groundNormal_front;
    else if (rearWheelIsGrounded) groundNormal = groundNormal_rear;

    if (bikeIsGrounded) {
        // The line from wheel to wheel gives the pitch of the ground under the bike; the
        // projection removes its sideways part.
        Vector3 fwd = Vec3::Normalized(r.FrontWheel->transform().position() - r.RearWheel->transform().position());
        projectedBikeForward = Vec3::Normalized(Vec3::ProjectOnPlane(fwd, rot.right()));
        // Taking the ground normal's part along the level right axis away keeps a sideways bank
        // from rolling the Rotator. The second projection makes up perpendicular to forward.
        const Vector3 flatRight = Vec3::Normalized(Vec3::ProjectOnPlane(rot.right(), Vec3::up));
        Vector3 up = Vec3::Normalized(Vec3::ProjectOnPlane(groundNormal, flatRight));
        projectedBikeUp = Vec3::Normalized(Vec3::ProjectOnPlane(up, projectedBikeForward));
    }
    // During a wheelie the wheel line is replaced by the Rotator's level heading, so the height of
    // the front wheel has no say in the Rotator's pitch.
    if (rearWheelIsGrounded && isDoingWheelie) {
        projectedBikeForward = Vec3::Normalized(Vec3::ProjectOnPlane(rot.forward(), Vec3::up));
        projectedBikeUp = Vec3::up;
    }
    // groundNormal is world up here, so the Rotator levels out in flight.
    if (!bikeIsGrounded) {
        projectedBikeForward = Vec3::Normalized(Vec3::ProjectOnPlane(rot.forward(), groundNormal));
        projectedBikeUp = groundNormal;
    }
    // Comparing with the last frame fires each event once per landing or take-off, not on every
    // frame.
    if (bikeIsGrounded != wasGrounded) {
        if (bikeIsGrounded) bikeEvents.OnGrounded.Invoke();
        else bikeEvents.OnTakeOff.Invoke();
    }
    wasGrounded = bikeIsGrounded;
}

// Turns the Rotator part of the way towards the surface directions each frame; the remaining angle
// is closed over the following frames.
void TorquixBikeControllerPro::AlignRotator() {
    engine::Transform& rot = bikeReferences.Rotator->transform();
    if (projectedBikeForward == Vector3(0.0f)) return;  // nothing to align to
    const Vector3 look = RotateVector(projectedBikeForward, -rot.right(), projectedForwardOffsetAngle);
    const engine::Quaternion target = Quat::LookRotation(look, projectedBikeUp);
    float speed = bikeIsGrounded ? bikeSettings.alignRotatorSpeed_Ground : bikeSettings.alignRotatorSpeed_Air;
    // Past the suspension's limit the Rotator follows the ground at a fixed fast rate: at 1/60 s
    // per frame, 50 covers about 83 percent of the remaining angle.
    if (compression_Total > bikeSuspension.MaxCompression) speed = 50.0f;
    rot.SetRotation(Quat::Slerp(rot.rotation(), target, speed * engine::Time::deltaTime()));
}

void TorquixBikeControllerPro::steeringAnimation(int direction) {
    // Computed before the early return below because AddTurning needs the angle even when there is
    // no handlebar to animate.
    currentSteerAngle = bikeSettings.maxTurnAngle *
                        bikeCurves.SteeringCurve.Evaluate(std::abs(SafeDiv(localBikeVelocity.z, bikeSettings.maxSpeed)));
    if (!bikeReferences.BikeSteering) return;
    // With the handbrake held the bars turn against the steering, as in a slide. Only the visible
    // bar changes; currentSteerAngle still sets the turn.
    const float bar = bikeInput.HandBrakeHeld() ? -bikeSettings.maxTurnAngle : currentSteerAngle;
    engine::Transform& t = bikeReferences.BikeSteering->transform();
    const engine::Quaternion target = Quat::AngleAxis(bar * static_cast<float>(direction), Vec3::up);
    t.SetLocalRotation(Quat::Slerp(t.localRotation(), target, engine::Time::deltaTime() * bikeSettings.steeringAnimationSpeed));
}

void TorquixBikeControllerPro::AddTurning(int direction) {
    const float dt = engine::Time::deltaTime();
    float dir = static_cast<float>(direction);
    // The smoothed input runs from -1 to 1; a turnLerpSpeed of 5 takes 0.2 s from straight to
    // full.
    if (bikeSettings.useLerpTurning) dir = Mathf::MoveTowards(steerSmoother, dir, dt * bikeSettings.turnLerpSpeed);
    steerSmoother = dir;
    engine::Transform& rot = bikeReferences.Rotator->transform();
    if (bikeIsGrounded) {
        const float k = bikeInput.HandBrakeHeld() ? bikeSettings.driftTurnFactor : 1.0f;
        const float theta = steerSmoother * currentSteerAngle * Deg2Rad;
        // Below 0.01 rad, about 0.6 degrees, no turn is made, which also keeps tan(theta) away
        // from zero in the division below.
        if (std::abs(theta) < 0.01f || wheelbase <= 0.0f) return;
        // Wheelbase over tan(theta) is the turning radius, and speed over radius is the yaw rate
        // in radians per second. A wheelbase of 1.4 at 10 degrees gives a radius of 7.9, so 10 m/s
        // turns at about 1.26 rad/s, or 72 degrees per second. At rest the rate is 0, and in
        // reverse its sign flips.
        const float yawRate = localBikeVelocity.z / (wheelbase / std::tan(theta));
        rot.SetRotation(Quat::AngleAxis(k * yawRate * dt * Rad2Deg, projectedBikeUp) * rot.rotation());
    } else if (bikeSettings.canSteerInAir) {
        // In the air the turn has a fixed rate in degrees per second, whatever the speed.
        rot.SetRotation(Quat::AngleAxis(steerSmoother * dt * bikeSettings.turnSpeedInAir, Vec3::up) * rot.rotation());
    }
}

void TorquixBikeControllerPro::leaningAnimation(int direction) {
    const float dt = engine::Time::deltaTime();
    // Full lean input is reached from upright in 0.1 s; the Slerp below then smooths the visible
    // movement further.
    leanSmoother = Mathf::MoveTowards(leanSmoother, static_cast<float>(direction), dt * 10.0f);
    const float speed = Vec3::Magnitude(localBikeVelocity);
    // The minus sign makes a right turn a negative roll about forward, which tips the bike to the
    // right.
    const float lean = -bikeSettings.maxLeanAngle * bikeCurves.LeanCurve.Evaluate(SafeDiv(speed, bikeSettings.maxSpeed)) *
                       leanSmoother;
    engine::Transform& t = bikeReferences.LeanTransform->transform();
    t.SetLocalRotation(Quat::Slerp(t.localRotation(), Quat::AngleAxis(lean, Vec3::forward), dt * bikeSettings.leaningAnimationSpeed));
    // This is the angle aimed for; the transform may still be on its way there.
    currentLeanAngle = lean;
}

void TorquixBikeControllerPro::ApplyBurnoutRotation() {
    if (!isBournoutRotating) return;
    const float dt = engine::Time::deltaTime();
    const float fixed = engine::Time::fixedDeltaTime();
    engine::Transform& rot = bikeReferences.Rotator->transform();
    // rotationAmount is degrees per physics step, so dt / fixed scales it to this frame. A speed
    // of 90 gives 1.8 degrees per 0.02 s step, hence 0.9 for a 0.01 s frame at full burnoutLerp.
    const float degrees = SafeDiv(dt, fixed) * burnoutLerp * rotationDirection * rotationAmount;
    rot.SetRotation(Quat::AngleAxis(degrees, Vec3::up) * rot.rotation());
}

void TorquixBikeControllerPro::wheelieAnimation() {
    const bool held = bikeInput.WheelieHeld();
    // A wheelie starts only from a grounded rear wheel and ends only once the input is released
    // and the front wheel is down. In between, the flag stays set while the pitch already returns
    // to 0.
    if (held && rearWheelIsGrounded) isDoingWheelie = true;
    if (!held && frontWheelIsGrounded) isDoingWheelie = false;
    const float target = isDoingWheelie && held ? -bikeSettings.maxWheelieAngle : 0.0f;
    engine::Transform& t = bikeReferences.WheelieTransform->transform();
    const float p = t.localEulerAngles().x;
    // DeltaAngle takes the short way round: a pitch of -20 may read back as 340, and the step to 0
    // is then +20, not -340.
    const float step = Mathf::DeltaAngle(p, target) * Mathf::Clamp01(engine::Time::deltaTime() * bikeSettings.wheelieAnimationSpeed);
    t.SetLocalRotation(Quat::AngleAxis(p + step, Vec3::right));
}

void TorquixBikeControllerPro::tireAnimation() {
    const float dt = engine::Time::deltaTime();
    const float vz = localBikeVelocity.z;
    auto& r = bikeReferences;
    // Spin is kept as an angle about the axle, so the wheel turns on through every angle.
    const float front = isApplyingBrake ? 0.0f : SafeDiv(vz, bikeGeometry.FrontWheelRadius) * dt * Rad2Deg;
    // Speed over radius is the roll rate in radians per second: 10 m/s on a 0.3 wheel gives 33.3,
    // about 32 degrees in 1/60 s. The handbrake locks only the rear wheel, the brake both.
    float rear = (isApplyingHandBrake || isApplyingBrake) ? 0.0f : SafeDiv(vz, bikeGeometry.RearWheelRadius) * dt * Rad2Deg;
    // A burnout also sets isApplyingBrake, so this must come after the lock above for the rear
    // wheel to spin while the bike stands still.
    if (isDoingBurnout && std::abs(vz) < 1.0f)
        rear = SafeDiv(bikeSettings.maxSpeed, bikeGeometry.RearWheelRadius) * dt * Rad2Deg;
    frontWheelSpin_ = std::fmod(frontWheelSpin_ + front, 360.0f);
    rearWheelSpin_ = std::fmod(rearWheelSpin_ + rear, 360.0f);
    r.FrontWheel->transform().SetLocalRotation(Quat::AngleAxis(frontWheelSpin_, Vec3::right));
    r.RearWheel->transform().SetLocalRotation(Quat::AngleAxis(rearWheelSpin_, Vec3::right));
}

void TorquixBikeControllerPro::UpdateEngineSound() {
    const float dt = engine::Time::deltaTime();
    const float speed = Vec3::Magnitude(localBikeVelocity);
    const int n = static_cast<int>(gearSpeeds.size());
    float top = bikeSettings.maxSpeed;
    // In the last gear the index would lie past the end of the list, so maxSpeed is used; the
    // clamp covers other gears outside it.
    if (currentGear != n && n > 0) top = static_cast<float>(gearSpeeds[static_cast<size_t>(Mathf::Clamp(currentGear, 0, n - 1))]);
    const float ratio = Mathf::Clamp01(SafeDiv(speed, top));
    BikeSound& e = bikeAudio.engineSound;
    if (bikeIsGrounded) {
        if (bikeInput.AccelerateHeld() && speed < 5.0f && (isDoingBurnout || isApplyingHandBrake)) {
            e.pitch = Mathf::MoveTowards(e.pitch, bikeAudio.maxPitch, dt);
            // Acts like a rev limiter: with maxPitch 2 the pitch climbs past 1.95, drops by 0.2
            // and climbs again in about 0.2 s for as long as the throttle is held.
            if (e.pitch > bikeAudio.maxPitch - 0.05f) e.pitch -= 0.2f;
        } else {
            e.pitch = Mathf::MoveTowards(e.pitch, bikeAudio.minPitch + (bikeAudio.maxPitch - bikeAudio.minPitch) * ratio,
                                         dt * 3.0f);
        }
    }
    const float volume = bikeInput.AccelerateHeld() || bikeInput.ReverseHeld() ? 1.0f : 0.5f;
    // Moves 0.01 per frame, so going from 0.5 to full volume takes 50 frames.
    e.volume = Mathf::MoveTowards(e.volume, volume, 0.01f);
}

void TorquixBikeControllerPro::CalculateWheelSlips() {
    auto& r = bikeReferences;
    if (isApplyingBrake) forwardSlip_frontWheel = 1.0f, forwardSlip_rearWheel = 1.0f;
    else if (isApplyingHandBrake || isDoingBurnout) forwardSlip_frontWheel = 0.0f, forwardSlip_rearWheel = 1.0f;
    else forwardSlip_frontWheel = 0.0f, forwardSlip_rearWheel = 0.0f;

    auto sideSlip = [&](GameObject* parent) {
        // Measured in the ground plane, so bouncing on the suspension does not count as side slip.
        const Vector3 axis = Vec3::Normalized(Vec3::ProjectOnPlane(parent->transform().right(), projectedBikeUp));
        const float x = Vec3::Dot(axis, r.BikeRb->GetPointVelocity(parent->transform().position()));
        return std::abs(x) < 0.01f ? 0.0f : SafeDiv(x, bikeSettings.maxSpeed);
    };
    sideSlip_frontWheel = sideSlip(r.FrontWheelParent.Get());
    sideSlip_rearWheel = sideSlip(r.RearWheelParent.Get());
    // More than 3 percent of maxSpeed sideways at the rear counts as a drift: 1.5 m/s when
    // maxSpeed is 50.
    isDrifting = std::abs(sideSlip_rearWheel) > 0.03f;

    const float speed = Vec3::Magnitude(localBikeVelocity);
    TotalSlip_frontWheel = speed < 1.0f ? 0.0f : std::abs((forwardSlip_frontWheel + sideSlip_frontWheel) * 0.5f);
    // Near standstill slip is dropped, except at the rear during a burnout, which must smoke and
    // squeal without moving. A burnout with no side slip gives 0.5.
    TotalSlip_rearWheel = speed < 1.0f && !isDoingBurnout ? 0.0f : std::abs((forwardSlip_rearWheel + sideSlip_rearWheel) * 0.5f);
    if (!bikeIsGrounded) TotalSlip_frontWheel = TotalSlip_rearWheel = 0.0f;
}

void TorquixBikeControllerPro::UpdateSkidmarks() {
    SkidmarkController* marks = skidmarkController_.Get();
    if (!marks) return;
    // The index from the last frame links the new mark to the previous one; passing -1 after a
    // jump keeps the landing mark from being given the take-off index.
    skidmarkIndexFront = frontWheelIsGrounded
                             ? marks->AddSkidMark(frontWheelHit.point, groundNormal_front, TotalSlip_frontWheel, skidmarkIndexFront)
                             : -1;
    skidmarkIndexRear = rearWheelIsGrounded
                            ? marks->AddSkidMark(rearWheelHit.point, groundNormal_rear, TotalSlip_rearWheel, skidmarkIndexRear)
                            : -1;
}

void TorquixBikeControllerPro::UpdateTireSmoke() {
    engine::ParticleSystem* smoke = tireSmoke_.Get();
    if (!smoke) return;
    if (TotalSlip_rearWheel > 0.05f) {
        // Play and Stop are called only on a change, so a running effect is not started again
        // every frame.
        if (!smoke->isPlaying()) smoke->Play();
    } else if (smoke->isPlaying()) {
        smoke->Stop();
    }
}

void TorquixBikeControllerPro::UpdateSkidSound() {
    const float m = std::max(TotalSlip_frontWheel, TotalSlip_rearWheel);
    // Slips under 0.1 are silent; a wheel locked in a straight line plays at 0.5.
    bikeAudio.SkidSound.mute = m < 0.1f;
    bikeAudio.SkidSound.volume = m;
}

}  // namespace TorquixBP_Pro
