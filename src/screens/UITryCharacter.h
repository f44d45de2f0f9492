#pragma once
// The first-run outfit trial: one hair, shirt and trousers picked, worn and kept for the ride.
#include <vector>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
class TryChild;

class UITryCharacter : public engine::Component {
public:
    std::vector<engine::Ref<TryChild>> hair, shirt, pant;
    engine::Ref<engine::CanvasGroup> mess;

    void ClickRace();
    void OnEnable() override;
    void OnDisable() override;
    const std::vector<engine::Ref<TryChild>>* RowOf(ItemType type) const;
};

class TryChild : public engine::Component {
public:
    ItemType itemType = ItemType::None;
    int id = 0;
    engine::Ref<engine::GameObject> outline;
    engine::Ref<UITryCharacter> screen;

    void Click();
    void On();
    void Off();
    void UnlockThisItem();
    bool isPicked() const;
};
