/*
 * Update casts the wheel rays and stores hits, grounded flags and normals; FixedUpdate turns these
 * into compression, suspension force and grip. In return it refreshes localBikeVelocity, which the
 * frame step reads for steering, lean, wheel spin, slip and sound. Each step works with the last
 * values the other left, so several physics steps may run on one set of ray hits. Orientation is
 * written to the Rotator's transform, while forces and velocities go to the rigid body. The brake
 * and burnout flags are set in the physics step and shown by the wheels in the frame step.
 */
#pragma once
// The player's motorbike: one rotation-locked rigid body carried by two ray-cast wheels with a
// spring-damper suspension, side friction, drive along the ground, burnout, five gears and a
// nitro boost. Every force is an acceleration; every direction comes from the Rotator.
// The physics step drives only outside the garage state Main.
#include <vector>

#include "bike/BikeConfig.h"
#include "bike/BikeInput.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/time/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace TorquixBP_Pro {

class SkidmarkController;

class TorquixBikeControllerPro : public engine::Component {
public:
    using Vector3 = engine::Vector3;

    BikeInput bikeInput;
    BikeReferences bikeReferences;
    BikeGeometry bikeGeometry;
    BikeSuspension bikeSuspension;
    BikeSettings bikeSettings;
    BikeCurves bikeCurves;
    BikeAudio bikeAudio;
    std::vector<int> gearSpeeds{40, 80, 120, 160, 220};
    int currentGear = 1;
    // How far below a threshold the speed must fall before the gear goes down (0: at once).
    float gearDownshiftMargin = 0.0f;
    BikeEvents bikeEvents;

    // Ray length, measured from one wheel radius above the wheel parent, and also the full travel
    // that compression is a share of.
    float maxFrontRaycastDistance = 0.0f;
    float maxRearRaycastDistance = 0.0f;
    // At zero or below, steering does not turn the bike on the ground.
    float wheelbase = 0.0f;
    float snapDistance = 0.0f;
    Vector3 groundNormal{0, 1, 0};
    Vector3 groundNormal_front{0, 1, 0};
    Vector3 groundNormal_rear{0, 1, 0};
    Vector3 groundPosition_front{0.0f};
    Vector3 groundPosition_rear{0.0f};
    Vector3 projectedBikeForward{0, 0, 1};
    Vector3 projectedBikeUp{0, 1, 0};
    float projectedForwardOffsetAngle = 0.0f;
    // A miss leaves the last hit in place, so distance and point count only while the matching
    // grounded flag is true.
    engine::RaycastHit frontWheelHit;
    engine::RaycastHit rearWheelHit;
    bool bikeIsGrounded = false;
    bool frontWheelIsGrounded = false;
    bool rearWheelIsGrounded = false;
    bool isDoingWheelie = false;
    bool canAccelerate = true;
    bool canTurn = true;
    // Shares from 0 to 1: 0 for a wheel in the air or a hit at full ray length, 1 for a hit at the
    // ray's origin.
    float compression_f = 0.0f;
    float compression_r = 0.0f;
    float compression_Total = 0.0f;
    // Velocity in the Rotator's axes, x to the side and z ahead; a negative z means rolling
    // backwards.
    Vector3 localBikeVelocity{0.0f};
    int CurrentSteerInput = 0;
    SkidmarkController* skidmarkController() const { return skidmarkController_.Get(); }
    engine::ParticleSystem* tireSmoke_ps() const;
    bool wasGrounded = false;
    float suspensionForceMagnitude = 0.0f;
    // Stays true from a snap until compression is back at MaxCompression or less, so one hard
    // landing lifts the body once.
    bool bikeSnappedToGround = false;
    float compressionForSnap = 0.0f;
    float frictionForceMagnitude = 0.0f;
    bool isApplyingBrake = false;
    bool isApplyingHandBrake = false;
    float currentSteerAngle = 0.0f;
    float steerSmoother = 0.0f;
    bool isDoingBurnout = false;
    bool isBournoutRotating = false;
    // Ramp from 0 to 1 that eases the burnout spin in.
    float burnoutLerp = 0.0f;
    float rotationAmount = 0.0f;
    float rotationDirection = 1.0f;
    float leanSmoother = 0.0f;
    float currentLeanAngle = 0.0f;
    int currentGearTemp = 1;
    // Forward slip is a plain 0 or 1 taken from the brakes and burnout; side slip is signed and a
    // share of maxSpeed.
    float forwardSlip_frontWheel = 0.0f, forwardSlip_rearWheel = 0.0f;
    float sideSlip_frontWheel = 0.0f, sideSlip_rearWheel = 0.0f;
    float TotalSlip_frontWheel = 0.0f, TotalSlip_rearWheel = 0.0f;
    bool isDrifting = false;
    // Index returned by AddSkidMark and passed in again on the next frame; -1 while the wheel is
    // off the ground.
    int skidmarkIndexFront = -1;
    int skidmarkIndexRear = -1;
    float nitroTime = 0.0f;
    float maxSpeeddefaul = 0.0f;
    float accelerationdefaul = 0.0f;
    bool useNitro = false;
    engine::Ref<engine::ParticleSystem> nitro;

    void OnNitro();
    void OffNitro();
    void StopBike();
    void StartBike();
    void SetCurrntGearProperty(int value);
    int CurrntGearProperty() const { return currentGearTemp; }
    // Metres of world travel since the bike was first run, for the run summary.
    float distanceTravelled() const { return distanceTravelled_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // Frame step.
    void PlaceWheelOnGround(GameObject* wheelParent, GameObject* wheel, float radius, float angle, float maxDistance,
                            engine::RaycastHit& hit, bool& grounded, Vector3& normal);
    void calculateSurfaceParams();
    void AlignRotator();
    void steeringAnimation(int direction);
    void AddTurning(int direction);
    void leaningAnimation(int direction);
    void ApplyBurnoutRotation();
    void wheelieAnimation();
    void tireAnimation();
    void UpdateEngineSound();
    void CalculateWheelSlips();
    void UpdateSkidmarks();
    void UpdateTireSmoke();
    void UpdateSkidSound();
    // Physics step.
    void AddGravity();
    void calculateSuspensionParams();
    void AddSuspension(float dt);
    void AddFriction(float dt);
    void HandleAccelerationAndReverse(float dt);
    void HandleBurnoutAndRotation(float dt);
    void UpdateGearShift();
    void UpdateNitro(float dt);
    void reduceSurfaceNormalDownVelocity(float factor);
    void AddRollingResistance();
    void ApplyBrake();
    void BrakeForm(float coefficient);
    engine::Routine shiftingGear();

    static Vector3 RotateVector(const Vector3& v, const Vector3& axis, float degrees);
    bool Ready() const;
    bool InMain() const;

    engine::Ref<SkidmarkController> skidmarkController_;
    engine::Ref<engine::ParticleSystem> tireSmoke_;
    bool stoppedByStopBike_ = false;
    // Degrees, wrapped so that they stay between -360 and 360.
    float frontWheelSpin_ = 0.0f;
    float rearWheelSpin_ = 0.0f;
    float distanceTravelled_ = 0.0f;
    Vector3 lastPosition_{0.0f};
};

}  // namespace TorquixBP_Pro
