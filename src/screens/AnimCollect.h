#pragma once
// The reward card popup: the card flips in over a dimmed background and shows the amount. It
// pays nothing; the caller pays.
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class AnimCollect : public engine::Component {
public:
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Image> imgCard;
    engine::Ref<engine::Image> iconSmall;
    engine::Ref<engine::Text> txtPrice;
    engine::Sprite coin, gem, smallCoin, smallGem;
    engine::Ref<engine::GameObject> backCard;
    // The burst behind the card: shown while it plays.
    engine::Ref<engine::GameObject> spawPar;

    void Init(RewardType type, int amount);
    void Click();
    void OnDisable() override;
};
