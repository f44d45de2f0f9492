/*
 * Lists the parts of one kind as cells, previews the chosen part on the stand bike, and sells or
 * equips it. UIInstance::onItemChanged ties the steps together: ChangeItem, Pay and ClickDone
 * announce an item, and OnItemChanged stores it, sets the buttons and fits the part. Buying goes
 * from Unlock to Pay, with a video in between for the ad price. The item pointers lead into the
 * catalogue held by GameDataManager, so that data must stay in place while the screen uses it.
 */
#include "screens/UIGaraCustom.h"

#include <algorithm>
#include <cctype>

#include "analytics/FirebaseLog.h"
#include "bike/GirlCustom.h"
#include "data/Claim.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/ChildOption.h"
#include "screens/Counters.h"
#include "screens/GaraCameraSwitcher.h"
#include "screens/GaraManager.h"
#include "screens/GarageLooks.h"
#include "screens/Panels.h"
#include "screens/PriceButtons.h"
#include "screens/UIInstance.h"

using engine::GameObject;

namespace {
UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }
void SetActive(const engine::Ref<GameObject>& g, bool on) {
    if (GameObject* go = g.Get()) go->SetActive(on);
}
void Clear(const engine::Ref<GameObject>& parent) {
    // The loop walks a copy of the child list, because destroying a child changes the list itself.
    if (GameObject* p = parent.Get())
        for (GameObject* child : std::vector<GameObject*>(p->children().begin(), p->children().end()))
            engine::DestroyImmediate(child);
}
GameObject* StandBike() {
    GaraManager* g = GaraManager::Instance();
    return g ? g->car.Get() : nullptr;
}
void SwitchCamera(CameraType type) {
    if (GaraManager* g = GaraManager::Instance())
        if (GaraCameraSwitcher* s = g->garaCameraSwitcher.Get()) s->SwitchState(type);
}
// The "x_custom" parameter of a kind, which also names its spend events.
std::string KindParameter(ItemType t) {
    // A kind named "Skin" becomes "skin" and gives the event name "unlock_skin_coin". The
    // character is taken as unsigned because tolower is undefined for negative values other than
    // EOF.
    std::string s = game_types::Name(t);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void UIGaraCustom::OnEnable() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui || !GaraManager::Instance() || !Panels::IsOpening(this)) return;
    // The subscription comes before ChangeItem, which announces the equipped part while it builds
    // the list; a later one would miss it.
    ui->onItemChanged.Subscribe(this, &UIGaraCustom::OnItemChanged);
    Clear(content);
    ChangeItem(ItemType::Skin);
    // ChangeItem has just turned the tabs off, so one is lit afterwards. The list opened is Skin,
    // so the first tab has to be the Skin tab for the two to agree.
    if (!btnCustomOptions.empty())
        if (btnCustomOption* tab = btnCustomOptions.front().Get()) tab->On();
}

void UIGaraCustom::OnDisable() {
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChanged.Unsubscribe(this, &UIGaraCustom::OnItemChanged);
    // The smoke preview belongs to this screen and would otherwise go on at the stand after it
    // closes.
    if (GameObject* bike = StandBike()) GarageLooks::Smoke(bike, false);
}

