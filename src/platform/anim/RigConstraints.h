#pragma once
// Animation-rigging constraints, solved after the frame in the order a rig lists them, each
// blended into the pose by its weight: parent (multi-parent), rotation (multi-rotation),
// two-bone IK with a hint, and aim (multi-aim).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {

struct WeightedSource {
    Ref<GameObject> source;
    float weight = 1.0f;
};

class RigConstraint : public Component {
public:
    float weight = 1.0f;
    virtual void Solve() = 0;
};

// The constrained object takes the weighted pose of its sources (plus the offsets it had to
// them when the constraint first ran, when `maintainOffset`).
class MultiParentConstraint : public RigConstraint {
public:
    Ref<GameObject> constrainedObject;
    std::vector<WeightedSource> sources;
    bool maintainOffset = false;
    void Solve() override;

private:
    bool offsetsTaken_ = false;
    std::vector<Vector3> posOffsets_;
    std::vector<Quaternion> rotOffsets_;
};

class MultiRotationConstraint : public RigConstraint {
public:
    Ref<GameObject> constrainedObject;
    std::vector<WeightedSource> sources;
    Vector3 offset{0.0f};  // degrees, after the sources' rotation
    void Solve() override;
};

class TwoBoneIKConstraint : public RigConstraint {
public:
    Ref<GameObject> root, mid, tip;
    Ref<GameObject> target, hint;
    float targetPositionWeight = 1.0f;
    float targetRotationWeight = 1.0f;
    float hintWeight = 1.0f;
    void Solve() override;
};

// Turns the constrained object so its local `aimAxis` points at the weighted source point,
// keeping its local `upAxis` as close to world up as it can.
class MultiAimConstraint : public RigConstraint {
public:
    Ref<GameObject> constrainedObject;
    std::vector<WeightedSource> sources;
    Vector3 aimAxis{0.0f, 0.0f, 1.0f};
    Vector3 upAxis{0.0f, 1.0f, 0.0f};
    void Solve() override;
};

// On the rig's root: solves its constraints in order after every frame.
class RigBuilder : public Component {
public:
    std::vector<Ref<RigConstraint>> layers;
    float weight = 1.0f;
    void Evaluate();
    void LateUpdate() override { Evaluate(); }
};

// Bends root -> mid -> tip (mid a child of root, tip a child of mid) so the tip reaches the
// target point, or points at it at full stretch when it is out of reach; the mid joint then
// turns about the root-target line toward the hint. Weights blend each part in.
void SolveTwoBoneIK(Transform& root, Transform& mid, Transform& tip, const Vector3& targetPosition,
                    const Quaternion& targetRotation, const Vector3* hintPosition, float positionWeight,
                    float rotationWeight, float hintWeight);

}  // namespace engine
