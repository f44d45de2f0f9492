/*
 * Lists the bikes, puts the chosen one on the stand, and sells, repairs, equips or rides it.
 * UIInstance::onItemChanged drives the screen: OnEnable, Pay and ShowOtherCar announce a bike, and
 * OnItemChanged stores it, loads its model and chooses the buttons. The click handlers then read
 * that bike through ShownBike. Buying goes from Unlock to Pay, and a video's answer calls Pay
 * later. Bike pointers lead into the catalogue and are held across videos, so the catalogue must
 * stay in place.
 */
#include "screens/UIGaraManager.h"

#include "screens/PriceButtons.h"

#include <cstdio>

#include "analytics/FirebaseLog.h"
#include "base/UIAnim.h"
#include "bike/BikeHP.h"
#include "bike/GirlCustom.h"
#include "bike/SoundControl.h"
#include "data/Claim.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/BtnGirl.h"
#include "screens/ChildOption.h"
#include "screens/Counters.h"
#include "screens/GaraCameraSwitcher.h"
#include "screens/GarageLooks.h"
#include "screens/UIDetailBoard.h"
#include "screens/Panels.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

using engine::GameObject;

namespace {
UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }
void SetActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <class T> void SetActive(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->gameObject()->SetActive(on);
}
// For a Ref to a GameObject this overload wins over the template, as a non-template function does
// on an equal match; the template is for components and goes through gameObject().
void SetActive(const engine::Ref<GameObject>& g, bool on) { SetActive(g.Get(), on); }
void SwitchCamera(CameraType type) {
    if (GaraManager* g = GaraManager::Instance())
        if (GaraCameraSwitcher* s = g->garaCameraSwitcher.Get()) s->SwitchState(type);
}
// Sets the press count back to zero after a quarter of a second. The pointer must outlive the
// routine; ViewCar passes a member of the component that runs it.
engine::Routine PressWindow(int* counter) {
    co_await engine::WaitSeconds(0.25f);
    *counter = 0;
}
}  // namespace

const CarItemData* UIGaraManager::ShownBike() const {
    // The static_cast below is valid for bikes alone, so the item's kind is tested first.
    if (!currentItemData || currentItemData->itemType != ItemType::Car) return nullptr;
    return static_cast<const CarItemData*>(currentItemData);
}

void UIGaraManager::OnEnable() {
    if (!Panels::IsOpening(this)) return;
    // Marks a real opening. OnDisable does nothing without it, so a disable that follows no
    // opening leaves the FirstCarShow request in place.
    opened_ = true;
    UIInstance* ui = UIInstance::Instance();
    // Subscribing before the list is built lets OnItemChanged receive the bike that the loop
    // announces.
    if (ui) ui->onItemChanged.Subscribe(this, &UIGaraManager::OnItemChanged);
    // The children are copied first, because destroying one changes the list being walked.
    if (GameObject* c = content.Get())
        for (GameObject* child : std::vector<GameObject*>(c->children().begin(), c->children().end()))
            engine::DestroyImmediate(child);
    if (GameDataManager::HasInstance() && childOption && content) {
        UserDataManager* data = Data();
        const int shownFirst = PlayerPreb::FirstCarShow();
        const int equipped = data ? data->GetCurrentItemUserUse(ItemType::Car) : -1;
        for (const CarItemData& bike : GameDataManager::Instance()->carGameData.playerCar) {
            ChildOption* cell = childOption(content.Get(), bike);
            if (!cell) continue;
            cell->InitCar(&bike);
            // A FirstCarShow value other than -1 wins over the equipped bike. With 3 stored and
            // bike 1 equipped, bike 3 is shown; with -1 stored, bike 1 is.
            if ((shownFirst == -1 && bike.id == equipped) || bike.id == shownFirst)
                if (ui) ui->onItemChanged.Invoke(&bike);
        }
    }
    if (BtnGirl* girl = btnGirl.Get()) girl->Init();
    SwitchCamera(CameraType::Car);
}

