#pragma once
// A sliding garage door: it rises when the bike comes near and drops back when it leaves.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class Door : public engine::Component {
public:
    static constexpr float kOpenHeight = 10.0f;
    static constexpr float kTravelTime = 2.0f;

    engine::Ref<engine::GameObject> door;
    // The door's closed world height.
    float moveY = 0.0f;
    bool isRunning = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;
};
