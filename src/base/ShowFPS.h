#pragma once
// A smoothed frame-rate readout ("FPS: 60").
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

class showFPS : public engine::Component {
public:
    engine::Ref<engine::Text> txtFPS;
    float deltaTime = 0.0f;
    // The whole frames per second shown for a smoothed frame time; 0 while time stands still.
    static int FramesPerSecond(float smoothedDelta);

protected:
    void Update() override;
};
