#pragma once
// A drivable car: the body's Rigidbody carried on the CarWheels found under it, through the
// engine's raycast vehicle (see RaycastVehicle.h for the three stock faults it mends).
// Speeds the game reads and sets are in km/h, a world unit being a metre; the AI reads
// forwardSpeed() in units per second.
//
// The car steps itself in its physics step while enabled, unless another system drives it
// (`externallyStepped`, set by the traffic system, which then calls Simulate itself).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {

class CarWheel;
class RaycastVehicle;
class Rigidbody;

class CarController : public Component {
public:
    // Tuning, read every step.
    float engineTorque = 1800.0f;    // N·m at the driven wheels together
    float maxSpeed = 80.0f;          // km/h, top speed forward
    float reverseSpeed = 20.0f;      // km/h, top speed backward
    float brakeTorque = 2400.0f;     // N·m per wheel at full brake
    float handbrakeTorque = 3000.0f; // N·m per hand-braked wheel
    float maxSteerAngle = 35.0f;     // degrees at a standstill
    float highSpeedSteerAngle = 10.0f;  // degrees at top speed
    float steerSpeed = 3.0f;         // full locks per second the front wheels turn
    float stabilityStrength = 0.5f;  // 0..1: keeps the car upright and its slide in check
    float tractionStrength = 0.5f;   // 0..1: tyre grip, sideways most of all
    float nitroDuration = 3.0f;      // seconds of boost from a full tank
    float nitroBoost = 0.6f;         // extra drive while boosting, as a share of the engine's
    float nitroRefill = 0.1f;        // tank share per second refilled while not boosting
    bool canControl = true;          // false: inputs are ignored and the car rolls out
    float restSpeed = 0.3f;          // units/s: slower, without drive, the parked car holds still
    uint32_t wheelLayerMask = 0xFFFFFFFFu;

    // Inputs: throttle -1..1 (below 0 reverses), brake, handbrake and boost 0..1, steer -1..1
    // (positive right).
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 0.0f;
    float steerInput = 0.0f;

    bool externallyStepped = false;

    CarController();
    ~CarController() override;

    // Every car controller alive (its object may be switched off), for the AI's gaps.
    static const std::vector<CarController*>& All();

    bool engineRunning() const { return engineRunning_; }
    void StartEngine() { engineRunning_ = true; }
    void KillEngine() { engineRunning_ = false; }
    // Loses control, kills the engine and holds the brakes until control is given back.
    void Stop();

    float speed() const;         // km/h, whichever way it rolls
    float forwardSpeed() const;  // units/s along the car's forward, negative backwards
    Vector3 velocity() const;
    bool isGrounded() const;
    int groundedWheels() const;
    bool holding() const;        // parked: the rest hold keeps it still
    float nitro() const { return nitro_; }  // tank, 0..1
    bool boosting() const { return boosting_; }
    float steerAngle() const { return steerAngle_; }
    // The engine's drive force at full throttle over the mass: what the AI can ask of it.
    float MaxAcceleration() const;

    const std::vector<CarWheel*>& wheels();
    // The wheel leaves the car as a loose body; the car goes on with the others.
    void DetachWheel(CarWheel* wheel);
    Rigidbody* rigidbody() const { return body_; }

    // Puts the car at a pose at rest, wheels on their springs' rest length.
    void Teleport(const Vector3& position, const Quaternion& rotation);
    // One physics step of driving.
    void Simulate(float dt);

    void FixedUpdate() override;
    void OnEnable() override;

private:
    bool Build();
    void PlaceWheels();

    Rigidbody* body_ = nullptr;
    std::unique_ptr<RaycastVehicle> vehicle_;
    std::vector<CarWheel*> wheels_;
    bool built_ = false;
    bool engineRunning_ = true;
    bool stopped_ = false;
    bool boosting_ = false;
    float nitro_ = 1.0f;
    float steerAngle_ = 0.0f;
};

}  // namespace engine
