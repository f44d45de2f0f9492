#pragma once
// A drop-down list: a click opens the list of options under `listRoot`, a click on an option
// selects it (the caption shows it, onValueChanged reports its index) and closes the list.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

namespace engine {

class GameObject;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    Ref<GameObject> listRoot;  // hidden until opened; the options are built under it as "item_<i>"
    float itemHeight = 60.0f;
    Event<int> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options; reports only a change.
    void SetValue(int v);
    void Show();
    void Hide();
    bool isShown() const;

    void Start() override;
    void OnPointerClick(PointerEventData&) override;

private:
    void RefreshCaption();
    int value_ = 0;
};

}  // namespace engine
