#include "screens/GarageLooks.h"

#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"

namespace GarageLooks {
namespace {
AppliedLooks* Looks(engine::GameObject* go) {
    if (!go) return nullptr;
    auto* l = go->GetComponent<AppliedLooks>();
    return l ? l : go->AddComponent<AppliedLooks>();
}
}  // namespace

void DressRider(engine::GameObject* rider) {
    AppliedLooks* l = Looks(rider);
    if (!l || !UserDataManager::HasInstance()) return;
    l->items.clear();
    for (ItemType t : {ItemType::Glasses, ItemType::Hair, ItemType::Set, ItemType::Shirt, ItemType::Mask,
                       ItemType::Pants, ItemType::Shoes, ItemType::HairColor})
        l->items[t] = UserDataManager::Instance()->GetCurrentItemUserUse(t);
}

void CustomCharacter(engine::GameObject* rider, ItemType type, int id) {
    if (AppliedLooks* l = Looks(rider)) l->items[type] = id;
}

void CustomCar(engine::GameObject* bike, ItemType type, int id) {
    if (AppliedLooks* l = Looks(bike)) l->items[type] = id;
}

void Smoke(engine::GameObject* bike, bool on) {
    if (AppliedLooks* l = Looks(bike)) l->smoke = on;
}
MotorType MotorTypeOf(engine::GameObject* bike) {
    auto* l = bike ? bike->GetComponent<AppliedLooks>() : nullptr;
    return l ? l->motorType : MotorType::Sport;
}
}  // namespace GarageLooks
