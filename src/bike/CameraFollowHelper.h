#pragma once
// Keeps a follow point level with the player: x and z at once, the height eased.
#include "platform/core/Component.h"

class CameraFollowHelper : public engine::Component {
public:
    float heightSmoothFactor = 0.1f;
    float velocity = 0.0f;
    void Update() override;
};
