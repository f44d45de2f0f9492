/*
 * Turns driver inputs into steering angles and wheel forces for a RaycastVehicle, steps it, and
 * copies the wheel poses back to the visible models. Build creates the vehicle on first need, and
 * until it has succeeded the speed and ground queries answer zero or false. FixedUpdate runs
 * Simulate unless externallyStepped is set, in which case the caller has to run it.
 */
#include "platform/city/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/city/CarWheel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
constexpr float kKmh = 3.6f;  // units/s to km/h
}

namespace {
// A function-local static exists from its first use, so a car may be constructed before other
// globals are.
std::vector<CarController*>& Registry() {
    static std::vector<CarController*> all;
    return all;
}
}  // namespace

// Cars are listed from construction to destruction, enabled or not. All() hands out this very
// list, so creating or destroying a car while looping over it invalidates the loop.
CarController::CarController() { Registry().push_back(this); }
CarController::~CarController() { std::erase(Registry(), this); }
const std::vector<CarController*>& CarController::All() { return Registry(); }

bool CarController::Build() {
    if (built_) return vehicle_ != nullptr;
    // Set before the checks, so a failure is logged once and later calls return false at once. The
    // Rigidbody and wheels must be in place before the first call.
    built_ = true;
    body_ = GetComponent<Rigidbody>();
    if (!body_) {
        Debug::LogWarning("CarController: '" + gameObject()->name() + "' has no Rigidbody; it cannot drive");
        return false;
    }
    vehicle_ = std::make_unique<RaycastVehicle>(*body_);
    vehicle_->SetLayerMask(wheelLayerMask);
    const Transform& root = transform();
    for (CarWheel* w : gameObject()->GetComponentsInChildren<CarWheel>(true)) {
        if (w->gameObject() == gameObject()) continue;
        VehicleWheelSetup s;
        const Vector3 centre = root.InverseTransformPoint(w->transform().position());
        s.radius = std::max(0.05f, w->radius);
        s.suspensionRest = std::max(0.05f, w->suspensionDistance);
        s.maxTravel = s.suspensionRest * 0.9f;
        // The suspension is attached one rest length above the wheel's centre: a centre at height
        // 0.3 with a rest length of 0.2 gives 0.5.
        s.connection = centre + Vector3(0.0f, s.suspensionRest, 0.0f);
        s.front = w->steer;
        w->index_ = vehicle_->AddWheel(s);
        // Without a model of its own, the wheel shows its first child, or itself if it has none.
        if (!w->model) {
            const auto& kids = w->gameObject()->children();
            w->model = kids.empty() ? w->gameObject() : kids.front();
        }
        wheels_.push_back(w);
    }
    if (wheels_.empty()) Debug::LogWarning("CarController: '" + gameObject()->name() + "' has no wheels");
    return true;
}

const std::vector<CarWheel*>& CarController::wheels() {
    Build();
    return wheels_;
}

void CarController::OnEnable() {
    steerAngle_ = 0.0f;
    boosting_ = false;
}

// stopped_ holds the full brake on until canControl is set again. Simulate then clears it but
// leaves engineRunning_ off, so the throttle stays dead until the engine is switched on too.
void CarController::Stop() {
    canControl = false;
    engineRunning_ = false;
    stopped_ = true;
}

float CarController::forwardSpeed() const { return vehicle_ ? vehicle_->forwardSpeed() : 0.0f; }
float CarController::speed() const { return std::abs(forwardSpeed()) * kKmh; }
Vector3 CarController::velocity() const { return vehicle_ ? vehicle_->velocity() : Vector3(0.0f); }
bool CarController::isGrounded() const { return vehicle_ && vehicle_->groundedWheels() > 0; }
int CarController::groundedWheels() const { return vehicle_ ? vehicle_->groundedWheels() : 0; }
bool CarController::holding() const { return vehicle_ && vehicle_->holding(); }

float CarController::MaxAcceleration() const {
    if (!body_ || wheels_.empty()) return 0.0f;
    float r = 0.0f;
    for (auto* w : wheels_) r += w->radius;
    r /= static_cast<float>(wheels_.size());
    // Torque over mean radius is force, and force over mass is acceleration: 1500 / 0.3 / 1000
    // gives 5 units/s².
    return engineTorque / std::max(0.05f, r) / body_->mass();
}

