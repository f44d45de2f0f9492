#pragma once
// The "UnlockGirl" scene: a night street with the stand bike's spot; on the first run its
// controller opens the trial-bike intro. The girl encounter builds on it.
#include "platform/core/Component.h"

class UnlockGirlScene : public engine::Component {
public:
    void Start() override;
};

void RegisterUnlockGirlScene();
