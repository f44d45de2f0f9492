#pragma once
// Scales a root canvas to the screen: constant pixel size, or towards a reference resolution
// blending width and height matching logarithmically (match 0 = width, 1 = height).
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;

    float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace engine
