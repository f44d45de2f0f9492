/*
 * Walks the player through six picks of vehicle parts, in the order tires, brakes, rims, colour,
 * skin and smoke, and then offers the way into the city. Init fills the list for one step, a
 * tapped cell comes back through UIInstance's onItemChanged event as a preview on the stand, and
 * Click_Apply records the pick and calls Init for the next step. When a car can be spawned it
 * replaces the bike on the stand and receives the previews, and OnDisable swaps them back.
 */
#include "screens/UICustomCarGift.h"

#include <algorithm>
#include <vector>

#include "bike/CarCustomManager.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/city/CarController.h"
#include "platform/city/VehicleSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "screens/ChildOption.h"
#include "screens/GaraCameraSwitcher.h"
#include "screens/GaraManager.h"
#include "screens/GarageLooks.h"
#include "screens/Panels.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

using engine::GameObject;

namespace {
void SetActive(const engine::Ref<GameObject>& g, bool on) {
    if (GameObject* go = g.Get()) go->SetActive(on);
}
void SwitchCamera(CameraType type) {
    if (GaraManager* g = GaraManager::Instance())
        if (GaraCameraSwitcher* s = g->garaCameraSwitcher.Get()) s->SwitchState(type);
}
GameObject* StandBike() {
    GaraManager* g = GaraManager::Instance();
    return g ? g->car.Get() : nullptr;
}
// The first few entries of a catalogue list, as the items the option cells point at.
template <class T>
std::vector<const BaseItemData*> FirstOf(const std::vector<T>& list) {
    // Holds pointers into the given list, so that list must outlive the cells and not be resized
    // meanwhile; at most kOptions entries are taken.
    std::vector<const BaseItemData*> out;
    for (size_t i = 0; i < list.size() && out.size() < UICustomCarGift::kOptions; ++i) out.push_back(&list[i]);
    return out;
}
}  // namespace

const char* UICustomCarGift::Heading(ItemType type) {
    switch (type) {
        case ItemType::DishBrake: return "PICK YOUR DISH BRAKE";
        case ItemType::Tire: return "PICK YOUR TIRE";
        case ItemType::Rim: return "PICK YOUR RIM";
        case ItemType::Smoke: return "PICK YOUR SMOKE";
        case ItemType::Color: return "PICK YOUR COLOR";
        case ItemType::Skin: return "PICK YOUR SKIN";
        // Kinds without a step give null, and Init then leaves the previous heading in place.
        default: return nullptr;
    }
}

GameObject* UICustomCarGift::Car() const {
    if (GameObject* car = car_.Get()) return car;
    return StandBike();
}

void UICustomCarGift::OnEnable() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui || !Panels::IsOpening(this)) return;
    ui->onItemChanged.Subscribe(this, &UICustomCarGift::OnItemChanged);
    // Remembers that the subscription was made, since an enable turned away above can still be
    // followed by OnDisable.
    subscribed_ = true;
    number = 0;
    currentItemData = nullptr;
    SetActive(btnApply, false);
    SetActive(btnPlay, false);
    SetActive(mess, true);
    // The equipped bike's car takes the stand while the gift is open.
    if (UserDataManager::HasInstance() && GameDataManager::HasInstance()) {
        const int bikeId = UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::Car);
        const GaraManager* gara = GaraManager::Instance();
        // If the catalogue entry, the spawner or the garage is missing, the bike stays on the
        // stand and takes the previews itself.
        if (GameDataManager::Instance()->GetItemCarData(bikeId) && gara && spawnCar && !car_) {
            if (GameObject* car = spawnCar(bikeId, gara->carSpot.Get())) {
                car_ = car;
                if (GameObject* bike = StandBike()) bike->SetActive(false);
                if (engine::VehicleSceneManager* v = engine::VehicleSceneManager::Instance())
                    v->activePlayerVehicle = car->GetComponent<engine::CarController>();
                // A car is longer than a bike: the garage's wide view frames it whole.
                SwitchCamera(CameraType::FreeLook);
            }
        }
    }
    Init(ItemType::Tire);
}

