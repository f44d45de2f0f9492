/*
 * Step reads the bike's velocity and lean once into currentSpeed and currentLeanAngle, and the
 * handlers work from those. HandleLeaning has to come before the hips and spine, because it fills
 * the offsets they add to their pose. The hip, spine and leg handlers pick a pose object by speed,
 * ground contact or reversing, and TransitionToTarget eases the rig target toward it in world
 * space. ReverseLegAnimation moves the reverse leg targets themselves, so legs easing toward them
 * seem to walk.
 */
#include "bike/BikerAnimationController.h"

#include <cmath>

#include "base/GameStateManager.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"

namespace TorquixBP_Pro {

using engine::GameObject;
using engine::Vector3;
namespace Mathf = engine::Mathf;

void BikerAnimationController::Start() {
    // Rest positions are stored once and later offsets are added to them, not to the current
    // position, so knees and steps can't drift.
    if (auto* g = leftLegHint_rig.Get()) leftLegHint_InitalPos = g->transform().localPosition();
    if (auto* g = rightLegHint_rig.Get()) rightLegHint_InitalPos = g->transform().localPosition();
    InitializeRigTargets();
    if (auto* g = leftlegReverseTarget.Get()) leftlegReverseTargetInitialPos = g->transform().localPosition();
    if (auto* g = rightlegReverseTarget.Get()) rightlegReverseTargetInitialPos = g->transform().localPosition();
    if (GameStateManager::CurrentState() == GameState::Main) gameObject()->SetActive(false);
}

// Snaps the rig to the idle pose, so the first frames don't ease in from wherever the rig stood.
// Local values are copied unchanged, so a rig target meets its idle target in the world only if
// their parents' frames match.
void BikerAnimationController::InitializeRigTargets() {
    auto copy = [](const T& to, const T& from, bool pos, bool rot) {
        GameObject *t = to.Get(), *f = from.Get();
        if (!t || !f) return;
        if (pos) t->transform().SetLocalPosition(f->transform().localPosition());
        if (rot) t->transform().SetLocalRotation(f->transform().localRotation());
    };
    copy(hipTarget_rig, hipIdleTarget, true, true);
    copy(spineRootTarget_rig, spineIdleTarget, false, true);
    copy(spineTipTarget_rig, spineIdleTarget, false, true);
    copy(rightLegTarget_rig, rightlegIdleTarget, true, false);
    copy(leftLegTarget_rig, leftlegIdleTarget, true, false);
}

void BikerAnimationController::Update() { Step(engine::Time::deltaTime()); }

// The 0.5 margin keeps a bike that jitters around standstill in the idle pose, and a burnout
// doesn't count as rolling back. Relies on currentSpeed, which Step sets first.
bool BikerAnimationController::ReversePose() const {
    auto* bike = bikeController.Get();
    return currentSpeed < -0.5f && bike && !bike->isDoingBurnout && useReverseLegAnimation;
}

void BikerAnimationController::Step(float dt) {
    auto* bike = bikeController.Get();
    // The handlers called below use the bike without testing it, so they may run only after this
    // check.
    if (!bike) return;
    const Vector3 v = bike->localBikeVelocity;
    // The magnitude has no direction, so the sign comes from the forward axis: a local velocity of
    // (3, 0, -4) gives -5.
    currentSpeed = engine::Vec3::Magnitude(v) * (v.z < 0.0f ? -1.0f : 1.0f);
    currentLeanAngle = bike->currentLeanAngle;
    HandleLeaning(dt);
    HandleHipTargets(dt);
    HandleSpineTargets(dt);
    HandleLegTargets(dt);
    KeepHandsOnHandlebars();
    HandleKneesOffset(dt);
    ReverseLegAnimation();
}

// Covers a fraction of the remaining way each frame: at 60 frames per second and transitionSpeed 5
// that is about 0.083. Both offsets are in the axes of the desired pose, so they turn with the
// bike.
void BikerAnimationController::TransitionToTarget(GameObject* target, GameObject* desired, const Vector3& p,
                                                  const Vector3& r, float dt) {
    if (!target || !desired) return;
    const float f = Mathf::Clamp01(dt * transitionSpeed);
    auto& t = target->transform();
    const auto& d = desired->transform();
    const Vector3 pos = engine::Vec3::Lerp(t.position(), d.TransformPoint(p), f);
    const auto rot = engine::Quat::Slerp(t.rotation(), d.rotation() * engine::Quat::Euler(r), dt * transitionSpeed);
    t.SetPositionAndRotation(pos, rot);
}

void BikerAnimationController::HandleLeaning(float dt) {
    auto* bike = bikeController.Get();
    const float maxLean = bike->bikeSettings.maxLeanAngle;
    // Share of the full lean, with its sign; a zero limit counts as no lean instead of dividing by
    // zero.
    const float L = maxLean != 0.0f ? currentLeanAngle / maxLean : 0.0f;
    // Rises toward 1 while steering and falls back toward 0 after, so the hip roll fades in and
    // out. The spine roll below doesn't use it.
    leanLerp = Mathf::Lerp(leanLerp, bike->CurrentSteerInput != 0 ? 1.0f : 0.0f, Mathf::Clamp01(dt * leanSpeed));
    // The abs makes the hips sink on either side: with L = 0.5 and an offset of 0.2 they move 0.1
    // sideways and 0.05 down.
    leanPosOffsetForHip = Vector3(-L * maxHipPosOffset, -std::abs(L * maxHipPosOffset * 0.5f), 0.0f);
    leanRotOffsetForHip = Vector3(0.0f, 0.0f, L * maxHipRotOffset * leanLerp);
    leanRotOffsetForSpine = Vector3(0.0f, 0.0f, L * maxSpineRotOffset);
}

void BikerAnimationController::HandleHipTargets(float dt) {
    auto* bike = bikeController.Get();
    GameObject* pose;
    // Being in the air beats any speed. On the ground, the default thresholds give the normal pose
    // from 1 up to 10 and the high-speed pose from 10.
    if (!bike->bikeIsGrounded) pose = hipInAirTarget.Get();
    else if (currentSpeed >= normalSpeedThreshold)
        pose = currentSpeed < highSpeedThreshold ? hipNormalSpeedTarget.Get() : hipHighSpeedTarget.Get();
    else pose = ReversePose() ? hipReverseTarget.Get() : hipIdleTarget.Get();
    TransitionToTarget(hipTarget_rig.Get(), pose, leanPosOffsetForHip, leanRotOffsetForHip, dt);
}

void BikerAnimationController::HandleSpineTargets(float dt) {
    GameObject* pose;
    if (currentSpeed >= normalSpeedThreshold)
        pose = currentSpeed < highSpeedThreshold ? spineNormalSpeedTarget.Get() : spineHighSpeedTarget.Get();
    else pose = ReversePose() ? spineReverseTarget.Get() : spineIdleTarget.Get();
    TransitionToTarget(spineRootTarget_rig.Get(), pose, Vector3(0.0f), leanRotOffsetForSpine, dt);
    // The tip shares the root's pose but pitches spineTipOffset degrees further, which bends the
    // back instead of tilting it as one piece.
    TransitionToTarget(spineTipTarget_rig.Get(), pose, Vector3(0.0f), leanRotOffsetForSpine + Vector3(spineTipOffset, 0, 0),
                       dt);
}

void BikerAnimationController::HandleLegTargets(float dt) {
    auto* bike = bikeController.Get();
    GameObject *right, *left;
    // Ground contact is tested before reversing, so a bike in the air takes the in-motion pose
    // even when it moves backward.
    if (currentSpeed >= normalSpeedThreshold || !bike->bikeIsGrounded) {
        right = rightlegInMotionTarget.Get();
        left = leftlegInMotionTarget.Get();
    } else if (ReversePose()) {
        right = rightlegReverseTarget.Get();
        left = leftlegReverseTarget.Get();
    } else {
        right = rightlegIdleTarget.Get();
        left = leftlegIdleTarget.Get();
    }
    TransitionToTarget(rightLegTarget_rig.Get(), right, Vector3(0.0f), Vector3(0.0f), dt);
    TransitionToTarget(leftLegTarget_rig.Get(), left, Vector3(0.0f), Vector3(0.0f), dt);
}

// The hands are set outright, since easing would let them trail behind the grips. The reverse
// grips don't depend on useReverseLegAnimation, so turning the leg walk off leaves them in use.
void BikerAnimationController::KeepHandsOnHandlebars() {
    auto* bike = bikeController.Get();
    const bool reverse = currentSpeed < -0.5f && !bike->isDoingBurnout;
    auto place = [](const T& rig, const T& grip) {
        GameObject *r = rig.Get(), *g = grip.Get();
        if (r && g) r->transform().SetPositionAndRotation(g->transform().position(), g->transform().rotation());
    };
    place(rightHandTarget_rig, reverse ? rightHandReverseTarget : rightHandTarget);
    place(leftHandTarget_rig, reverse ? leftHandReverseTarget : leftHandTarget);
}

void BikerAnimationController::HandleKneesOffset(float dt) {
    auto* bike = bikeController.Get();
    const float maxLean = bike->bikeSettings.maxLeanAngle;
    const float L = std::abs(maxLean != 0.0f ? currentLeanAngle / maxLean : 0.0f);
    // Grows with the square of the lean up to the limit, so small leans barely open the knees:
    // with an offset of 0.2, half lean gives 0.05 and full lean 0.2.
    const float s = L * maxKneeOffset * std::min(L, 1.0f);
    const float f = Mathf::Clamp01(dt * leanSpeed);
    if (auto* g = leftLegHint_rig.Get())
        g->transform().SetLocalPosition(
            engine::Vec3::Lerp(g->transform().localPosition(), leftLegHint_InitalPos + Vector3(-s, 0, 0), f));
    if (auto* g = rightLegHint_rig.Get())
        g->transform().SetLocalPosition(
            engine::Vec3::Lerp(g->transform().localPosition(), rightLegHint_InitalPos + Vector3(s, 0, 0), f));
}

// Runs in every step, reversing or not, so the targets are already in stride when the reverse pose
// picks them. Half a turn of phase makes the feet alternate, and clamping the sine lifts a foot
// for only half its cycle. With the default sizes, a = 0 puts the left foot 0.5 ahead and the
// right 0.5 behind; at a = pi/2 the left is 0.25 up and the right stays down.
void BikerAnimationController::ReverseLegAnimation() {
    const float a = static_cast<float>(engine::Time::time()) * reverseStepSpeed;
    const float pi = Mathf::PI;
    if (auto* g = leftlegReverseTarget.Get())
        g->transform().SetLocalPosition(leftlegReverseTargetInitialPos +
                                        Vector3(0, reverseStepHeight * Mathf::Clamp01(std::sin(a)), std::cos(a) * reverseStepDistance));
    if (auto* g = rightlegReverseTarget.Get())
        g->transform().SetLocalPosition(rightlegReverseTargetInitialPos +
                                        Vector3(0, reverseStepHeight * Mathf::Clamp01(std::sin(a + pi)),
                                                std::cos(a + pi) * reverseStepDistance));
}

}  // namespace TorquixBP_Pro
