#pragma once
// An on/off control; a click flips it and tells onValueChanged.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) {
        if (on == isOn_) return;
        isOn_ = on;
        onValueChanged.Invoke(on);
    }
    // Changes the value without telling listeners.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable()) SetIsOn(!isOn_);
    }

private:
    bool isOn_ = false;
};

}  // namespace engine
