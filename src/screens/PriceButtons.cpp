/*
 * Turns an item's price list into visible buy buttons and words the toast for a price the player
 * cannot meet. Neither function touches the player's money or ownership.
 */
#include "screens/PriceButtons.h"

#include "base/ToastPosition.h"
#include "base/UIToatsController.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void ShowPriceButtons(const BaseItemData& item, const PriceButtons& b) {
    auto on = [](const engine::Ref<engine::GameObject>& g) {
        if (engine::GameObject* go = g.Get()) go->SetActive(true);
    };
    // An item can list several prices, so several buttons may light up. Nothing is switched off
    // here, which is why UICharacterStore::OnItemChanged hides all three before calling.
    for (const UnlockPrice& p : item.unlockPrice) {
        switch (p.unlockType) {
            case UnlockType::Coins:
                if (engine::Text* t = b.txtPrice.Get()) t->SetText(std::to_string(p.unlockPrice));
                on(b.btnCoin);
                break;
            case UnlockType::Ads: on(b.btnAds); break;
            case UnlockType::Gems:
                if (engine::Text* t = b.txtGem.Get()) t->SetText(std::to_string(p.unlockPrice));
                on(b.btnGems);
                break;
            default: break;
        }
    }
}

void ShowShortMoney(UnlockType type) {
    // Every type other than Gems and Km gets the coin wording.
    const char* what = type == UnlockType::Gems ? "NOT ENOUGH GEMS"
                       : type == UnlockType::Km ? "NOT ENOUGH KM"
                                                : "NOT ENOUGH COINS";
    UIToatsController::Show(what, 0.3f, ToastPosition::MiddleCenter);
}