void UICustomCarGift::OnDisable() {
    if (subscribed_)
        if (UIInstance* ui = UIInstance::Instance()) ui->onItemChanged.Unsubscribe(this, &UICustomCarGift::OnItemChanged);
    subscribed_ = false;
    // Bike and camera were changed only together with a spawned car, so they are put back only
    // then.
    if (GameObject* car = car_.Get()) {
        engine::Destroy(car);
        if (GameObject* bike = StandBike()) bike->SetActive(true);
        SwitchCamera(CameraType::Car);
    }
    car_.Reset();
}

void UICustomCarGift::Init(ItemType type) {
    type_ = type;
    // Cleared so that Click_Apply does nothing until a cell of the new step is tapped.
    currentItemData = nullptr;
    // Walks a copy, since DestroyImmediate changes the child list at once.
    if (GameObject* parent = content.Get())
        for (GameObject* child : std::vector<GameObject*>(parent->children().begin(), parent->children().end()))
            engine::DestroyImmediate(child);
    if (const char* heading = Heading(type))
        if (engine::Text* t = txtMess.Get()) t->SetText(heading);
    if (!GameDataManager::HasInstance() || !childOption || !content) return;
    const GaraCustomData& parts = GameDataManager::Instance()->garaCustomData;
    std::vector<const BaseItemData*> options;
    switch (type) {
        case ItemType::DishBrake: options = FirstOf(parts.dishBrake.list); break;
        case ItemType::Tire: options = FirstOf(parts.tire); break;
        case ItemType::Smoke: options = FirstOf(parts.smoke); break;
        case ItemType::Color: options = FirstOf(parts.color); break;
        case ItemType::Skin: options = FirstOf(parts.skin); break;
        case ItemType::Rim:
            // Rims are kept per family: those of the bike the gift is for.
            if (const auto* rims = GameDataManager::Instance()->GetRimItemArray(GarageLooks::MotorTypeOf(StandBike())))
                options = FirstOf(*rims);
            break;
        default: break;
    }
    for (const BaseItemData* item : options)
        if (ChildOption* cell = childOption(content.Get(), *item)) cell->Init(item);
}

void UICustomCarGift::OnItemChanged(const BaseItemData* item) {
    // Only a pick from this step's list.
    if (!item || item->itemType != type_) return;
    // A pick changes only the look on the stand here; user data is written in Click_Apply.
    currentItemData = item;
    if (GameObject* car = car_.Get()) {
        if (auto* looks = car->GetComponent<CarCustomManager>()) looks->CustomCar(item->itemType, item->id);
    } else if (GameObject* bike = StandBike()) {
        GarageLooks::CustomCar(bike, item->itemType, item->id);
    }
    SetActive(btnApply, true);
}

void UICustomCarGift::Click_Apply() {
    // Kept in a local, as the member is cleared below and again by Init.
    const BaseItemData* item = currentItemData;
    if (!item || !UserDataManager::HasInstance()) return;
    // One apply per pick: the button goes and the pick is used up.
    currentItemData = nullptr;
    SetActive(btnApply, false);
    number += 1;
    UserDataManager* data = UserDataManager::Instance();
    // An item already owned is made the current one and saved; UnlockItem is called only for one
    // not yet owned.
    if (data->IsItemUnlocked(item->itemType, item->id)) {
        data->SetCurrentItemUserUse(item->itemType, item->id);
        data->SaveData();
    } else {
        data->UnlockItem(item->itemType, item->id);
    }
    static constexpr ItemType kNext[] = {ItemType::DishBrake, ItemType::Rim, ItemType::Color, ItemType::Skin,
                                         ItemType::Smoke};
    // number counts the applied picks. The first apply, for tires, makes it 1 and opens kNext[0],
    // the brakes; the fifth opens kNext[4], smoke; the sixth makes it 6, past the table, and falls
    // through to the play button.
    if (number >= 1 && number <= 5) {
        Init(kNext[number - 1]);
        return;
    }
    SetActive(btnApply, false);
    SetActive(mess, false);
    SetActive(btnPlay, true);
}

void UICustomCarGift::Click_Play() {
    // Hidden first, so a second tap cannot ask for the load again.
    SetActive(btnPlay, false);
    if (UILoading* loading = UILoading::Current()) loading->LoadScence("BigCity");
}
