/*
 * Runs a drop-down list whose choice passes through SetValue, which clamps the index, updates the
 * caption and reports changes. A click on the control toggles the list; a click on an option calls
 * SetValue and then Hide. Whether the list is open is not stored separately but read from the
 * active state of the list object, and without that object opening and closing do nothing.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace engine {

void Dropdown::Start() {
    if (auto* list = listRoot.Get()) list->SetActive(false);
    RefreshCaption();
}

void Dropdown::SetValue(int v) {
    const int n = static_cast<int>(options.size());
    // No options means index 0, since clamp needs an upper bound not below the lower one.
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    // The caption is still refreshed, as the option texts may have changed under the same index.
    if (v == value_) return RefreshCaption();
    value_ = v;
    RefreshCaption();
    onValueChanged.Invoke(value_);
}

void Dropdown::RefreshCaption() {
    if (auto* t = captionText.Get()) t->SetText(value_ < static_cast<int>(options.size()) ? options[value_] : "");
}

bool Dropdown::isShown() const {
    auto* list = listRoot.Get();
    return list && list->activeSelf();
}

void Dropdown::Show() {
    GameObject* list = listRoot.Get();
    if (!list) return;
    // The option buttons are built on the first opening; later openings only mark the choice.
    if (list->children().empty()) {
        auto* rect = list->GetComponent<RectTransform>();
        const float width = rect->sizeDelta.x;
        rect->sizeDelta.y = itemHeight * static_cast<float>(options.size());
        const float top = rect->sizeDelta.y * 0.5f;
        for (std::size_t i = 0; i < options.size(); ++i) {
            // Rows run downward from the top edge: with three options of height 60 the list is 180
            // high and the centres lie at 60, 0 and -60.
            Button* item = UiFactory::ButtonNode("item_" + std::to_string(i), list, {width, itemHeight - 4.0f},
                                                 {0.0f, top - itemHeight * (static_cast<float>(i) + 0.5f)});
            Text* label = UiFactory::TextNode("label", item->gameObject(), options[i], {width - 20.0f, itemHeight - 8.0f});
            label->color = Color::white();
            label->alignment = TextAnchor::MiddleCenter;
            label->SetFontSize(static_cast<int>(itemHeight * 0.5f));
            // The handler holds a Ref and checks it, so a click after the dropdown is gone does
            // nothing.
            Ref<Dropdown> self(this);
            const int index = static_cast<int>(i);
            item->onClick.Add(
                [self, index] {
                    if (auto* d = self.Get()) {
                        d->SetValue(index);
                        d->Hide();
                    }
                },
                "Dropdown.Select");
        }
    }
    int i = 0;
    for (GameObject* child : list->children())
        if (auto* image = child->GetComponent<Image>())
            image->color = i++ == value_ ? Color{0.45f, 0.3f, 0.12f, 1.0f} : Color{0.22f, 0.24f, 0.32f, 1.0f};
    list->SetActive(true);
}

void Dropdown::Hide() {
    if (auto* list = listRoot.Get()) list->SetActive(false);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    isShown() ? Hide() : Show();
}

}  // namespace engine
