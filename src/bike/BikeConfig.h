/*
 * Groups the bike's data into plain structs: scene handles, dimensions, tuning numbers, curves,
 * sounds and event lists. They hold no logic of their own; FlatCurve is the one function and only
 * builds the default curves. BikeComponent also works on these blocks: it writes the top speed and
 * acceleration in BikeSettings and reads the rotator, body and camera from BikeReferences. A
 * change to those members therefore affects more than the controller.
 */
#pragma once
// The configuration blocks of the bike controller, with their defaults. Templates overwrite
// them per bike.
#include <cstdint>
#include <string>

#include "bike/BikeSound.h"
#include "platform/core/ActionList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace TorquixBP_Pro {

using engine::Ref;
using engine::GameObject;

// Each handle starts empty, so code that uses one must check it first, as BikeComponent does with
// the three it reads.
struct BikeReferences {
    Ref<GameObject> Rotator;
    Ref<GameObject> WheelieTransform;
    Ref<GameObject> LeanTransform;
    Ref<GameObject> FrontWheelParent;
    Ref<GameObject> RearWheelParent;
    Ref<GameObject> FrontWheel;
    Ref<GameObject> RearWheel;
    Ref<GameObject> BikeSteering;
    Ref<GameObject> BikeSteeringParent;
    Ref<GameObject> SteeringMeshes;
    Ref<GameObject> BikeModel;
    Ref<GameObject> BodyMesh;
    Ref<engine::Rigidbody> BikeRb;
    Ref<engine::CapsuleCollider> collider;
    std::string skidmarksPrefab;  // template address, empty when none
    std::string tireSmokePrefab;  // template address, empty when none
    Ref<GameObject> BikerAnimationTargets;
    // The object that carries the camera, not the component: BikeComponent looks up
    // CameraController on it.
    Ref<GameObject> cameraController;
    Ref<GameObject> ragdollActivator;
};

struct BikeGeometry {
    float FrontWheelRadius = 0.5f;
    float FrontWheelWidth = 0.5f;
    float RearWheelRadius = 0.5f;
    float RearWheelWidth = 0.5f;
    float FrontWheelAngle = 15.0f;
    float RearWheelAngle = 0.0f;
};

struct BikeSuspension {
    float SpringForce = 100.0f;
    float DamperForce = 10.0f;
    float groundStickFactor = 0.2f;
    float MaxCompression = 0.5f;
};

struct BikeSettings {
    // A bit mask of layers; the default lets every layer count.
    uint32_t drivableLayerMask = engine::LayerMask::Everything;
    // This and acceleration are replaced by GetCarData when the bike has a catalogue entry, so the
    // defaults matter only for a bike without one.
    float maxSpeed = 80.0f;
    float reverseMaxSpeed = 3.0f;
    float acceleration = 10.0f;
    float reverseAcceleration = 5.0f;
    float deceleration = 40.0f;
    float handBrakeDeceleration = 10.0f;
    float maxTurnAngle = 20.0f;
    bool useLerpTurning = false;
    float turnLerpSpeed = 5.0f;
    float steeringAnimationSpeed = 5.0f;
    bool canSteerInAir = false;
    bool canLeanInAir = false;
    float turnSpeedInAir = 50.0f;
    float maxLeanAngle = 40.0f;
    float leaningAnimationSpeed = 5.0f;
    float frictionCoefficient = 0.5f;
    float driftFrictionFactor = 0.5f;
    float driftTurnFactor = 2.0f;
    float rollingResistance = 1.0f;
    // Stored as a positive amount, so the direction has to come from the code that applies it.
    float gravity = 9.81f;
    float burnoutRotationSpeed = 10.0f;
    float burnoutSmoothness = 1.0f;
    float maxWheelieAngle = 30.0f;
    float wheelieAnimationSpeed = 3.0f;
    float alignRotatorSpeed_Ground = 10.0f;
    float alignRotatorSpeed_Air = 5.0f;
};

// Builds a curve from (time, value) pairs with a slope of zero at each key, so it levels off there
// instead of forming a corner. The keys are passed on in the order given and not sorted here, so
// list them by rising time. It must stay above BikeCurves, whose defaults call it, and inline,
// because the header can be included in several sources.
inline engine::AnimationCurve FlatCurve(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> k;
    for (auto& [t, v] : keys) k.push_back({t, v, 0.0f, 0.0f});
    return engine::AnimationCurve(k);
}

// The default keys all lie between time 0 and 1, so an input on another scale needs keys to match.
// AccelerationCurve, for example, gives 1.0 at 0, 0.8 at 0.5 and 0.5 at 1.
struct BikeCurves {
    engine::AnimationCurve AccelerationCurve = FlatCurve({{0.0f, 1.0f}, {0.5f, 0.8f}, {1.0f, 0.5f}});
    engine::AnimationCurve ReverseAccelerationCurve = FlatCurve({{0.0f, 1.0f}, {1.0f, 0.2f}});
    engine::AnimationCurve SteeringCurve = FlatCurve({{0.0f, 1.0f}, {1.0f, 0.3f}});
    // Falls steeply at first, to half by 0.1, and then slowly to 0.1 at the end.
    engine::AnimationCurve FrictionCurve = FlatCurve({{0.0f, 1.0f}, {0.1f, 0.5f}, {1.0f, 0.1f}});
    // The only default curve that rises: a fifth at 0 and the full value at 1.
    engine::AnimationCurve LeanCurve = FlatCurve({{0.0f, 0.2f}, {1.0f, 1.0f}});
};

struct BikeAudio {
    BikeSound engineSound;
    BikeSound gearShiftSound;
    float minPitch = 0.5f;
    float maxPitch = 2.0f;
    BikeSound SkidSound;
};

// The lists start empty, so a bike without configured actions does nothing on these events.
struct BikeEvents {
    engine::ActionList OnTakeOff;
    engine::ActionList OnGrounded;
    engine::ActionList OnGearChange;
};

}  // namespace TorquixBP_Pro
