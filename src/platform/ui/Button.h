#pragma once
// A clickable control: its ordered list of click handlers runs on a click while interactable.
#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ActionList onClick;
    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine
