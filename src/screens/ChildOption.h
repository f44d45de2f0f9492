#pragma once
// One cell of the garage lists: a bike, or a bike part on the customisation screen.
#include <functional>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class ChildOption : public engine::Component {
public:
    // The picture of an item (set by the content; an invalid sprite means it could not be built).
    static inline std::function<engine::Sprite(const BaseItemData&)> avatarOf;

    engine::Ref<engine::Image> car, tire, skin, rim, disbrake, color, smoke;
    engine::Ref<engine::Text> txtTier;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> select;
    engine::Ref<engine::GameObject> outline;
    engine::Ref<engine::GameObject> enoughCondition;
    const BaseItemData* currentItem = nullptr;
    engine::Ref<engine::Button> button;

    void InitCar(const CarItemData* bike);
    void Init(const BaseItemData* item);
    void OnItemChanged(const BaseItemData* item);
    void Click();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Shows the picture of the cell's kind; false (logged, cell disabled) when none can be built.
    bool ShowAvatar(const BaseItemData& item);
    bool IsEquipped() const;
};

// Display references of the garage's stat rows and upgrade price tag; no behaviour.
class ChildDetail : public engine::Component {
public:
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> txtNumber;
};
class UIGaraUpdate : public engine::Component {
public:
    engine::Ref<engine::Text> txtPrice;
};
