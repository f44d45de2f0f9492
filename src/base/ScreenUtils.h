#pragma once
// Watches the UI root's rectangle: orientation, aspect ratio, the canvas scaler's match from a
// ratio list, and which of four aspect bands the screen falls in.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {
class RectTransform;
class CanvasScaler;
}  // namespace engine

enum class ScreenOrientation { Portrait = 0, Landscape = 1 };

struct UIScreenRect {
    engine::Vector2 size{-1.0f, -1.0f};
    engine::Vector2 position{-1.0f, -1.0f};
    engine::Vector2 ratio{-1.0f, -1.0f};
};

struct DeviceScreenRatioScale {
    std::string name;
    glm::ivec2 ratio{1, 1};
    float scale = 0.0f;
    float ratioScale() const { return ratio.y != 0 ? static_cast<float>(ratio.x) / static_cast<float>(ratio.y) : 0.0f; }
};

class ScreenUtils : public engine::Component {
public:
    engine::Ref<engine::RectTransform> uiRectTransform;
    static inline ScreenOrientation currentOrientation = ScreenOrientation::Portrait;
    static inline UIScreenRect uiScreenRect;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    std::vector<DeviceScreenRatioScale> deviceScreenRatioScales;
    engine::Event<engine::Vector2> onSizeChanged;
    engine::Event<float> is129, is159, is189, is219;

    void UpdateUIScreenRect();
    float DeviceDiagonalSizeInInches();
    static int Factor(int a, int b);
    float screenRatio() const { return screenRatio_; }
    // Sets the scaler's match and tells the band; see the table in the source.
    float scaleRatio();
    // The list as it stands when the editor leaves it empty.
    static std::vector<DeviceScreenRatioScale> DefaultRatios();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Rect uiRect_{};
    float screenRatio_ = 1.78f;
};
