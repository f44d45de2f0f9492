/*
 * Computes the canvas scale from the screen size, falling back to 1 when a size or the constant
 * factor is not positive.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With twice the reference width, equal height and match 0.5 this is 2^(1 + (0 - 1) * 0.5),
    // about 1.41.
    return std::pow(2.0f, logW + (logH - logW) * match);
}

}  // namespace engine
