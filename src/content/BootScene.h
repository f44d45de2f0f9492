#pragma once
// The boot scene "Boot" (the splash's target): the game-state manager, the UI root, and the
// first-scene choice: "Garage" until the first city visit, then "BigCity".
#include "platform/core/Component.h"

class Load : public engine::Component {
public:
    void Start() override;
};

void RegisterBootScene();