// Rebuilds both lists for one kind: the default part goes under defaultChild and the rest under
// content. It leaves the tabs unlit, and the caller lights the right one afterwards.
void UIGaraCustom::ChangeItem(ItemType type) {
    for (auto& t : btnCustomOptions)
        if (btnCustomOption* tab = t.Get()) tab->Off();
    Clear(content);
    Clear(defaultChild);
    if (!GameDataManager::HasInstance() || !childOption) return;
    const GaraCustomData& parts = GameDataManager::Instance()->garaCustomData;
    UserDataManager* data = Data();
    UIInstance* ui = UIInstance::Instance();
    const int bikeId = data ? data->GetCurrentItemUserUse(ItemType::Car) : 0;
    // Without user data the equipped id is -1, which also differs from the 0 that marks the
    // default dish brake below.
    const int equipped = data ? data->GetCurrentItemUserUse(type) : -1;
    const MotorType family = GarageLooks::MotorTypeOf(StandBike());

    // Adds one cell, and announces the part if it is the equipped one, so that the preview and the
    // buttons start from what the bike wears. The item is taken by reference because its address
    // is kept after this call.
    auto add = [&](const BaseItemData& item, bool isDefault) {
        ChildOption* cell = childOption(isDefault ? defaultChild.Get() : content.Get(), item);
        if (!cell) return;
        cell->Init(&item);
        if (item.id == equipped && ui) ui->onItemChanged.Invoke(&item);
    };
    // The default is given here by its position in the array, not by its id: 0 for skins, tires
    // and rims, 1 for smoke.
    auto list = [&](const auto& items, size_t defaultIndex) {
        for (size_t i = 0; i < items.size(); ++i) add(items[i], i == defaultIndex);
    };
    switch (type) {
        case ItemType::Skin: list(parts.skin, 0); break;
        case ItemType::Color: {
            // The default colour depends on the current bike and is matched by id: if it is 3, the
            // colour with id 3 goes under defaultChild wherever it stands in the array.
            const int defaultColour = data ? data->GetDefaultColor(bikeId) : 0;
            for (const auto& c : parts.color) add(c, c.id == defaultColour);
            break;
        }
        case ItemType::Tire: list(parts.tire, 0); break;
        case ItemType::Rim:
            if (const auto* rims = GameDataManager::Instance()->GetRimItemArray(family)) list(*rims, 0);
            break;
        case ItemType::DishBrake: {
            // The default dish brake is not part of the list: it is a separate entry picked by the
            // bike's family, and an equipped id of 0 stands for it.
            const DishBrakeItemData& def = family == MotorType::X ? parts.dishBrake.defaultX : parts.dishBrake.defaultSport;
            if (ChildOption* cell = childOption(defaultChild.Get(), def)) cell->Init(&def);
            if (equipped == 0 && ui) ui->onItemChanged.Invoke(&def);
            for (const auto& d : parts.dishBrake.list) add(d, false);
            break;
        }
        case ItemType::Smoke: list(parts.smoke, 1); break;
        default: break;
    }
}

void UIGaraCustom::OnItemChanged(const BaseItemData* item) {
    if (!item) return;
    currentItemData = item;
    // The price buttons go off first, so nothing from the last item remains; ShowPriceButtons is
    // then called for a locked item alone.
    SetActive(btnAds, false);
    SetActive(btnCoin, false);
    SetActive(btnGems, false);
    SetActive(btnDoned, false);
    UserDataManager* data = Data();
    if (data && data->IsItemUnlocked(item->itemType, item->id)) {
        const bool equipped = data->GetCurrentItemUserUse(item->itemType) == item->id;
        // An owned part shows one of two buttons: btnDone while it can still be equipped, btnDoned
        // once it is.
        SetActive(btnDone, !equipped);
        SetActive(btnDoned, equipped);
    } else {
        SetActive(btnDone, false);
        ShowPriceButtons(*item, {btnCoin, btnAds, btnGems, txtPrice, txtGem});
    }
    // A locked part is fitted as well, as a preview; the equipped part in the user data is changed
    // by ClickDone, not here.
    if (GameObject* bike = StandBike()) GarageLooks::CustomCar(bike, item->itemType, item->id);
}

void UIGaraCustom::Unlock(UnlockType type) {
    const BaseItemData* item = currentItemData;
    UserDataManager* data = Data();
    // buying_ blocks a second purchase that starts while Pay is still announcing the first, and an
    // owned part is refused outright.
    if (!item || !data || buying_ || data->IsItemUnlocked(item->itemType, item->id)) return;
    buying_ = true;
    for (const UnlockPrice& p : item->unlockPrice) {
        if (p.unlockType != type) continue;
        if (type == UnlockType::Ads) {
            engine::Ref<UIGaraCustom> self(this);
            Rewarded::Show("GARA_CUSTOM_ITEM_" + game_types::Name(item->itemType), [self, item] {
                // The answer may come after buying_ is back to false, so ownership is tested
                // again. If two videos were asked for one part, the second unlocks nothing.
                UserDataManager* d = Data();
                if (!d || d->IsItemUnlocked(item->itemType, item->id)) return;
                if (UIGaraCustom* s = self.Get()) s->Pay(*item, UnlockType::Ads, 0);
            });
            continue;
        }
        Pay(*item, type, p.unlockPrice);
        // Pay returns nothing, so ownership tells whether it worked. A failed payment lets the
        // loop try another price of the same type.
        if (data->IsItemUnlocked(item->itemType, item->id)) break;
    }
    buying_ = false;
}