void UIGaraManager::OnDisable() {
    if (!opened_) return;
    opened_ = false;
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChanged.Unsubscribe(this, &UIGaraManager::OnItemChanged);
    // The request holds for one opening; after it the garage starts from the equipped bike again.
    PlayerPreb::SetFirstCarShow(-1);
}

// Sets the whole button row in one call. Customising follows the race flag, since both are for an
// owned bike, and the unlock condition follows the claim flag.
void UIGaraManager::OnOffUnlockButton(bool coin, bool race, bool gem, bool ad, bool claim) {
    SetActive(btnCoin, coin);
    SetActive(btnRace, race);
    SetActive(btnCustom, race);
    SetActive(btnGems, gem);
    SetActive(btnAds, ad);
    SetActive(btnClaim, claim);
    SetActive(unlockCondition, claim);
}

void UIGaraManager::OnItemChanged(const BaseItemData* item) {
    // The customisation screen announces parts through the same event, so anything but a bike is
    // ignored here.
    if (!item || item->itemType != ItemType::Car) return;
    const auto* bike = static_cast<const CarItemData*>(item);
    // An id missing from the catalogue leaves the former bike shown, because the return comes
    // before any state changes.
    if (GameDataManager::HasInstance() && !GameDataManager::Instance()->GetItemCarData(bike->id)) {
        engine::Debug::LogWarning("Garage: bike " + std::to_string(bike->id) + " is not in the catalogue");
        return;
    }
    currentItemData = bike;
    UIDetailBoard* board = uiDetailBoard.Get();
    if (board) {
        board->Init(bike->id);
        board->CheckConditions();
    }
    if (GaraManager* g = GaraManager::Instance()) g->LoadStandModel(bike->id);
    // The repair button and cursor 4 start hidden for the newly shown bike, and the hit point test
    // below brings them back if needed.
    SetActive(repairCar, false);
    UIInstance* ui = UIInstance::Instance();
    if (ui) ui->HideCursor(4);
    UserDataManager* data = Data();
    if (!data) return;
    if (data->IsItemUnlocked(ItemType::Car, bike->id)) {
        OnOffUnlockButton(false, true, false, false, false);
        if (board) board->CheckConditions();
        // At 80 hit points or more nothing is offered. At 50 the repair button appears and
        // customising stays open; at 0 customising is hidden too and cursor 4 is shown.
        const int hp = data->GetCarHp(bike->id);
        if (hp >= 80) return;
        SetActive(repairCar, true);
        if (hp <= 0) {
            SetActive(btnCustom, false);
            if (ui) ui->ShowCursor(4);
        }
        return;
    }
    if (board) board->CheckConditions();
    // Everything goes off first, and then each price turns on its own buttons, so a bike with both
    // a coin and a gem price shows both.
    OnOffUnlockButton(false, false, false, false, false);
    for (const UnlockPrice& price : bike->unlockPrice) {
        switch (price.unlockType) {
            case UnlockType::Coins:
                SetActive(btnCoin, true);
                if (engine::Text* t = txtCoin.Get()) t->SetText(std::to_string(price.unlockPrice));
                break;
            case UnlockType::Ads: SetActive(btnAds, true); break;
            case UnlockType::Km:
                // Claim appears once the distance is reached, and the coin button before that. The
                // condition and its progress are shown in both cases.
                if (data->IsEnoughKm(static_cast<float>(price.unlockPrice))) SetActive(btnClaim, true);
                else SetActive(btnCoin, true);
                SetActive(unlockCondition, true);
                ShowDisRecord(static_cast<float>(price.unlockPrice));
                break;
            case UnlockType::Gems:
                SetActive(btnGems, true);
                if (engine::Text* t = txtGems.Get()) t->SetText(std::to_string(price.unlockPrice));
                break;
            default: break;
        }
    }
}

