#pragma once
// The pick-your-part gift for the garage's car: one free part of each kind in turn (tyre, brake
// disc, rim, paint, skin, smoke), previewed on the car and kept, then off to the city.
#include <functional>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ChildOption;

class UICustomCarGift : public engine::Component {
public:
    static constexpr int kOptions = 3;
    // The car twin of a bike, standing at the garage's spot; set by the content. Without it
    // (or for a bike with no car) the gift dresses the bike on the stand.
    static inline std::function<engine::GameObject*(int bikeId, engine::GameObject* spot)> spawnCar;

    std::function<ChildOption*(engine::GameObject* parent, const BaseItemData& item)> childOption;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> btnApply, btnPlay, mess;
    engine::Ref<engine::Text> txtMess;
    const BaseItemData* currentItemData = nullptr;
    int number = 0;

    void Init(ItemType type);
    void OnItemChanged(const BaseItemData* item);
    void Click_Apply();
    void Click_Play();

    ItemType currentType() const { return type_; }
    // What the picks are shown on: the car when one stands in the garage, else the stand bike.
    engine::GameObject* Car() const;
    static const char* Heading(ItemType type);

    void OnEnable() override;
    void OnDisable() override;

private:
    ItemType type_ = ItemType::None;
    engine::Ref<engine::GameObject> car_;
    bool subscribed_ = false;
};
