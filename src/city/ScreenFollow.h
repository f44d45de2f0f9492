#pragma once
// A HUD label that stands over a point of the city: each frame its rectangle moves to where the
// city camera sees the target (plus a lift), and it fades out when the point is behind the
// camera or farther than maxDistance. Its parent is a full-screen node of the HUD canvas.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {
class GameObject;
}

class ScreenFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vector3 offset{0.0f, 3.0f, 0.0f};
    float maxDistance = 90.0f;

    void Awake() override;
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
    // Whether the label was on screen at its last placement.
    bool onScreen() const { return onScreen_; }

private:
    void Place();
    bool onScreen_ = false;
};