void UIGaraManager::ShowDisRecord(float priceKm) {
    UserDataManager* data = Data();
    // A missing save or a price of zero counts as complete, which also avoids dividing by zero. 25
    // km of 100 gives 0.25, shown as 25.0% on blue; 150 of 100 gives 1.5, which is cut to 1 and
    // shown as 100.0% on yellow.
    float ratio = data && priceKm > 0.0f ? data->GetUserKm() / priceKm : 1.0f;
    if (engine::Image* f = fillKm.Get()) f->SetSprite(blue);
    if (ratio >= 1.0f) {
        if (engine::Image* f = fillKm.Get()) f->SetSprite(yellow);
        ratio = 1.0f;
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "UNLOCK STATUS: <color=green>%.1f%% </color>", static_cast<double>(ratio * 100.0f));
    if (engine::Text* t = txtKm.Get()) t->SetText(buf);
    // The text jumps to the new figure while the bar takes 0.3 seconds to reach it.
    if (engine::Slider* s = fill.Get()) engine::DOValue(s, ratio, 0.3f);
}

// Finds the prices of the chosen type on the shown bike and pays with them: a video goes through
// Rewarded first, other types go straight to Pay.
void UIGaraManager::Unlock(UnlockType type) {
    const CarItemData* bike = ShownBike();
    UserDataManager* data = Data();
    // A second press (or a handler that re-enters) must not pay for a bike twice.
    if (!bike || !data || unlocking_ || data->IsItemUnlocked(ItemType::Car, bike->id)) return;
    unlocking_ = true;
    for (const UnlockPrice& price : bike->unlockPrice) {
        if (price.unlockType != type) continue;
        if (type == UnlockType::Ads) {
            const std::string avatar = bike->itemAvatar;
            engine::Ref<UIGaraManager> self(this);
            // The bike is the one shown when the video was asked for, whatever is shown when it pays.
            Rewarded::Show("Unlock_" + avatar, [self, bike] {
                // unlocking_ may be false again when the video pays, so ownership is tested here;
                // a second video for the same bike then changes nothing.
                UserDataManager* d = Data();
                if (!d || d->IsItemUnlocked(ItemType::Car, bike->id)) return;
                if (UIGaraManager* s = self.Get()) s->Pay(*bike, UnlockType::Ads, 0);
            });
            continue;
        }
        Pay(*bike, type, price.unlockPrice);
        // Ownership is the sign that Pay succeeded. Without this stop, a second price entry of the
        // same type would be tried for a bike already bought.
        if (data->IsItemUnlocked(ItemType::Car, bike->id)) break;
    }
    unlocking_ = false;
}

