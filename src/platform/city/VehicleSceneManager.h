#pragma once
// The vehicle package's scene state: the car the player drives, the camera that follows it
// and the scene's main camera. The follow camera widens its view with speed between its
// third-person limits.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Camera;
class CarController;

class VehicleCamera : public Component {
public:
    float tpsMinimumFOV = 38.0f;  // at a standstill
    float tpsMaximumFOV = 56.0f;  // at top speed
    float distance = 6.5f;
    float height = 2.4f;
    Ref<CarController> target;    // the active player vehicle when unset

    void LateUpdate() override;
};

class VehicleSceneManager : public Component {
public:
    // The first live manager, or null.
    static VehicleSceneManager* Instance();

    Ref<CarController> activePlayerVehicle;
    Ref<VehicleCamera> activePlayerCamera;
    Ref<Camera> activeMainCamera;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
