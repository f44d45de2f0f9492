#pragma once
// The rider outfit store: outfit kinds by tab, previewed on the garage rider, worn when owned,
// bought with coins, gems or a video. Leaving the store takes off any preview not bought.
#include <functional>
#include <vector>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ChildCusChar;
class BtnCusCharOption;

class UICharacterStore : public engine::Component {
public:
    std::function<ChildCusChar*(engine::GameObject* parent, const CharacterItem& item)> childCusChar;
    engine::Ref<engine::GameObject> content;
    std::vector<engine::Ref<BtnCusCharOption>> btnCusCharOptions;
    const BaseItemData* currentItemData = nullptr;
    engine::Ref<engine::GameObject> btnAds, btnCoin, btnGems;
    engine::Ref<engine::Text> txtPrice, txtGem;
    int totalPress = 0;
    engine::RoutineHandle checkPressCour;

    void ChangeItem(ItemType type);
    void OnItemChanged(const BaseItemData* item);
    void Unlock(UnlockType type);
    void ClickCoin() { Unlock(UnlockType::Coins); }
    void ClickAds() { Unlock(UnlockType::Ads); }
    void ClickGem() { Unlock(UnlockType::Gems); }
    void ClickDone();
    void ViewCharacter();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool buying_ = false;
    // Shown for real since the last hide: the enable steps ran, so the disable steps run too.
    bool opened_ = false;
};

class ChildCusChar : public engine::Component {
public:
    engine::Ref<engine::GameObject> check;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> outline;
    const CharacterItem* currentItem = nullptr;
    engine::Ref<engine::Image> main;

    void Init(const CharacterItem* item);
    void OnItemChanged(const BaseItemData* item);
    void Click();
    void OnEnable() override;
    void OnDisable() override;
};

class BtnCusCharOption : public engine::Component {
public:
    ItemType charItemType = ItemType::None;
    engine::Ref<engine::Image> bg;
    engine::Sprite bgOn, bgOff;
    engine::Color colourOn = engine::Color::white(), colourOff = engine::Color::white();
    engine::Ref<UICharacterStore> store;

    void Click();
    void On();
    void Off();
};
