/*
 * Counts taps until a pause of kWindow clears the count, and from the second tap on toggles the
 * group's alpha and the minimap together.
 */
#include "city/TouchInput.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

void TouchInput::OnPointerDown(engine::PointerEventData&) {
    totalPress += 1;
    // A toggle leaves the count as it is, so a third quick tap toggles back.
    if (totalPress >= 2) {
        auto* group = GetComponent<engine::CanvasGroup>();
        if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
        const bool hide = group->alpha != 0.0f;
        group->SetAlpha(hide ? 0.0f : 1.0f);
        if (engine::GameObject* m = minimap.Get()) m->SetActive(!hide);
    }
    StopRoutine(checkPressCour);
    checkPressCour = StartRoutine(CheckPress());
}

engine::Routine TouchInput::CheckPress() {
    co_await engine::WaitSeconds{kWindow};
    totalPress = 0;
    checkPressCour.Clear();
}
