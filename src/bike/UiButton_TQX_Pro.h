#pragma once
// A hold button: pressed while a pointer is over it. A touch that slides on presses it, one
// that slides off releases it; hiding the button releases it silently.
#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class UiButton_TQX_Pro : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    bool isPressed = false;
    engine::ActionList onButtonDown;
    engine::ActionList onButtonUp;

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnDisable() override;
};
