/*
 * Watches a UI rectangle and turns its changes into an orientation, a ratio and scale values for
 * the rest of the UI. LateUpdate compares the rectangle with the stored uiRect_; on a change
 * UpdateUIScreenRect fills the public state and raises onSizeChanged, then scaleRatio adjusts the
 * canvas scaler and raises the event of one ratio band. scaleRatio relies on screenRatio_ having
 * been set first.
 */
#include "base/ScreenUtils.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

std::vector<DeviceScreenRatioScale> ScreenUtils::DefaultRatios() {
    std::vector<DeviceScreenRatioScale> list{{"", {12, 9}, 0.0f}, {"", {15, 9}, 0.4f}, {"", {18, 9}, 0.6f}, {"", {21, 9}, 0.8f}};
    for (auto& e : list) e.name = std::to_string(e.ratio.x) + ":" + std::to_string(e.ratio.y);
    return list;
}

void ScreenUtils::Awake() {
    if (!uiRectTransform) {
        auto* own = engine::RectTransform::Of(gameObject());
        uiRectTransform = own ? own : GetComponentInChildren<engine::RectTransform>(true);
    }
}

// Euclid's greatest common divisor: 1920 and 1080 give 120, which reduces the screen to 16:9.
int ScreenUtils::Factor(int a, int b) {
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void ScreenUtils::LateUpdate() {
    auto* rt = uiRectTransform.Get();
    if (!rt) return;
    const engine::Rect r = rt->rect();
    const engine::Vector2 ds = r.size() - uiRect_.size(), dp = r.position() - uiRect_.position();
    // These are squared lengths, so differences under 0.00001 units are ignored. A move without a
    // resize still counts as a change.
    if (glm::dot(ds, ds) < 1e-10f && glm::dot(dp, dp) < 1e-10f) return;
    // Stored before the size check, so a rectangle that collapses and then regains its old size is
    // reported again.
    uiRect_ = r;
    if (r.width > 0.0f && r.height > 0.0f) {
        DeviceDiagonalSizeInInches();
        UpdateUIScreenRect();
    }
}

float ScreenUtils::DeviceDiagonalSizeInInches() {
    const float dpi = engine::Screen::dpi();
    // No dpi reported: no size rather than infinity.
    const float inches = dpi > 0.0f ? std::sqrt(std::pow(engine::Screen::width() / dpi, 2.0f) +
                                                std::pow(engine::Screen::height() / dpi, 2.0f))
                                    : 0.0f;
    engine::Debug::Log("Getting device inches: " + engine::NumberFormat::Shortest(inches));
    if (inches > 6.5f) engine::Debug::Log("Tablets: " + engine::NumberFormat::Shortest(inches));
    return inches;
}

void ScreenUtils::UpdateUIScreenRect() {
    uiScreenRect.size = uiRect_.size();
    uiScreenRect.position = uiRect_.position();
    const int W = engine::Screen::width(), H = engine::Screen::height();
    const int g = Factor(W, H);
    // A 0 x 0 screen has no ratio; keep zeros instead of dividing by zero.
    const int w = g != 0 ? W / g : 0, h = g != 0 ? H / g : 0;
    // A square counts as portrait. Both branches divide the longer side by the shorter, so
    // screenRatio_ is at least 1, and a portrait 1080 x 1920 screen also reads 16:9.
    if (uiRect_.width > uiRect_.height) {
        currentOrientation = ScreenOrientation::Landscape;
        screenRatio_ = uiRect_.width / uiRect_.height;
        uiScreenRect.ratio = {static_cast<float>(w), static_cast<float>(h)};
    } else {
        currentOrientation = ScreenOrientation::Portrait;
        screenRatio_ = uiRect_.height / uiRect_.width;
        uiScreenRect.ratio = {static_cast<float>(h), static_cast<float>(w)};
    }
    // Subscribers run after the fields above are set but before the canvas scaler is adjusted.
    onSizeChanged.Invoke({uiRect_.width, uiRect_.height});
    const float ratio = scaleRatio();
    engine::Debug::Log(std::string("Screen ") +
                       (currentOrientation == ScreenOrientation::Landscape ? "Landscape" : "Portrait") +
                       " scaleRatio " + engine::NumberFormat::Shortest(ratio));
}

float ScreenUtils::scaleRatio() {
    const DeviceScreenRatioScale* pick = nullptr;
    for (auto& e : deviceScreenRatioScales)
        if (e.ratioScale() < screenRatio_) { pick = &e; break; }
    if (!pick && !deviceScreenRatioScales.empty()) pick = &deviceScreenRatioScales.front();
    if (pick)
        if (auto* scaler = canvasScaler.Get()) scaler->matchWidthOrHeight = pick->scale;
    const double r = screenRatio_;
    // A ratio of 1 or less raises no band event.
    if (r <= 1.0) return 1.22f;
    float result;
    engine::Event<float>* band;
    // Upper bounds are inclusive: 1920 x 1080 is about 1.78, giving 1.0 and is159, while 2.17
    // gives 0.9 and is219.
    if (r <= 1.44) { result = 1.12f; band = &is129; }
    else if (r <= 1.68) { result = 1.02f; band = &is159; }
    else if (r <= 1.79) { result = 1.0f; band = &is159; }
    else if (r <= 2.01) { result = 0.96f; band = &is189; }
    else if (r <= 2.07) { result = 0.95f; band = &is189; }
    else { result = 0.9f; band = &is219; }
    band->Invoke(result);
    return result;
}
