#pragma once
// Base of the controls: interactable flag, pointer state (hovered, pressed).
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;

    void Awake() override;
    void OnDisable() override { hovered_ = pressed_ = false; }
    // Own flag, enabled, active, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }

    void OnPointerEnter(PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(PointerEventData&) override { hovered_ = false; }
    void OnPointerDown(PointerEventData&) override { if (IsInteractable()) pressed_ = true; }
    void OnPointerUp(PointerEventData&) override { pressed_ = false; }

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine
