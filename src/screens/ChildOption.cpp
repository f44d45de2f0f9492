/*
 * Fills one garage cell from a catalogue item and keeps its marks in step with the player's
 * selection. InitCar or Init stores the item, draws its picture and sets the lock, distance and
 * equipped marks from the saved data. While enabled, the cell listens to UIInstance's item-changed
 * event, and Click raises that same event with its own item, so the pressed cell and its
 * neighbours update through OnItemChanged. The item is held as a raw pointer, so it must outlive
 * its use by the cell.
 */
#include "screens/ChildOption.h"

#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UIInstance.h"

using engine::GameObject;

namespace {
void SetActive(const engine::Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}
UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }
}  // namespace

void ChildOption::OnEnable() {
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChanged.Subscribe(this, &ChildOption::OnItemChanged);
}

void ChildOption::OnDisable() {
    if (UIInstance* ui = UIInstance::Instance()) ui->onItemChanged.Unsubscribe(this, &ChildOption::OnItemChanged);
}

bool ChildOption::ShowAvatar(const BaseItemData& item) {
    engine::Ref<engine::Image> slot;
    switch (item.itemType) {
        case ItemType::Car: slot = car; break;
        case ItemType::DishBrake: slot = disbrake; break;
        case ItemType::Tire: slot = tire; break;
        case ItemType::Rim: slot = rim; break;
        case ItemType::Smoke: slot = smoke; break;
        case ItemType::Color: slot = color; break;
        case ItemType::Skin: slot = skin; break;
        default: break;
    }
    // All seven pictures go off first, so a cell refilled with another kind does not keep the old
    // one.
    for (auto* img : {&car, &tire, &skin, &rim, &disbrake, &color, &smoke})
        if (engine::Image* i = img->Get()) i->gameObject()->SetActive(false);
    engine::Image* img = slot.Get();
    // A kind without a picture slot, or an unset reference, returns true with the pictures hidden
    // and the button left as it was.
    if (!img) return true;
    engine::Sprite sprite = avatarOf ? avatarOf(item) : engine::Sprite{};
    img->gameObject()->SetActive(true);
    if (!sprite.valid()) {
        engine::Debug::LogWarning("Garage cell " + game_types::Name(item.itemType) + " " + std::to_string(item.id) +
                                  ": no picture for '" + item.itemAvatar + "'; the cell is disabled");
        if (engine::Button* b = button.Get()) b->interactable = false;
        return false;
    }
    img->SetSprite(sprite);
    return true;
}

bool ChildOption::IsEquipped() const {
    UserDataManager* data = Data();
    return currentItem && data && data->GetCurrentItemUserUse(currentItem->itemType) == currentItem->id;
}

void ChildOption::InitCar(const CarItemData* bike) {
    currentItem = bike;
    if (!bike) return;
    ShowAvatar(*bike);
    if (engine::Text* t = txtTier.Get()) t->SetText(bike->tier);
    UserDataManager* data = Data();
    const bool owned = data && data->IsItemUnlocked(ItemType::Car, bike->id);
    SetActive(locked, !owned);
    SetActive(enoughCondition, false);
    if (!owned && data)
        for (const auto& price : bike->unlockPrice)
            if (price.unlockType == UnlockType::Km) {
                const bool reached = data->IsEnoughKm(static_cast<float>(price.unlockPrice));
                SetActive(enoughCondition, reached);
                // Reaching the distance lifts the lock from a bike that is not owned yet; a part
                // filled by Init keeps its lock and only gains the mark.
                if (reached) SetActive(locked, false);
            }
    SetActive(select, IsEquipped());
    SetActive(outline, false);
}

void ChildOption::Init(const BaseItemData* item) {
    currentItem = item;
    if (!item) return;
    ShowAvatar(*item);
    UserDataManager* data = Data();
    const bool owned = data && data->IsItemUnlocked(item->itemType, item->id);
    SetActive(locked, !owned);
    SetActive(enoughCondition, false);
    if (!owned && data)
        for (const auto& price : item->unlockPrice)
            if (price.unlockType == UnlockType::Km) SetActive(enoughCondition, data->IsEnoughKm(static_cast<float>(price.unlockPrice)));
    SetActive(select, IsEquipped());
    SetActive(outline, false);
}

void ChildOption::OnItemChanged(const BaseItemData* item) {
    if (!item || !currentItem) return;
    // The kind is compared along with the id, so tire 3 is not outlined when rim 3 is pressed.
    SetActive(outline, item->id == currentItem->id && item->itemType == currentItem->itemType);
    UserDataManager* data = Data();
    // Only the cell holding the very item that was raised reads its ownership again, which clears
    // the lock once the item has been unlocked.
    if (item == currentItem && data && data->IsItemUnlocked(item->itemType, item->id)) {
        SetActive(locked, false);
        SetActive(enoughCondition, false);
    }
    // Read again on each event, because equipping one item takes the mark away from another cell.
    SetActive(select, IsEquipped());
}

void ChildOption::Click() {
    UIInstance* ui = UIInstance::Instance();
    if (ui && currentItem) ui->onItemChanged.Invoke(currentItem);
}
