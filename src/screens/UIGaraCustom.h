#pragma once
// The customisation screen: parts of one kind at a time, previewed on the stand bike, bought
// with coins, gems or a video, and equipped on the current bike.
#include <functional>
#include <vector>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ChildOption;
class btnCustomOption;

class UIGaraCustom : public engine::Component {
public:
    std::function<ChildOption*(engine::GameObject* parent, const BaseItemData& item)> childOption;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> txtPrice;
    std::vector<engine::Ref<btnCustomOption>> btnCustomOptions;
    engine::Ref<engine::GameObject> defaultChild;
    const BaseItemData* currentItemData = nullptr;
    engine::Ref<engine::Text> txtGem;
    engine::Ref<engine::GameObject> btnAds;
    engine::Ref<engine::GameObject> btnCoin;
    engine::Ref<engine::GameObject> btnGems;
    engine::Ref<engine::GameObject> btnDone;
    engine::Ref<engine::GameObject> btnDoned;

    void ChangeItem(ItemType type);
    void OnItemChanged(const BaseItemData* item);
    void Unlock(UnlockType type);
    void ClickCoin() { Unlock(UnlockType::Coins); }
    void ClickAds() { Unlock(UnlockType::Ads); }
    void ClickGem() { Unlock(UnlockType::Gems); }
    void ClickDone();
    void ClickBack();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Pay(const BaseItemData& item, UnlockType type, int price);
    bool buying_ = false;
};

// One kind tab of the customisation screen.
class btnCustomOption : public engine::Component {
public:
    ItemType itemType = ItemType::None;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::GameObject> mainOn, mainOff;
    engine::Sprite bgOn, bgOff;
    engine::Ref<UIGaraCustom> screen;
    // Colours of the tab when lit and unlit (the generated tab picture is tinted).
    engine::Color colourOn = engine::Color::white(), colourOff = engine::Color::white();

    void Click();
    void On();
    void Off();
};
