/*
 * Keeps a running average of the frame time and shows its reciprocal.
 */
#include "base/ShowFPS.h"

#include <cmath>
#include <string>

#include "platform/time/Time.h"
#include "platform/ui/Text.h"

int showFPS::FramesPerSecond(float smoothedDelta) {
    // Negated so that NaN also gives 0.
    if (!(smoothedDelta > 0.0f)) return 0;
    // 0.016 gives 62.5, shown as 63.
    const double fps = std::ceil(1.0 / smoothedDelta);
    return fps > 1e6 ? 1000000 : static_cast<int>(fps);
}

void showFPS::Update() {
    deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
    if (auto* t = txtFPS.Get()) t->SetText("FPS: " + std::to_string(FramesPerSecond(deltaTime)));
}
