#pragma once
// The car's counterpart of BikeComponent: stats from the catalogue and the upgrades onto the
// vehicle package's car controller, the free-ride distance, the air-time title, the guide arrow,
// boost pads, the brake light, the nitro effects, the guide path and the win camera. Its
// physics-step and frame work runs only in Play.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"

namespace engine {
class CarController;
class ParticleSystem;
class PathDrawer;
class Transform;
}  // namespace engine
class CarCustomManager;

class CarComponent : public engine::Component {
public:
    engine::Ref<engine::CarController> carController;
    engine::Ref<engine::GameObject> brakeLight;
    engine::Ref<engine::GameObject> directionArrow;
    float defaultSpeed = 0.0f;   // km/h
    float defaultTorque = 0.0f;  // N·m
    engine::Vector3 previousLoc{0.0f};
    std::vector<engine::Ref<engine::ParticleSystem>> nitros;
    engine::Ref<engine::Animator> camWin;
    engine::Ref<CarCustomManager> carCustomManager;
    engine::Ref<engine::PathDrawer> pathDrawer;

    static constexpr float kUnitsPerKm = 800.0f;
    static constexpr float kBoostForce = 1000000.0f;
    static constexpr float kNitroExtraSpeed = 30.0f;  // km/h over the top speed while boosting
    // The catalogue's torque (accel + 10 per level: about 8 at the slowest stock car, 65 fully
    // upgraded) is a rating, not N·m: the controller pulls a 1200 kg car with about 1800 N·m at
    // its driven wheels. Rated torque maps onto that range linearly, so every upgrade level still
    // adds the same pull: 8 → 1700 N·m, 15 → 1875, 65 → 3125.
    static constexpr float kTorqueBaseNm = 1500.0f;
    static constexpr float kTorqueNmPerPoint = 25.0f;
    static float EngineTorqueNm(float ratedTorque) { return kTorqueBaseNm + ratedTorque * kTorqueNmPerPoint; }

    // The car twin on the vehicle package's active player vehicle, or null: how code that
    // addresses the player's car reaches it.
    static CarComponent* ActivePlayer();

    void GetCarData(int id);
    void OnOffBrakeLight(float input);
    void OnOffNitro();
    void RecordDistance();
    void DrawPath(engine::Transform* target);
    void StopPath();
    void PlayCamWin();

    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    bool NitroEffectsOn() const;
    void SaveDistance();
    bool effectsOn_ = false;  // the nitro effects' state when the car has no nitro particles
};
