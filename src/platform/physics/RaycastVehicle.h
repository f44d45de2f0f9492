#pragma once
// A body carried on ray-cast wheels: Bullet's raycast vehicle (wheel rays, springs and
// dampers), with our own tyre model in place of its friction step, which mends three known
// faults of the stock one:
//  - a car parked on a slope crept sideways and down it (the friction only removed velocity
//    after gravity had already moved the body): below `restSpeed` with no drive the car holds
//    still, cancelling the slide and the pull gravity adds before the next step;
//  - a car at a standstill shook, because every wheel's rolling-friction impulse removed the
//    whole body's motion on its own: the impulses are shared among the grounded wheels;
//  - a brake was ignored while any engine force was applied: the brake wins over the drive.
// Step() runs in the owner's physics step, before the simulation step; it allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;

struct VehicleWheelSetup {
    Vector3 connection{0.0f};      // top of the suspension, in the body's local space
    float radius = 0.38f;
    float suspensionRest = 0.35f;  // spring length at rest
    float maxTravel = 0.3f;        // how far the spring may compress
    bool front = false;
};

struct VehicleTuning {
    float suspensionStiffness = 35.0f;  // per unit of body mass
    float dampingCompression = 4.0f;
    float dampingRelaxation = 5.0f;
    float maxSuspensionForce = 1.0e5f;
    float grip = 1.1f;                  // tyre friction coefficient: the friction circle
    float lateralGrip = 1.0f;           // share of the sideways slip removed per step (0..1)
    float rollInfluence = 0.15f;        // sideways impulses act this high up (0 = at the centre of mass)
    float rollingResistance = 0.012f;   // rolling drag, as a share of the wheel's load
    float restSpeed = 0.3f;             // units/s: slower than this, without drive, the car holds
};

struct VehicleWheelState {
    bool enabled = true;        // a detached wheel carries nothing
    bool grounded = false;
    Vector3 contactPoint{0.0f};
    Vector3 contactNormal{0.0f, 1.0f, 0.0f};
    Collider* ground = nullptr; // what the wheel stands on
    float suspensionLength = 0.0f;
    float load = 0.0f;          // suspension force, newtons
    float skid = 0.0f;          // 0 gripping .. 1 sliding
    Vector3 position{0.0f};     // wheel centre, world
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world, with steering and spin
};

class RaycastVehicle {
public:
    explicit RaycastVehicle(Rigidbody& body, const VehicleTuning& tuning = {});
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    int AddWheel(const VehicleWheelSetup& setup);
    int wheelCount() const;
    const VehicleWheelState& wheel(int i) const;
    const VehicleWheelSetup& wheelSetup(int i) const;

    void SetSteering(int wheel, float degrees);  // positive turns right
    void SetDriveForce(int wheel, float newtons);  // positive drives forward
    void SetBrakeForce(int wheel, float newtons);
    void SetWheelEnabled(int wheel, bool enabled);
    void SetLayerMask(uint32_t mask) { layerMask_ = mask; }

    VehicleTuning& tuning() { return tuning_; }
    const VehicleTuning& tuning() const { return tuning_; }

    // One physics step of the wheels. Does nothing until the body is in the simulation.
    void Step(float dt);

    int groundedWheels() const { return grounded_; }
    bool holding() const { return holding_; }
    // Units per second along the body's forward axis (negative when reversing).
    float forwardSpeed() const;
    Vector3 velocity() const;

    // Puts body and transform at a pose, at rest, with the springs relaxed.
    void Teleport(const Vector3& position, const Quaternion& rotation);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Rigidbody* body_;
    VehicleTuning tuning_;
    uint32_t layerMask_ = 0xFFFFFFFFu;
    int grounded_ = 0;
    bool holding_ = false;
};

}  // namespace engine
