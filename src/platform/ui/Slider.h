#pragma once
// A value between minValue and maxValue, set by code or by pressing and dragging along its
// rectangle (left to right). The fill rectangle's right anchor follows the value.
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void UpdateFill();
    void SetFromPointer(const PointerEventData& e);
    float value_ = 0.0f;
};

}  // namespace engine
