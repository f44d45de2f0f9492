/*
 * Update passes the bike's speed to the shake and the field of view of the camera at
 * currentCameraIndex. Start stores each camera's noise, Follow and LookAt in lists ordered like
 * cameras, so one index serves them all. Switching the camera or its targets ends in StopShake,
 * and Update brings the shake back if nitro is still on.
 */
#include "bike/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace TorquixBP_Pro {

std::string CameraController::RemovePrefix(const std::string& name, const std::string& prefix) {
    // Searching from position 0 only makes this a starts-with test: TQX_ProRed gives Red, and a
    // name without the prefix comes back whole.
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

engine::FreeLookCamera* CameraController::Current() const {
    if (currentCameraIndex < 0 || currentCameraIndex >= static_cast<int>(cameras.size())) return nullptr;
    return cameras[static_cast<size_t>(currentCameraIndex)].Get();
}

void CameraController::Awake() {
    transform().SetParent(nullptr, true);
    smoothFOV = 60.0f;
    auto* bike = bikeController.Get();
    // Tells a rig that lost its bike, which Update destroys, from one that never had a bike, which
    // just idles.
    hadBike_ = bike != nullptr;
    if (bike) gameObject()->SetName("CameraController_" + RemovePrefix(bike->gameObject()->name(), "TQX_Pro"));
}

void CameraController::Start() {
    cameraNoise.clear();
    initialCameraFollowTargets.clear();
    initialCameraLookAtTargets.clear();
    for (auto& c : cameras) {
        engine::FreeLookCamera* cam = c.Get();
        // Empty slots get a null entry too, or the later entries would no longer line up with
        // cameras.
        cameraNoise.push_back(cam ? cam->GetRigNoise(2) : nullptr);
        initialCameraFollowTargets.push_back(cam ? cam->Follow : nullptr);
        initialCameraLookAtTargets.push_back(cam ? cam->LookAt : nullptr);
    }
}

void CameraController::Update() {
    auto* bike = bikeController.Get();
    if (!bike) {
        // The bike was destroyed or replaced: a rig left behind would follow nothing.
        if (hadBike_) engine::Destroy(gameObject());
        return;
    }
    if (engine::Input::GetKeyDown(switchCameraKey)) SwitchCamera();
    const float speed = engine::Vec3::Magnitude(bike->localBikeVelocity);
    // A bike switched off with useNitro still set must not go on shaking the camera. StopShake
    // clears isShaking, so this branch calls it once.
    if (bike->useNitro && bike->isActiveAndEnabled()) UpdateShake(speed);
    else if (isShaking) StopShake();
    UpdateFOV(speed);
}

void CameraController::UpdateShake(float speed) {
    isShaking = true;
    engine::CameraNoise* noise =
        currentCameraIndex >= 0 && currentCameraIndex < static_cast<int>(cameraNoise.size())
            ? cameraNoise[static_cast<size_t>(currentCameraIndex)]
            : nullptr;
    auto* bike = bikeController.Get();
    if (!noise || !bike) return;
    const float maxSpeed = bike->bikeSettings.maxSpeed;
    // Equal threshold and top speed would divide by zero. With a threshold of 50 and a top speed
    // of 100, speed 75 gives t = 0.5 and an amplitude of 0.6.
    const float t = speedThresholdForShake == maxSpeed
                        ? 0.0f
                        : engine::Mathf::Clamp01((speed - speedThresholdForShake) / (maxSpeed - speedThresholdForShake));
    noise->m_AmplitudeGain = shakeAmplitude * t;
    noise->m_FrequencyGain = shakeFrequency * t;
}

void CameraController::StopShake() {
    isShaking = false;
    // Clears the noise of all cameras, because SwitchCamera has already moved the index when it
    // calls this.
    for (auto* n : cameraNoise)
        if (n) {
            n->m_AmplitudeGain = 0.0f;
            n->m_FrequencyGain = 0.0f;
        }
}

void CameraController::UpdateFOV(float speed) {
    auto* bike = bikeController.Get();
    const float maxSpeed = bike ? bike->bikeSettings.maxSpeed : 0.0f;
    const float t = maxSpeed == 0.0f ? 0.0f : engine::Mathf::Clamp01(speed / maxSpeed);
    const float target = minFOV + t * (maxFOV - minFOV);
    // The clamp makes a long frame land on the target instead of overshooting. The value belongs
    // to the rig, so a newly chosen camera carries on from it.
    smoothFOV = engine::Mathf::Lerp(smoothFOV, target, engine::Mathf::Clamp01(engine::Time::deltaTime() * FOV_smoother));
    if (auto* cam = Current()) cam->fieldOfView = smoothFOV;
}

void CameraController::SwitchCamera() {
    if (cameras.empty()) return;
    if (auto* cam = Current()) cam->gameObject()->SetActive(false);
    currentCameraIndex = (currentCameraIndex + 1) % static_cast<int>(cameras.size());
    if (auto* cam = Current()) cam->gameObject()->SetActive(true);
    StopShake();
}

void CameraController::SetCameratarget(engine::GameObject* follow, engine::GameObject* lookAt) {
    for (auto& c : cameras)
        if (auto* cam = c.Get()) {
            cam->LookAt = lookAt;
            cam->Follow = follow;
        }
    StopShake();
}

void CameraController::resetCameratarget() {
    for (size_t i = 0; i < cameras.size(); ++i)
        if (auto* cam = cameras[i].Get()) {
            // Before Start has filled the lists, this sets the targets to null.
            cam->Follow = i < initialCameraFollowTargets.size() ? initialCameraFollowTargets[i] : nullptr;
            cam->LookAt = i < initialCameraLookAtTargets.size() ? initialCameraLookAtTargets[i] : nullptr;
        }
    StopShake();
}

}  // namespace TorquixBP_Pro
