#pragma once
// The bone bodies of a ragdoll template.
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace TorquixBP_Pro {

class RagdollReference : public engine::Component {
public:
    using Body = engine::Ref<engine::Rigidbody>;
    Body hips, leftUpperLeg, leftLowerLeg, leftFoot, rightUpperLeg, rightLowerLeg, rightFoot, chest, leftUpperArm,
        leftLowerArm, leftHand, rightUpperArm, rightLowerArm, rightHand, head;
};

}  // namespace TorquixBP_Pro
