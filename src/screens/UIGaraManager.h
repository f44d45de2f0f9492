#pragma once
// The garage screen: the bike list, the shown bike's state buttons (race, customise, repair,
// or one unlock button per price) and its detail board.
#include <functional>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "screens/GaraManager.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine
class ChildOption;
class UIDetailBoard;
class BtnGirl;

class UIGaraManager : public engine::Component {
public:
    // Makes a list cell under the parent (the cell template).
    std::function<ChildOption*(engine::GameObject* parent, const BaseItemData& item)> childOption;
    engine::Ref<UIDetailBoard> uiDetailBoard;
    engine::Ref<engine::Button> btnRace;
    engine::Ref<engine::Button> btnGems;
    engine::Ref<engine::GameObject> repairCar;
    engine::Ref<engine::Text> txtGems;
    engine::Ref<engine::Button> btnAds;
    engine::Ref<engine::Button> btnCoin;
    engine::Ref<engine::GameObject> btnCustom;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Button> btnClaim;
    engine::Ref<engine::GameObject> unlockCondition;
    engine::Ref<engine::Text> txtKm;
    engine::Ref<engine::GameObject> content;
    const BaseItemData* currentItemData = nullptr;
    engine::Ref<engine::Image> fillKm;
    engine::Ref<engine::Slider> fill;
    engine::Ref<engine::GameObject> main;
    engine::Sprite yellow, blue;
    engine::Ref<BtnGirl> btnGirl;
    int totalPress = 0;
    engine::RoutineHandle checkPressCour;
    bool cameraFree = false;

    void OnItemChanged(const BaseItemData* item);
    void ShowOtherCar();
    void ShowDisRecord(float priceKm);
    void OnOffUnlockButton(bool coin, bool race, bool gem, bool ad, bool claim);
    void Unlock(UnlockType type);
    void ClickCoin() { Unlock(UnlockType::Coins); }
    void ClickAds() { Unlock(UnlockType::Ads); }
    void ClickClaim() { Unlock(UnlockType::Km); }
    void ClickGem() { Unlock(UnlockType::Gems); }
    void SpawnCar(GaraManager::ModelLoad& load);
    void GetFreeGemsAds();
    void ClickRepair();
    void ClickRace();
    void ClickCustom();
    void Click_Gara();
    void ViewCar();

    void OnEnable() override;
    void OnDisable() override;

private:
    const CarItemData* ShownBike() const;
    void Pay(const CarItemData& bike, UnlockType type, int price);
    bool unlocking_ = false;
    // Shown for real since the last hide: the enable steps ran, so the disable steps run too.
    bool opened_ = false;
};

// The press receiver on the garage background: every press counts towards the double tap.
class UIViewCar : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override;
};
