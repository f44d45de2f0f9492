#pragma once
// Moves the rider rig's targets each frame toward the pose of the bike's state (idle, normal
// speed, high speed, in the air, reversing), with a lean offset, knees opening with the lean,
// hands locked to the grips and a stepping walk while rolling back. Off in the garage.
#include "bike/TorquixBikeControllerPro.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"

namespace TorquixBP_Pro {

class BikerAnimationController : public engine::Component {
public:
    using T = engine::Ref<engine::GameObject>;
    engine::Ref<TorquixBikeControllerPro> bikeController;
    float maxHipPosOffset = 0.2f;
    float maxHipRotOffset = 20.0f;
    float maxSpineRotOffset = 10.0f;
    float maxKneeOffset = 0.2f;
    float spineTipOffset = 10.0f;
    float normalSpeedThreshold = 1.0f;
    float highSpeedThreshold = 10.0f;
    float leanSpeed = 20.0f;
    float transitionSpeed = 5.0f;
    bool useReverseLegAnimation = true;
    float reverseStepHeight = 0.25f;
    float reverseStepDistance = 0.5f;
    float reverseStepSpeed = 5.0f;
    T hipTarget_rig, spineRootTarget_rig, spineTipTarget_rig, rightLegTarget_rig, rightLegHint_rig, leftLegTarget_rig,
        leftLegHint_rig, rightHandTarget_rig, leftHandTarget_rig, headLookAtTarget_rig;
    T hipIdleTarget, hipNormalSpeedTarget, hipHighSpeedTarget, hipInAirTarget, hipReverseTarget;
    T spineIdleTarget, spineNormalSpeedTarget, spineHighSpeedTarget, spineReverseTarget;
    T leftlegIdleTarget, leftlegInMotionTarget, leftlegReverseTarget, rightlegIdleTarget, rightlegInMotionTarget,
        rightlegReverseTarget;
    T leftHandTarget, rightHandTarget, leftHandReverseTarget, rightHandReverseTarget;
    float currentSpeed = 0.0f;
    float currentLeanAngle = 0.0f;
    engine::Vector3 leanPosOffsetForHip{0.0f};
    engine::Vector3 leanRotOffsetForHip{0.0f};
    engine::Vector3 leanRotOffsetForSpine{0.0f};
    engine::Vector3 leftLegHint_InitalPos{0.0f}, rightLegHint_InitalPos{0.0f};
    engine::Vector3 leftlegReverseTargetInitialPos{0.0f}, rightlegReverseTargetInitialPos{0.0f};
    float leanLerp = 0.0f;

    void Start() override;
    void Update() override;
    // One frame of the pose logic with this frame time (the component runs it each frame).
    void Step(float frameTime);

    // Whether the reverse pose applies now.
    bool ReversePose() const;

private:
    void InitializeRigTargets();
    void HandleLeaning(float dt);
    void HandleHipTargets(float dt);
    void HandleSpineTargets(float dt);
    void HandleLegTargets(float dt);
    void HandleHeadLookAt() {}
    void KeepHandsOnHandlebars();
    void HandleKneesOffset(float dt);
    void ReverseLegAnimation();
    void TransitionToTarget(engine::GameObject* target, engine::GameObject* desired, const engine::Vector3& posOffset,
                            const engine::Vector3& rotOffset, float dt);
};

}  // namespace TorquixBP_Pro
