#pragma once
// What the garage asks of the bike and rider models: dress the rider from the save or with one
// item, apply one bike part, start and stop the smoke preview, through the models' appearance
// components when they carry them. Each model also keeps a record of what was applied to it
// last, which the screens' tests read.
#include <map>

#include "data/GameTypes.h"
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class AppliedLooks : public engine::Component {
public:
    std::map<ItemType, int> items;
    bool smoke = false;
    MotorType motorType = MotorType::Sport;
    int Get(ItemType type) const {
        auto it = items.find(type);
        return it == items.end() ? -1 : it->second;
    }
};

namespace GarageLooks {
// The rider wears what the save says it wears.
void DressRider(engine::GameObject* rider);
void CustomCharacter(engine::GameObject* rider, ItemType type, int id);
// Bike parts and paint (Skin, Color, Tire, Rim, DishBrake, Smoke) on a stand model.
void CustomCar(engine::GameObject* bike, ItemType type, int id);
void Smoke(engine::GameObject* bike, bool on);
// The family of a stand model (rims and brake discs depend on it); Sport when unknown.
MotorType MotorTypeOf(engine::GameObject* bike);
}  // namespace GarageLooks