// Carries out one purchase. Each paid case tests the funds before it logs or changes anything, and
// unlocks the part before announcing it, so that OnItemChanged already finds it owned and offers
// btnDone instead of a price.
void UIGaraCustom::Pay(const BaseItemData& item, UnlockType type, int price) {
    UserDataManager* data = Data();
    if (!data) return;
    UIInstance* ui = UIInstance::Instance();
    const std::string param = KindParameter(item.itemType);
    const EventParameters custom{{param, std::to_string(item.id)}};
    // The part and its price are saved together.
    Claim claim;
    switch (type) {
        case UnlockType::Coins:
            if (!data->IsEnoughCoin(price)) return ShowShortMoney(type);
            FirebaseLog::LogSpendVirtualCurrency(price, "unlock_" + param + "_coin");
            Counters::Log("x_custom", custom);
            data->UnlockItem(item.itemType, item.id);
            // SetUserCoin takes a change, not a new balance: a price of 500 is passed as -500.
            data->SetUserCoin(-price);
            if (ui) ui->onItemChanged.Invoke(&item);
            Counters::Goal(GoalType::CustomizeCar);
            break;
        case UnlockType::Gems:
            if (!data->IsEnoughGem(price)) return ShowShortMoney(type);
            Counters::Log("x_custom", custom);
            FirebaseLog::LogSpendVirtualCurrency(price, "unlock_" + param + "_diamond");
            data->UnlockItem(item.itemType, item.id);
            data->SetUserGem(-price);
            Counters::Goal(GoalType::CustomizeCar);
            if (ui) ui->onItemChanged.Invoke(&item);
            break;
        // The price is not used here. The video itself counts toward the WatchAds goal and
        // achievement, on top of the CustomizeCar goal that the other cases count too.
        case UnlockType::Ads:
            Counters::Log("x_custom", custom);
            Counters::Goal(GoalType::WatchAds);
            Counters::Achievement(AchievementType::WatchAds);
            data->UnlockItem(item.itemType, item.id);
            if (ui) ui->onItemChanged.Invoke(&item);
            Counters::Goal(GoalType::CustomizeCar);
            break;
        default: break;
    }
}

// Saves the part as equipped, then announces it again, so that OnItemChanged swaps btnDone for
// btnDoned.
void UIGaraCustom::ClickDone() {
    const BaseItemData* item = currentItemData;
    UserDataManager* data = Data();
    if (!item || !data || !data->IsItemUnlocked(item->itemType, item->id)) return;
    data->SetCurrentItemUserUse(item->itemType, item->id);
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChanged.Invoke(item);
}

// Turns the camera back to the bike and shows the rider and the girl again, which
// UIGaraManager::ClickCustom had hidden.
void UIGaraCustom::ClickBack() {
    SwitchCamera(CameraType::Car);
    if (GaraManager* g = GaraManager::Instance())
        if (GameObject* rider = g->character.Get()) rider->SetActive(true);
    if (GaraManager* g = GaraManager::Instance())
        if (GirlCustom* girl = g->girl.Get()) girl->gameObject()->SetActive(true);
}

void btnCustomOption::Click() {
    if (UIGaraCustom* s = screen.Get()) s->ChangeItem(itemType);
    GameObject* bike = StandBike();
    // Smoke goes off for whichever tab was pressed and comes back on below for the Smoke tab, so
    // leaving that tab ends the effect.
    if (bike) GarageLooks::Smoke(bike, false);
    switch (itemType) {
        case ItemType::DishBrake: SwitchCamera(CameraType::DishBrake); break;
        case ItemType::Tire:
        case ItemType::Rim: SwitchCamera(CameraType::Wheel); break;
        case ItemType::Smoke:
            SwitchCamera(CameraType::Smoke);
            if (bike) GarageLooks::Smoke(bike, true);
            break;
        case ItemType::Color:
        case ItemType::Skin: SwitchCamera(CameraType::Skin); break;
        default: break;
    }
    // Lighting comes last, because ChangeItem turned off the listed tabs, this one among them if
    // it is listed.
    On();
}

void btnCustomOption::On() {
    if (engine::Image* img = bg.Get()) {
        // The picture changes when a sprite has been set; otherwise the tint and the mainOn and
        // mainOff objects alone mark the state.
        if (bgOn.valid()) img->SetSprite(bgOn);
        img->color = colourOn;
    }
    SetActive(mainOff, false);
    SetActive(mainOn, true);
}

void btnCustomOption::Off() {
    if (engine::Image* img = bg.Get()) {
        if (bgOff.valid()) img->SetSprite(bgOff);
        img->color = colourOff;
    }
    SetActive(mainOff, true);
    SetActive(mainOn, false);
}