void CarController::DetachWheel(CarWheel* wheel) {
    if (!wheel || !Build() || wheel->detached_ || wheel->index_ < 0) return;
    // A wheel of another car carries an index into that car's vehicle, so ownership is checked
    // before the index is used. The wheel then stays in wheels_, marked as detached, and the other
    // indices remain valid.
    if (std::find(wheels_.begin(), wheels_.end(), wheel) == wheels_.end()) return;
    wheel->detached_ = true;
    wheel->grounded_ = false;
    vehicle_->SetWheelEnabled(wheel->index_, false);
    // The picture falls away as a loose wheel with the car's motion.
    GameObject* m = wheel->model.Get();
    if (!m) return;
    m->transform().SetParent(nullptr, true);
    auto* c = m->AddComponent<SphereCollider>();
    // Divided by the model's scale to get the right size in the world: radius 0.3 at scale 2 is
    // set as 0.15.
    c->SetRadius(wheel->radius / std::max(0.01f, m->transform().lossyScale().y));
    auto* rb = m->AddComponent<Rigidbody>();
    rb->SetMass(20.0f);
    rb->SetVelocity(velocity() + transform().TransformDirection(Vector3(0.0f, 1.0f, 0.0f)));
}

void CarController::Teleport(const Vector3& position, const Quaternion& rotation) {
    if (!Build()) {
        transform().SetPositionAndRotation(position, rotation);
        return;
    }
    vehicle_->Teleport(position, rotation);
    steerAngle_ = 0.0f;
    for (auto* w : wheels_) {
        // A detached model is a loose body by now and stays where it fell.
        if (w->detached_) continue;
        GameObject* m = w->model.Get();
        // If the model is the wheel object itself, its local position is its mounting point, and
        // zeroing it would pull the wheel to its parent's origin.
        if (m && m != w->gameObject()) {
            m->transform().SetLocalPosition(Vector3(0.0f));
            m->transform().SetLocalRotation(Quat::identity);
        }
    }
}

void CarController::FixedUpdate() {
    if (!externallyStepped) Simulate(Time::fixedDeltaTime());
}

