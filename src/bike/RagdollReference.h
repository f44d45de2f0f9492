#pragma once
// The bone bodies of a ragdoll template.
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"

namespace TorquixBP_Pro {

class RagdollReference : public engine::Component {
public:
    using Body = engine::Ref<engine::Rigidbody>;
    Body hips, leftUpperLeg, leftLowerLeg, leftFoot, rightUpperLeg, rightLowerLeg, rightFoot, chest, leftUpperArm,
        leftLowerArm, leftHand, rightUpperArm, rightLowerArm, rightHand, head;
    // The materials of the ragdoll's top and of its legs, tinted to what the rider wears.
    std::shared_ptr<engine::Material> top, legs;
};

}  // namespace TorquixBP_Pro
