/*
 * Puts each look change in two places: the AppliedLooks record on the model, and the model's own
 * appearance component when it carries one. Looks creates the record on first use, so the setters
 * need no set-up call, and with a null model they do nothing. MotorTypeOf just reads and adds no
 * record.
 */
#include "screens/GarageLooks.h"

#include "bike/BikeCustom.h"
#include "bike/Character.h"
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
    if (auto* c = rider->GetComponentInChildren<Character>(true)) c->Init();
    // Cleared so that items tried on through CustomCharacter do not linger; afterwards the record
    // holds the eight saved types alone.
    l->items.clear();
    for (ItemType t : {ItemType::Glasses, ItemType::Hair, ItemType::Set, ItemType::Shirt, ItemType::Mask,
                       ItemType::Pants, ItemType::Shoes, ItemType::HairColor})
        l->items[t] = UserDataManager::Instance()->GetCurrentItemUserUse(t);
}

void CustomCharacter(engine::GameObject* rider, ItemType type, int id) {
    if (AppliedLooks* l = Looks(rider)) l->items[type] = id;
    if (auto* c = rider ? rider->GetComponentInChildren<Character>(true) : nullptr) c->CustomCharacter(type, id);
}

void CustomCar(engine::GameObject* bike, ItemType type, int id) {
    if (AppliedLooks* l = Looks(bike)) l->items[type] = id;
    if (auto* b = bike ? bike->GetComponent<BikeCustom>() : nullptr) b->CustomCar(type, id);
}

void Smoke(engine::GameObject* bike, bool on) {
    if (AppliedLooks* l = Looks(bike)) l->smoke = on;
    if (auto* b = bike ? bike->GetComponent<BikeCustom>() : nullptr) on ? b->OnSmoke() : b->OffSmoke();
}
MotorType MotorTypeOf(engine::GameObject* bike) {
    // The bike's own component wins; the record is a fallback for models without one.
    if (auto* b = bike ? bike->GetComponent<BikeCustom>() : nullptr) return b->motorType;
    auto* l = bike ? bike->GetComponent<AppliedLooks>() : nullptr;
    return l ? l->motorType : MotorType::Sport;
}
}  // namespace GarageLooks
