#pragma once
// The gift ladder opened from the HUD's shop button: one step after another is claimed by
// watching a video, and the ladder starts again one day after its first claim. It opens with
// the game frozen (time scale 0), so everything it runs counts unscaled time.
#include <chrono>
#include <string>
#include <vector>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UIParticleImage;
}  // namespace engine
class ChildShop;

class UIShop : public engine::Component {
public:
    static constexpr std::chrono::hours kWindow{24};

    std::vector<engine::Ref<ChildShop>> childShops;
    engine::Ref<engine::Text> txtTime;

    void Process();
    void CheckTime();
    void ClickBack();

    // "ShopReward" read against the ladder: below 0 is the default 0 and beyond the last step
    // is the whole ladder claimed; a bad value is logged and stored back corrected.
    int Claimed();
    // "RESET IN <h>H <m>M" for a span of at most a day.
    static std::string ResetText(std::chrono::seconds span);

    void OnEnable() override;

private:
    // Every step's look from the claims alone: claimed, ready or locked.
    void Layout();
};

class ChildShop : public engine::Component {
public:
    engine::Ref<engine::GameObject> cover;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> ads;
    int id = 0;
    RewardType rewardType = RewardType::Coin;
    int value = 0;
    engine::Ref<engine::UIParticleImage> partical;
    engine::Ref<engine::Button> btn;
    engine::Ref<UIShop> shop;

    void RewardLock();
    void RewardDone();
    void RewardReady();
    void Click();
    // The look a step takes from the claims when it is shown; the next step's is Process's.
    void TakeState(int claimed);

    void OnEnable() override;

private:
    // Pays this step if it is still the next one to claim (a late or repeated answer is not).
    void Claim();
};
