/*
 * Pointer enter and exit set isPressed first, so callbacks already see the new state.
 */
#include "bike/UiButton_TQX_Pro.h"

void UiButton_TQX_Pro::OnPointerEnter(engine::PointerEventData&) {
    isPressed = true;
    onButtonDown.Invoke();
}

void UiButton_TQX_Pro::OnPointerExit(engine::PointerEventData&) {
    isPressed = false;
    onButtonUp.Invoke();
}

void UiButton_TQX_Pro::OnDisable() { isPressed = false; }