// Takes the price, unlocks the bike and then does the follow-up shared by the four types. A
// payment that falls short returns early, so it logs no purchase, announces nothing and counts
// toward no goal.
void UIGaraManager::Pay(const CarItemData& bike, UnlockType type, int price) {
    UserDataManager* data = Data();
    if (!data || data->IsItemUnlocked(ItemType::Car, bike.id)) return;
    const std::string event = "Unlock_" + bike.itemAvatar;
    // The bike and its price are saved together.
    Claim claim;
    switch (type) {
        case UnlockType::Coins:
            // The balance is tested before the log and the unlock, so a refused purchase leaves no
            // trace in either.
            if (!data->IsEnoughCoin(price)) return ShowShortMoney(type);
            Counters::Log(event, EventParameters{{"type", std::string("coin")}});
            FirebaseLog::LogSpendVirtualCurrency(price, "unlock_car_coin");
            data->UnlockItem(ItemType::Car, bike.id);
            data->SetUserCoin(-price);
            break;
        case UnlockType::Ads:
            Counters::Log(event, EventParameters{{"type", std::string("coin")}});
            data->UnlockItem(ItemType::Car, bike.id);
            break;
        // Distance is a condition, not a currency: it is compared with the price, and nothing is
        // taken from it.
        case UnlockType::Km: {
            if (!data->IsEnoughKm(static_cast<float>(price))) return ShowShortMoney(type);
            const float km = data->GetUserKm();
            Counters::Log(event, EventParameters{{"type", std::string("km")}});
            Counters::Log("Unlock_", EventParameters{{"passkm", static_cast<double>(km)}});
            char buf[32];
            // The distance is logged twice, as a number above and as text here; %g drops trailing
            // zeros, so 12.5 is sent as "12.5".
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(km));
            Counters::Log(event, EventParameters{{"passkm", std::string(buf)}});
            data->UnlockItem(ItemType::Car, bike.id);
            break;
        }
        case UnlockType::Gems:
            if (!data->IsEnoughGem(price)) return ShowShortMoney(type);
            Counters::Log(event, EventParameters{{"type", std::string("diamon")}});
            FirebaseLog::LogSpendVirtualCurrency(price, "unlock_car_diamon");
            data->UnlockItem(ItemType::Car, bike.id);
            data->SetUserGem(-price);
            break;
        // An unknown type leaves the method here, before the announcement and the UnlockCar
        // counters.
        default: return;
    }
    UIInstance* ui = UIInstance::Instance();
    // The bike is already unlocked at this point, so OnItemChanged takes its owned branch and
    // replaces the price buttons with Race and Custom.
    if (ui) ui->onItemChanged.Invoke(&bike);
    if (GaraManager* g = GaraManager::Instance()) g->UnlockCarCamera();
    if (type != UnlockType::Ads && ui) ui->HideCursor(1);
    if (type == UnlockType::Ads) {
        Counters::Goal(GoalType::WatchAds);
        Counters::Achievement(AchievementType::WatchAds);
    }
    Counters::Goal(GoalType::UnlockCar);
    Counters::Achievement(AchievementType::UnlockCar);
    bool hasKmPrice = false;
    // Looks for a distance price on the bike whatever was paid with, because the achievement step
    // below also applies when such a bike is bought with coins or gems.
    for (const UnlockPrice& p : bike.unlockPrice) hasKmPrice |= p.unlockType == UnlockType::Km;
    // A bike priced at 100 km or 5000 coins and bought with coins still gets its achievement
    // marked; the same bike unlocked by a video does not. The entry is the first whose value
    // equals the bike's id.
    if (type != UnlockType::Ads && (hasKmPrice || type == UnlockType::Km) && GameDataManager::HasInstance())
        for (const auto& a : GameDataManager::Instance()->achievementDatas.achievementData)
            if (a.value == bike.id) {
                data->SetClaimAchievement(a.id, true);
                break;
            }
}

void UIGaraManager::GetFreeGemsAds() {
    // The callback uses nothing of this screen, so it holds no Ref and pays even if the garage has
    // closed.
    Rewarded::Show("Gem_Ads", [] {
        UserDataManager* data = Data();
        if (!data) return;
        // The argument is a change to the balance, so 30 gems are added.
        data->SetUserGem(30);
        FirebaseLog::LogEarnVirtualCurrency(30, "free_ads_diamond");
        if (UIInstance* ui = UIInstance::Instance()) ui->HideCursor(3);
        Counters::Goal(GoalType::WatchAds);
        Counters::Achievement(AchievementType::WatchAds);
    });
}

void UIGaraManager::ClickRepair() {
    const CarItemData* bike = ShownBike();
    if (!bike) return;
    engine::Ref<UIGaraManager> self(this);
    // The bike is captured at the press, so the saved repair goes to the bike the video was asked
    // for, even if another is shown by the time it ends.
    Rewarded::Show("fix_car", [self, bike] {
        // The stand's model stores its hit points when it goes: it is repaired too. The save is
        // written as well, so a repair holds with no model on the stand.
        if (GaraManager* g = GaraManager::Instance())
            if (GameObject* model = g->car.Get())
                if (auto* hp = model->GetComponent<BikeHP>()) hp->hp = 100;
        if (UserDataManager* d = Data()) d->SetCarHp(bike->id, 100);
        UIGaraManager* s = self.Get();
        if (s) SetActive(s->repairCar, false);
        Counters::Goal(GoalType::WatchAds);
        Counters::Achievement(AchievementType::WatchAds);
        Counters::Achievement(AchievementType::RepairCar);
        if (GaraManager* g = GaraManager::Instance()) {
            // The model is reloaded if the repaired bike is still the shown one; otherwise the
            // reload would put it on the stand in place of the bike now chosen.
            if (s && s->ShownBike() == bike) g->LoadStandModel(bike->id);
            if (engine::ParticleSystem* fx = g->healFx.Get()) fx->Play();
        }
        // OnItemChanged hides customising for a bike at zero hit points, so the repair has to
        // bring it back.
        if (s) SetActive(s->btnCustom, true);
        if (UIInstance* ui = UIInstance::Instance()) ui->HideCursor(4);
    });
}