void CarController::Simulate(float dt) {
    if (!Build() || dt <= 0.0f) return;
    RaycastVehicle& v = *vehicle_;
    const float traction = std::clamp(tractionStrength, 0.0f, 1.0f);
    const float stability = std::clamp(stabilityStrength, 0.0f, 1.0f);
    // Traction 0 to 1 maps to grip 0.9 to 1.3 and sideways grip 0.55 to 1.0; at 0.5 they are 1.1
    // and 0.775.
    v.tuning().grip = 0.9f + 0.4f * traction;
    v.tuning().lateralGrip = 0.55f + 0.45f * traction;
    v.tuning().restSpeed = std::max(0.0f, restSpeed);
    v.SetLayerMask(wheelLayerMask);

    // Read before the latch is cleared, so in the first step after canControl returns the car
    // merely coasts, and inputs count from the next one.
    const bool control = canControl && !stopped_;
    if (canControl) stopped_ = false;
    const float fwd = v.forwardSpeed();
    const float kmh = std::abs(fwd) * kKmh;
    float throttle = control && engineRunning_ ? std::clamp(throttleInput, -1.0f, 1.0f) : 0.0f;
    float brake = control ? std::clamp(brakeInput, 0.0f, 1.0f) : (stopped_ ? 1.0f : 0.0f);
    const float handbrake = control ? std::clamp(handbrakeInput, 0.0f, 1.0f) : 0.0f;
    // std::clamp lets NaN through, and a NaN force would spread into the body's motion.
    if (!std::isfinite(throttle)) throttle = 0.0f;
    if (!std::isfinite(brake)) brake = 0.0f;

    boosting_ = control && engineRunning_ && boostInput > 0.0f && throttle > 0.0f && nitro_ > 0.0f;
    // A full tank of 1 empties in nitroDuration seconds of boosting; nitroRefill is the share
    // regained per second otherwise.
    if (boosting_) nitro_ = std::max(0.0f, nitro_ - dt / std::max(0.05f, nitroDuration));
    else nitro_ = std::min(1.0f, nitro_ + dt * std::max(0.0f, nitroRefill));

    // Drive: the engine's force, faded out near the top speed of the way it drives.
    float drive = 0.0f;
    if (throttle > 0.0f) {
        // Force fades over the last 5 km/h: with maxSpeed 100, 98 km/h leaves 0.4 of it. Rolling
        // backwards counts as speed zero, so full force is there to turn the motion round.
        const float room = std::clamp((maxSpeed - (fwd > 0.0f ? kmh : 0.0f)) / 5.0f, 0.0f, 1.0f);
        drive = throttle * room * (boosting_ ? 1.0f + nitroBoost : 1.0f);
    } else if (throttle < 0.0f) {
        const float room = std::clamp((reverseSpeed - (fwd < 0.0f ? kmh : 0.0f)) / 3.0f, 0.0f, 1.0f);
        drive = throttle * room;
    }
    // Engine force is shared among the drive wheels still attached, so losing one gives its share
    // to the rest.
    int driven = 0;
    for (auto* w : wheels_)
        if (w->drive && !w->detached_) ++driven;

    // Steering: narrower with speed, the wheels turning at a limited rate.
    const float lock = Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, std::clamp(kmh / std::max(1.0f, maxSpeed), 0.0f, 1.0f));
    const float wanted = (control ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f) * lock;
    // steerSpeed counts full locks per second: 4 with a maxSteerAngle of 30 turns the wheels at up
    // to 120 degrees/s.
    steerAngle_ = Mathf::MoveTowards(steerAngle_, wanted, std::max(0.0f, steerSpeed) * maxSteerAngle * dt);

    for (auto* w : wheels_) {
        const int i = w->index_;
        if (w->detached_) continue;
        const float r = std::max(0.05f, w->radius);
        v.SetSteering(i, w->steer ? steerAngle_ : 0.0f);
        v.SetDriveForce(i, w->drive && driven > 0 ? drive * engineTorque / r / static_cast<float>(driven) : 0.0f);
        // Brake torque applies to each wheel in full, unlike the shared drive force. On handbrake
        // wheels the stronger of the two brakes wins; they do not add up.
        float b = brake * brakeTorque / r;
        if (w->handbrake) b = std::max(b, handbrake * handbrakeTorque / r);
        v.SetBrakeForce(i, b);
    }

    // Must come after all wheel inputs are set and before the wheel states are read below.
    v.Step(dt);

    // Stability: lean the body back upright and damp the slide, harder on the ground.
    // (Not while parked: any push would keep a resting car awake.)
    if (stability > 0.0f && !v.holding() && !body_->IsSleeping()) {
        const Vector3 up = transform().up();
        const Vector3 w = body_->angularVelocity();
        const float onGround = v.groundedWheels() > 0 ? 1.0f : 0.4f;
        // The cross product is the axis that turns the body upright, and its length is the sine of
        // the tilt, so the push vanishes when the car is level.
        const Vector3 tilt = Vec3::Cross(up, Vec3::up);
        // Spin about the car's own up axis is taken out, so the damping does not resist steering.
        const Vector3 rollPitch = w - up * Vec3::Dot(w, up);
        body_->AddTorque((tilt * 6.0f - rollPitch * 1.5f) * (stability * onGround), ForceMode::Acceleration);
        if (v.groundedWheels() > 0) {
            const Vector3 right = transform().right();
            const float slide = Vec3::Dot(v.velocity(), right);
            // At full stability, sliding sideways at 2 units/s is countered with 3 units/s².
            body_->AddForce(-right * slide * (1.5f * stability), ForceMode::Acceleration);
        }
    }

    for (auto* w : wheels_) {
        const VehicleWheelState& st = v.wheel(w->index_);
        w->grounded_ = st.grounded;
        w->skid_ = st.skid;
        // The picture of a detached wheel is moved by its own Rigidbody and must not be pulled
        // back to the car.
        if (w->detached_) continue;
        GameObject* m = w->model.Get();
        if (m) m->transform().SetPositionAndRotation(st.position, st.rotation);
    }
}

}  // namespace engine
