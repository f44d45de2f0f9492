/*
 * Holds a clamped value and mirrors it in the fill's right anchor. Pointer input is mapped to a
 * value and goes through SetValue(), which updates the fill before it notifies listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // std::clamp needs ordered bounds, so a reversed range is sorted first. NaN and infinities
    // become the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Reversed ranges work too: from 10 down to 0, the value 8 gives -2 / -10 = 0.2.
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateFill();
}

void Slider::SetValue(float v) {
    const float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    UpdateFill();
    onValueChanged.Invoke(value_);
}

void Slider::UpdateFill() {
    if (auto* f = fillRect.Get()) {
        f->anchorMin.x = 0.0f;
        f->anchorMax.x = normalizedValue();
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    auto* rt = RectTransform::Of(gameObject());
    auto* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    const Rect r = rt->CanvasRect();
    if (r.width <= 0.0f) return;
    // For a rectangle from x 100, 200 wide, a pointer at 150 gives 0.25; on a range of 0 to 10
    // that is 2.5.
    const float t = std::clamp((canvas->ScreenToCanvas(e.position).x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

}  // namespace engine