// Makes the shown bike the current one before the city is loaded. OnItemChanged turns the Race
// button on for owned bikes alone, which is what makes the shown bike fit to equip.
void UIGaraManager::ClickRace() {
    const CarItemData* bike = ShownBike();
    if (!bike) return;
    if (UserDataManager* data = Data()) data->SetCurrentItemUserUse(ItemType::Car, bike->id);
    if (UILoading* loading = UILoading::Current()) loading->LoadScence("BigCity");
}

void UIGaraManager::ClickCustom() {
    UIInstance* ui = UIInstance::Instance();
    if (ui) ui->HideCursor(2);
    if (GaraManager* g = GaraManager::Instance())
        if (GameObject* rider = g->character.Get()) rider->SetActive(false);
    if (GaraManager* g = GaraManager::Instance())
        if (GirlCustom* girl = g->girl.Get()) girl->gameObject()->SetActive(false);
    // The bike is equipped before customising because UIGaraCustom reads the current bike from the
    // user data, for instance to find its default colour.
    if (const CarItemData* bike = ShownBike())
        if (UserDataManager* data = Data()) data->SetCurrentItemUserUse(ItemType::Car, bike->id);
    SwitchCamera(CameraType::Skin);
    // From here the event serves the customisation screen. OnEnable subscribes again at the next
    // opening of the garage.
    if (ui) ui->onItemChanged.Unsubscribe(this, &UIGaraManager::OnItemChanged);
}

void UIGaraManager::Click_Gara() {
    GaraManager* g = GaraManager::Instance();
    GameObject* rider = g ? g->character.Get() : nullptr;
    if (!rider) return;
    rider->SetActive(true);
    // The rotation is set outright, not added to, so repeated calls leave the rider facing the
    // same way.
    rider->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 180.0f, 0.0f));
    GarageLooks::DressRider(rider);
}

// Switches between the garage view and the free camera on a double press. The first press makes
// the count 1; a second within 0.25 seconds makes it 2 and toggles, and a third that is just as
// quick toggles back.
void UIGaraManager::ViewCar() {
    if (++totalPress >= 2) {
        cameraFree = !cameraFree;
        SetActive(main, !cameraFree);
        SwitchCamera(cameraFree ? CameraType::FreeLook : CameraType::Car);
    }
    // Each press restarts the window, so the quarter second runs from the latest press and an
    // older timer cannot clear the count early.
    StopRoutine(checkPressCour);
    checkPressCour = StartRoutine(PressWindow(&totalPress));
}

void UIGaraManager::ShowOtherCar() {
    UIInstance* ui = UIInstance::Instance();
    // The panel is shown before the bike is announced, because OnItemChanged hears the event only
    // while the garage is subscribed.
    if (UIAnim* anim = GetComponent<UIAnim>()) anim->Show();
    if (!ui || !GameDataManager::HasInstance()) return;
    UserDataManager* data = Data();
    // The first locked bike in catalogue order is picked. If the user owns them all, or there is
    // no user data, nothing is announced and the shown bike stays.
    for (const CarItemData& bike : GameDataManager::Instance()->carGameData.playerCar)
        if (data && !data->IsItemUnlocked(ItemType::Car, bike.id)) {
            ui->onItemChanged.Invoke(&bike);
            return;
        }
}

void UIGaraManager::SpawnCar(GaraManager::ModelLoad& load) {
    if (GaraManager* g = GaraManager::Instance()) g->PlaceStandModel(load);
}

// Passes each press on the view area to the garage screen, where ViewCar counts them; without a UI
// root or a garage the press is dropped.
void UIViewCar::OnPointerDown(engine::PointerEventData&) {
    if (UIInstance* ui = UIInstance::Instance())
        if (UIGaraManager* gara = ui->uiGara.Get()) gara->ViewCar();
}
