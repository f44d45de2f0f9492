#pragma once
// The HUD's corner gifts: a gift box that slides in for a while after every stretch of free
// ride, and after each money pickup a bonus-coin offer paid for a video.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class UIGameOtherGift : public engine::Component {
public:
    static constexpr int kBonusCoins = 2500;
    // Anchored x of the two holders: shown, hidden (both anchored at the right edge, pivot left).
    static constexpr float kOfferIn = -267.0f, kOfferOut = 14.0f;
    static constexpr float kGiftIn = -134.0f, kGiftOut = -147.0f, kGiftAway = 147.0f;

    engine::Ref<engine::RectTransform> bonusCoin;
    engine::Ref<engine::RectTransform> gift;
    engine::Ref<engine::GameObject> giftBox;
    float oneSecondtime = 1.0f;
    float secondtime = 10.0f;
    engine::RoutineHandle showOn;
    engine::RoutineHandle showGift;

    void CheckToShowGift();
    void ShowBonusCoin();
    void ClickCoin();
    engine::Routine ShowGift();
    engine::Routine CountTimeOn();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();
    void StartCountdown();
    // One payout per offer, however many videos were asked for or answered late.
    std::shared_ptr<bool> offerPaid_ = std::make_shared<bool>(false);
};
