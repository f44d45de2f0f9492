/*
 * Connects one item's button to the screen that owns the choice. A press goes to the screen, which
 * then calls SetSelected on its items, so the marks change together and the item does not mark
 * itself.
 */
#include "ads/BrandItemController.h"

#include "ads/BrandScreenController.h"
#include "platform/core/GameObject.h"

namespace Vantorix::Base::Ads {

void BrandItemController::Awake() {
    engine::Ref<BrandItemController> self(this);
    // Listens only while enabled, like a listener added on enable and removed on disable.
    if (auto* b = btn.Get())
        b->onClick.Add([self] {
            if (auto* item = self.Get(); item && item->isActiveAndEnabled()) item->OnItemSelected();
        }, "BrandItemController.OnItemSelected");
}

// Picture and tick are optional; the stored state changes even when neither is attached.
void BrandItemController::SetSelected(bool isSelected) {
    selected_ = isSelected;
    if (auto* bg = itemBG.Get()) bg->SetSprite(isSelected ? selectedSprite : unselectSprite);
    if (auto* tick = tickGO.Get()) tick->SetActive(isSelected);
}

void BrandItemController::OnItemSelected() {
    if (auto* screen = brandScreenController.Get()) screen->OnItemSelected(this);
}

}  // namespace Vantorix::Base::Ads
