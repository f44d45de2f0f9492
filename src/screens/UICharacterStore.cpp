/*
 * Runs the outfit store around one event, onItemChangedCharacter on UIInstance. Choosing a tab,
 * pressing a cell or buying raises it; the store answers by setting the price buttons and dressing
 * the rider, and each cell by updating its outline, lock and tick. Ownership and worn items live
 * in UserDataManager, the lists in GameDataManager. Items travel as raw pointers into those lists
 * and are compared by address, so a list must stay in place while the store or a pending video
 * refers to it.
 */
#include "screens/UICharacterStore.h"

#include "data/Claim.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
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
GameObject* Rider() {
    GaraManager* g = GaraManager::Instance();
    return g ? g->character.Get() : nullptr;
}
void SwitchCamera(CameraType type) {
    if (GaraManager* g = GaraManager::Instance())
        if (GaraCameraSwitcher* s = g->garaCameraSwitcher.Get()) s->SwitchState(type);
}
bool IsFaceKind(ItemType t) {
    return t == ItemType::Glasses || t == ItemType::Hair || t == ItemType::Mask || t == ItemType::HairColor;
}
// Zeroes the counter a quarter of a second after the last start. It writes through a plain
// pointer, so the counter's owner has to outlive the wait.
engine::Routine PressWindow(int* counter) {
    co_await engine::WaitSeconds(0.25f);
    *counter = 0;
}
}  // namespace

void UICharacterStore::OnEnable() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui || !Panels::IsOpening(this)) return;
    opened_ = true;
    // Subscribing comes before ChangeItem, which raises the event for the worn item; in the other
    // order the store would miss it and start with no current item.
    ui->onItemChangedCharacter.Subscribe(this, &UICharacterStore::OnItemChanged);
    ChangeItem(ItemType::Shirt);
    // ChangeItem has just turned all tabs off, so the opening tab can only be lit after it. Index
    // 4 needs at least five tabs, hence the size test.
    if (btnCusCharOptions.size() > 4)
        if (BtnCusCharOption* tab = btnCusCharOptions[4].Get()) tab->On();
    SwitchCamera(CameraType::Character);
    if (GameObject* rider = Rider()) rider->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 218.0f, 0.0f));
}

void UICharacterStore::OnDisable() {
    // Undoes only what a real opening did; an enable that returned early made no subscription and
    // dressed nobody.
    if (!opened_) return;
    opened_ = false;
    if (UIInstance* ui = UIInstance::Instance())
        ui->onItemChangedCharacter.Unsubscribe(this, &UICharacterStore::OnItemChanged);
    // However the store closes, the rider goes back to what is worn: previews come off.
    if (GameObject* rider = Rider()) GarageLooks::DressRider(rider);
}

void UICharacterStore::ChangeItem(ItemType type) {
    for (auto& t : btnCusCharOptions)
        if (BtnCusCharOption* tab = t.Get()) tab->Off();
    // The loop walks a copy of the child list, because destroying a child at once changes the list
    // being read.
    if (GameObject* c = content.Get())
        for (GameObject* child : std::vector<GameObject*>(c->children().begin(), c->children().end()))
            engine::DestroyImmediate(child);
    if (!GameDataManager::HasInstance() || !childCusChar) return;
    const auto* items = GameDataManager::Instance()->GetCharItemArray(type);
    if (!items) return;
    UserDataManager* data = Data();
    // Without user data -1 stands in for the worn id.
    const int worn = data ? data->GetCurrentItemUserUse(type) : -1;
    UIInstance* ui = UIInstance::Instance();
    // Taken by reference so that &item is the address inside the catalogue list. A copy would
    // leave every cell with a pointer to a dead loop variable.
    for (const CharacterItem& item : *items) {
        ChildCusChar* cell = childCusChar(content.Get(), item);
        if (!cell) continue;
        cell->Init(&item);
        // Raised as soon as the worn cell is built, which makes it the current item. Cells built
        // later in the loop miss this event and take their tick from Init.
        if (item.id == worn && ui) ui->onItemChangedCharacter.Invoke(&item);
    }
}

void UICharacterStore::OnItemChanged(const BaseItemData* item) {
    if (!item) return;
    currentItemData = item;
    SetActive(btnAds, false);
    SetActive(btnCoin, false);
    SetActive(btnGems, false);
    UserDataManager* data = Data();
    // An owned item leaves all three buttons hidden.
    if (data && !data->IsItemUnlocked(item->itemType, item->id)) {
        ShowPriceButtons(*item, {btnCoin, btnAds, btnGems, txtPrice, txtGem});
    }
    if (GaraManager* g = GaraManager::Instance()) g->ClearStand();
    // The rider is dressed whether or not the item is owned; that is the preview which OnDisable
    // later takes off.
    if (GameObject* rider = Rider()) GarageLooks::CustomCharacter(rider, item->itemType, item->id);
}

