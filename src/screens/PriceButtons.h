#pragma once
// The buy buttons of a locked shop item: one per price kind it can be paid with.
#include "data/CatalogueItems.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

struct PriceButtons {
    engine::Ref<engine::GameObject> btnCoin, btnAds, btnGems;
    engine::Ref<engine::Text> txtPrice, txtGem;
};

// Switches on the button (and price text) of every price the item lists; leaves the rest as they are.
void ShowPriceButtons(const BaseItemData& item, const PriceButtons& buttons);

// The player pressed a price they cannot pay: a short toast says which money is short, so the
// press is never met with nothing.
void ShowShortMoney(UnlockType type);
