#pragma once
// A simulated body. Every collider on its object and its children (down to another body)
// joins it as one compound shape that follows the colliders' transforms.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct BodyEntry;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose in the simulation (the transform follows it after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body at the next step; a kinematic body takes the velocity of the move.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // Non-finite values are refused with a warning. Any force or velocity write wakes the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the physics world.
    physics_detail::BodyEntry& entry() const;
    void ApplyMassPropsFromWorld();

private:
    void ApplyFlags();
    bool Refuse(const Vector3& v, const char* what) const;
    mutable std::unique_ptr<physics_detail::BodyEntry> entry_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace engine
