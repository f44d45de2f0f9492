#pragma once
// The garage camera states and the component that moves the garage camera between them.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {
class Camera;
}

enum class CameraType { Car = 0, Wheel = 1, DishBrake = 2, FreeLook = 3, Skin = 4, Character = 5, Face = 6,
                        FirstTimeCam = 7, Smoke = 8 };
const char* ToString(CameraType type);

class GaraCameraSwitcher : public engine::Component {
public:
    struct Pose {
        engine::Vector3 position;
        engine::Vector3 lookAt;
        float fieldOfView = 50.0f;
    };
    // The camera the states move (the garage's main camera).
    engine::Ref<engine::Camera> animator;
    std::array<Pose, 9> poses{};
    float blendSeconds = 0.45f;

    // Moves to the state named after the type; a value outside the enumeration does nothing.
    void SwitchState(CameraType type);
    // The state last switched to ("" before any).
    const std::string& currentState() const { return current_; }

    void LateUpdate() override;

private:
    std::string current_;
    Pose from_{}, to_{};
    float t_ = 1.0f;
    bool placed_ = false;
};