void UICharacterStore::Unlock(UnlockType type) {
    const BaseItemData* item = currentItemData;
    UserDataManager* data = Data();
    UIInstance* ui = UIInstance::Instance();
    if (!item || !data || buying_ || data->IsItemUnlocked(item->itemType, item->id)) return;
    // Closes the door to a second purchase started from within the loop, for example by a listener
    // of the event raised below. It is not held for the length of a video, so the reward callback
    // tests ownership for itself.
    buying_ = true;
    // Prices of the pressed kind are tried in list order until the item is owned. With gem prices
    // 50 and 20 and 30 gems in hand, the first gives the toast and moves on, and the second
    // unlocks the item and passes -20 to SetUserGem.
    for (const UnlockPrice& p : item->unlockPrice) {
        if (p.unlockType != type) continue;
        if (type == UnlockType::Ads) {
            // The callback captures the item and not the store, so a reward that arrives after the
            // store has closed still counts. The event then refreshes whatever is listening.
            Rewarded::Show("GARA_CUSTOM_ITEM_" + game_types::Name(item->itemType), [item] {
                UserDataManager* d = Data();
                if (!d || d->IsItemUnlocked(item->itemType, item->id)) return;
                d->UnlockItem(item->itemType, item->id);
                if (UIInstance* u = UIInstance::Instance()) u->onItemChangedCharacter.Invoke(item);
            });
        } else if (type == UnlockType::Coins) {
            if (data->IsEnoughCoin(p.unlockPrice)) {
                // The claim lives to the end of this block, so the unlock and the payment both
                // fall within its lifetime.
                Claim claim;
                data->UnlockItem(item->itemType, item->id);
                data->SetUserCoin(-p.unlockPrice);
            } else {
                ShowShortMoney(type);
            }
            // Reached after a toast as well as after a purchase. Following a purchase, the
            // matching cell finds the item owned and puts it on, so buying also means wearing.
            if (ui) ui->onItemChangedCharacter.Invoke(item);
        } else if (type == UnlockType::Gems) {
            if (!data->IsEnoughGem(p.unlockPrice)) {
                ShowShortMoney(type);
                continue;
            }
            Claim::Commit([&] {
                data->UnlockItem(item->itemType, item->id);
                data->SetUserGem(-p.unlockPrice);
            });
            if (ui) ui->onItemChangedCharacter.Invoke(item);
        }
        // Stops before a second price of the same kind could be charged for an item already owned.
        if (data->IsItemUnlocked(item->itemType, item->id)) break;
    }
    buying_ = false;
}

void UICharacterStore::ClickDone() {
    const BaseItemData* item = currentItemData;
    UserDataManager* data = Data();
    if (!item || !data || !data->IsItemUnlocked(item->itemType, item->id)) return;
    data->SetCurrentItemUserUse(item->itemType, item->id);
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChangedCharacter.Invoke(item);
}

void UICharacterStore::ViewCharacter() {
    // Each press restarts the 0.25 s window, so totalPress counts presses that follow one another
    // closely and falls to 0 after a pause.
    ++totalPress;
    StopRoutine(checkPressCour);
    checkPressCour = StartRoutine(PressWindow(&totalPress));
}

void ChildCusChar::OnEnable() {
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChangedCharacter.Subscribe(this, &ChildCusChar::OnItemChanged);
}

void ChildCusChar::OnDisable() {
    if (UIInstance* ui = UIInstance::Instance())
        ui->onItemChangedCharacter.Unsubscribe(this, &ChildCusChar::OnItemChanged);
}

// Fills the cell from the saved state at this moment; later changes come through OnItemChanged. A
// null item leaves the cell blank, and its handlers then do nothing.
void ChildCusChar::Init(const CharacterItem* item) {
    currentItem = item;
    if (!item) return;
    if (engine::Image* img = main.Get(); img && ChildOption::avatarOf) {
        engine::Sprite sprite = ChildOption::avatarOf(*item);
        // A missing picture is logged and the cell's button disabled, so an item that cannot be
        // shown cannot be picked from its cell.
        if (!sprite.valid()) {
            engine::Debug::LogWarning("Outfit cell " + game_types::Name(item->itemType) + " " + std::to_string(item->id) +
                                      ": no picture; the cell is disabled");
            if (auto* b = GetComponent<engine::Button>()) b->interactable = false;
        }
        img->SetSprite(sprite);
    }
    UserDataManager* data = Data();
    // With no user data the cell shows as locked and without a tick.
    SetActive(locked, !(data && data->IsItemUnlocked(item->itemType, item->id)));
    SetActive(check, data && data->GetCurrentItemUserUse(item->itemType) == item->id);
    SetActive(outline, false);
}

void ChildCusChar::OnItemChanged(const BaseItemData* item) {
    if (!item || !currentItem) return;
    SetActive(outline, item->id == currentItem->id && item->itemType == currentItem->itemType);
    // The tick goes off first and returns in two cases: this very item was picked and is owned, or
    // the pick is of another kind and this cell is still the worn one of its own. Picking owned
    // shirt 3 thus clears shirt 1, while picking a mask leaves the shirt's tick alone.
    SetActive(check, false);
    UserDataManager* data = Data();
    if (item == currentItem && data && data->IsItemUnlocked(item->itemType, item->id)) {
        // Picking an owned item saves it as worn straight away, without waiting for ClickDone.
        data->SetCurrentItemUserUse(item->itemType, item->id);
        SetActive(locked, false);
        SetActive(check, true);
    } else if (data && data->GetCurrentItemUserUse(currentItem->itemType) == currentItem->id && item->itemType != currentItem->itemType) {
        SetActive(check, true);
    }
}

void ChildCusChar::Click() {
    if (UIInstance* ui = UIInstance::Instance(); ui && currentItem) ui->onItemChangedCharacter.Invoke(currentItem);
}

void BtnCusCharOption::Click() {
    if (UICharacterStore* s = store.Get()) s->ChangeItem(charItemType);
    SwitchCamera(IsFaceKind(charItemType) ? CameraType::Face : CameraType::Character);
    // Comes last because ChangeItem turns off every tab, this one included.
    On();
}

void BtnCusCharOption::On() {
    if (engine::Image* img = bg.Get()) {
        // A tab without a valid sprite keeps its picture and shows its state by colour alone.
        if (bgOn.valid()) img->SetSprite(bgOn);
        img->color = colourOn;
    }
}

void BtnCusCharOption::Off() {
    if (engine::Image* img = bg.Get()) {
        if (bgOff.valid()) img->SetSprite(bgOff);
        img->color = colourOff;
    }
}
