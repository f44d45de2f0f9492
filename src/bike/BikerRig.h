/*
 * Two components that carry object references and have no methods, so nothing here runs by itself.
 */
#pragma once
// Holders of the rider's pose targets and rig constraints, for editing; no code reads them.
#include "platform/anim/RigConstraints.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace TorquixBP_Pro {

// Names the same pose targets as BikerAnimationController, but as separate members: changing a
// reference here doesn't change the one the controller uses.
class BikerAnimationTargets : public engine::Component {
public:
    using T = engine::Ref<engine::GameObject>;
    T hipIdleTarget, hipNormalSpeedTarget, hipHighSpeedTarget, hipInAirTarget, hipReverseTarget;
    // The spine has no in-air pose, which matches HandleSpineTargets ignoring ground contact.
    T spineIdleTarget, spineNormalSpeedTarget, spineHighSpeedTarget, spineReverseTarget;
    T leftlegIdleTarget, leftlegInMotionTarget, leftlegReverseTarget, rightlegIdleTarget, rightlegInMotionTarget,
        rightlegReverseTarget;
    T leftHandTarget, rightHandTarget, leftHandReverseTarget, rightHandReverseTarget;
};

class BikerRigReferences : public engine::Component {
public:
    using T = engine::Ref<engine::GameObject>;
    engine::Ref<engine::MultiParentConstraint> hipRig;
    engine::Ref<engine::MultiRotationConstraint> spineRootRig, spineTipRig;
    // Two-bone IK bends each limb toward its hint, hence the knee and hand hints in the list
    // below.
    engine::Ref<engine::TwoBoneIKConstraint> RightLegRig, LeftLegRig, RightHandRig, LeftHandRig;
    engine::Ref<engine::MultiAimConstraint> headRig;
    T hipTarget, spineRootTarget, spineTipTarget, rightLegTarget, rightLegHint, leftLegTarget, leftLegHint,
        rightHandTarget, rightHandHint, leftHandTarget, leftHandHint, headLookAtTarget;
};

}  // namespace TorquixBP_Pro
