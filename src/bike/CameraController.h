#pragma once
// The bike's camera rig over free-look cameras: field of view with speed, a noise shake while
// nitro burns, follow targets switched to the ragdoll and back, and cycling the cameras.
// Detached from the bike when created so it keeps running while the bike is switched off; it
// removes itself once its bike is gone.
#include <string>
#include <vector>

#include "bike/BikeSeams.h"
#include "bike/TorquixBikeControllerPro.h"
#include "platform/anim/CameraRig.h"
#include "platform/core/Component.h"
#include "platform/input/Input.h"

namespace TorquixBP_Pro {

class CameraController : public engine::Component, public IBikeCameraRig {
public:
    std::vector<engine::Ref<engine::FreeLookCamera>> cameras;
    engine::Ref<TorquixBikeControllerPro> bikeController;
    float speedThresholdForShake = 50.0f;
    float shakeAmplitude = 1.2f;
    float shakeFrequency = 2.0f;
    engine::KeyCode switchCameraKey = engine::KeyCode::C;
    float minFOV = 60.0f;
    float maxFOV = 80.0f;
    float FOV_smoother = 5.0f;
    std::vector<engine::CameraNoise*> cameraNoise;
    int currentCameraIndex = 0;
    bool isShaking = false;
    std::vector<engine::Ref<engine::GameObject>> initialCameraFollowTargets;
    std::vector<engine::Ref<engine::GameObject>> initialCameraLookAtTargets;
    float smoothFOV = 60.0f;

    void SetCameratarget(engine::GameObject* follow, engine::GameObject* lookAt);
    void resetCameratarget();
    void SwitchCamera();
    void UpdateShake(float speed);
    void StopShake();
    void UpdateFOV(float speed);
    static std::string RemovePrefix(const std::string& name, const std::string& prefix);
    void OnCamera() {}
    void OffCamera() {}
    void SetFovRange(float minFov, float maxFov) override {
        minFOV = minFov;
        maxFOV = maxFov;
    }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::FreeLookCamera* Current() const;
    bool hadBike_ = false;
};

}  // namespace TorquixBP_Pro
