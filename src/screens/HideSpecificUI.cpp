/*
 * Counts presses and flips the images' alpha from the second one on; each press restarts a 0.25
 * second timer that zeroes the count.
 */
#include "screens/HideSpecificUI.h"

#include "platform/ui/Image.h"

namespace {
engine::Routine ResetWindow(HideSpecificUI* self) {
    co_await engine::WaitSeconds(0.25f);
    self->totalPress = 0;
}
}  // namespace

void HideSpecificUI::OnPointerDown(engine::PointerEventData&) {
    if (++totalPress >= 2 && !imgUi.empty()) {
        engine::Image* first = imgUi.front().Get();
        // The first image decides for the whole set, so mixed states end up equal.
        const float alpha = first && first->color.a != 0.0f ? 0.0f : 1.0f;
        for (auto& ref : imgUi)
            if (engine::Image* img = ref.Get()) img->color.a = alpha;
    }
    StopRoutine(checkPressCour);
    checkPressCour = StartRoutine(ResetWindow(this));
}
