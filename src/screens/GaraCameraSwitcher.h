#pragma once
// The garage camera states and the component that switches the garage camera between them.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class VirtualCamera;
}

enum class CameraType { Car = 0, Wheel = 1, DishBrake = 2, FreeLook = 3, Skin = 4, Character = 5, Face = 6,
                        FirstTimeCam = 7, Smoke = 8 };
const char* ToString(CameraType type);

// One virtual camera per garage view; the live view outranks the others and the brain on the
// garage camera blends between them.
class GaraCameraSwitcher : public engine::Component {
public:
    static constexpr int kLivePriority = 20;
    static constexpr int kIdlePriority = 10;
    // The garage camera (it carries the brain).
    engine::Ref<engine::Camera> animator;
    // The views, in the order of the camera types.
    std::array<engine::Ref<engine::VirtualCamera>, 9> views{};

    // Makes the view named after the type live; a value outside the enumeration does nothing.
    void SwitchState(CameraType type);
    // The state last switched to ("" before any).
    const std::string& currentState() const { return current_; }

private:
    std::string current_;
};
