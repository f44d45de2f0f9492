#pragma once
// The daily reward popup: a row of day cells, of which the day to be paid next pays once per
// calendar day, plainly or doubled for a rewarded video. The UI root holds two: seven cells for
// the first week, then five for the cycle that follows.
#include <cstdint>
#include <vector>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

class DailyRewardChild : public engine::Component {
public:
    int day = 0;  // 0-based, its place in the popup
    RewardType rewardType = RewardType::Coin;
    int value = 0;  // coins or gems, or the id of the bike or skin
    engine::Ref<engine::GameObject> cover;    // a claimed day
    engine::Ref<engine::GameObject> outline;  // the day to be claimed

    void Reward();
    // Coins and gems doubled; an item is given once, as Reward gives it.
    void RewardX2();
    // Marks the day claimed and moves the counter to the next day.
    void ChangeState();
    // The look for `next`, the day to be paid next: covered before it, outlined on it.
    void Refresh(int next);
};

class UIDailyReward : public engine::Component {
public:
    static constexpr const char* kVideoPosition = "DAILY_REWARD_X2";
    std::vector<engine::Ref<DailyRewardChild>> rewardChildrens;

    void ClickClaim();
    void ClickAds();
    // Closes the popup and opens the next garage screen.
    void NextMove();

    // Ends a finished week or cycle ("DailyReward" back to 0, the first week marked over), as a
    // pause does: a run that ended without one must not leave the counter past the cells.
    static void RollOver();
    // Rolls over, then shows the popup of the first week or of the cycle; false when there is
    // none to show.
    static bool ShowDue();

    // The cell to be paid at this showing, or null.
    DailyRewardChild* Current() const;
    bool claimed() const { return claimed_; }

    void OnEnable() override;

private:
    void Pay(bool doubled);

    bool claimed_ = false;     // this showing has paid
    uint64_t showing_ = 0;     // bumped at every showing: a video's answer pays only the showing that asked
};
