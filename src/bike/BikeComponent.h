#pragma once
// Ties the bike into the game: stats from the catalogue and the upgrades, the free-ride
// distance, the air-time and drift titles, the guide arrow, boost pads, the girl trigger, the
// brake light, the guide path and the win camera. Its physics-step work runs only in Play.
#include "bike/TorquixBikeControllerPro.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"

class GirlCustom;

class BikeComponent : public engine::Component {
public:
    engine::Ref<engine::GameObject> brakeLight;
    engine::Ref<TorquixBP_Pro::TorquixBikeControllerPro> torquixBikeController;
    engine::Ref<engine::Animator> camWin;
    engine::Ref<engine::GameObject> directionArrow;
    // The girl riding pillion (off while none rides along).
    engine::Ref<GirlCustom> girl;
    engine::Ref<engine::GameObject> pathDrawer;
    engine::Vector3 previousLoc{0.0f};
    bool isLoad = false;

    static constexpr float kUnitsPerKm = 800.0f;
    static constexpr float kBoostForce = 1000000.0f;

    void GetCarData(int id);
    void OnOffBrakeLight();
    void RecordDistance();
    void PlayCamWin();
    void EndCamWin();
    void DrawPath(engine::GameObject* target);
    void StopPath();

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void SaveDistance();
    engine::Routine EndCamWinLater();
};
