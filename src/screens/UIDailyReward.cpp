/*
 * Pays out the day the stored counter points at, then closes the popup and opens a garage screen.
 * ShowDue first rolls a finished run back to day 0, then uses the first-week mark to pick which of
 * the two popups to show. OnEnable arms the popup for one payment and paints its cells from the
 * counter. Both buttons end in UIDailyReward::Pay, the ad button only once its video has been
 * answered, and the cell pays and steps the counter. That counter and the week mark live in
 * PlayerPreb, so both popups share them.
 */
#include "screens/UIDailyReward.h"

#include <string>

#include "analytics/FirebaseEvent.h"
#include "data/Claim.h"
#include "data/DateText.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "screens/Counters.h"
#include "screens/Panels.h"
#include "screens/UIChooseCar.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"

namespace {

// Lengths, not last indexes: days 0..6 and 0..4 are payable, and a counter equal to the length
// means the run is finished.
constexpr int kFirstWeekDays = 7;
constexpr int kCycleDays = 5;

UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }

void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// Money kinds read only `amount` and items read only `itemId`, so a cell can pass its one `value`
// for both.
void Pay(RewardType type, int amount, int itemId, const char* coinSource, const char* gemSource) {
    UserDataManager* data = Data();
    if (!data) {
        engine::Debug::LogError("Daily reward: no save to pay into");
        return;
    }
    switch (type) {
        case RewardType::Coin:
            data->SetUserCoin(amount);
            FirebaseLog::LogEarnVirtualCurrency(amount, coinSource);
            break;
        case RewardType::Gem:
            data->SetUserGem(amount);
            FirebaseLog::LogEarnVirtualCurrency(amount, gemSource);
            break;
        case RewardType::Car: data->UnlockItem(ItemType::Car, itemId); break;
        case RewardType::Skin: data->UnlockItem(ItemType::Skin, itemId); break;
        default: engine::Debug::LogWarning("Daily reward: a day with no reward kind pays nothing"); break;
    }
}

}  // namespace

// Day cells ----------------------------------------------------------------------------------

void DailyRewardChild::Reward() {
    Pay(rewardType, value, value, FirebaseEvent::VALUE_COIN_DAILYREWARD, FirebaseEvent::VALUE_DIAMON_DAILYREWARD);
    ChangeState();
}

void DailyRewardChild::RewardX2() {
    const bool money = rewardType == RewardType::Coin || rewardType == RewardType::Gem;
    // A coin day of 500 pays 1000, but a skin day with id 7 still passes 7, since doubling an id
    // would name another item.
    Pay(rewardType, money ? 2 * value : value, value, FirebaseEvent::VALUE_X2_DAILY_COIN, FirebaseEvent::VALUE_X2_DAILY_GEM);
    ChangeState();
}

void DailyRewardChild::ChangeState() {
    SetOn(cover, true);
    SetOn(outline, false);
    // Steps the stored counter rather than deriving it from `day`, so this must run once per
    // payment. After day 6 it holds 7, past the cells, until RollOver resets it.
    PlayerPreb::SetDailyReward(PlayerPreb::DailyReward() + 1);
}

void DailyRewardChild::Refresh(int next) {
    SetOn(cover, day < next);
    SetOn(outline, day == next);
}

// The popup ----------------------------------------------------------------------------------

void UIDailyReward::RollOver() {
    int day = PlayerPreb::DailyReward();
    if (day < 0) {
        engine::Debug::LogWarning("Daily reward: the stored day " + std::to_string(day) + " is negative; day 0 is next");
        PlayerPreb::SetDailyReward(day = 0);
    }
    const bool weekOver = PlayerPreb::EndFirstWeek() != 0;
    // The limit depends on the week mark: a counter of 5 is an ordinary day in the first week, but
    // restarts the later cycle at 0.
    if (!weekOver && day >= kFirstWeekDays) {
        PlayerPreb::SetEndFirstWeek(1);
        PlayerPreb::SetDailyReward(0);
    } else if (weekOver && day >= kCycleDays) {
        PlayerPreb::SetDailyReward(0);
    }
}

bool UIDailyReward::ShowDue() {
    // Must come before the popup is chosen, because it can set the very mark that decides between
    // the two.
    RollOver();
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return false;
    UIDailyReward* popup = PlayerPreb::EndFirstWeek() != 0 ? ui->uIDailyReward.Get() : ui->uIDailyRewardFirstWeek.Get();
    if (!popup) return false;
    Panels::Show(popup);
    return Panels::IsShown(popup);
}

DailyRewardChild* UIDailyReward::Current() const {
    const int day = PlayerPreb::DailyReward();
    if (day < 0 || static_cast<size_t>(day) >= rewardChildrens.size()) return nullptr;
    return rewardChildrens[static_cast<size_t>(day)].Get();
}

void UIDailyReward::OnEnable() {
    // An enable that Panels does not count as an opening must not clear claimed_, or a showing
    // that has paid could pay again.
    if (!Panels::IsOpening(this)) return;
    // A new showing: it may pay once, and the cells show the counter as it is now.
    ++showing_;
    claimed_ = false;
    const int day = PlayerPreb::DailyReward();
    if (day < 0 || static_cast<size_t>(day) >= rewardChildrens.size()) {
        engine::Debug::LogWarning("Daily reward: the stored day " + std::to_string(day) + " is outside the " +
                                  std::to_string(rewardChildrens.size()) + " days of " + gameObject()->name() +
                                  "; day 0 is next");
        PlayerPreb::SetDailyReward(0);
    }
    // Read again, since the fallback above may just have replaced the stored day with 0.
    const int next = PlayerPreb::DailyReward();
    for (const auto& ref : rewardChildrens)
        if (DailyRewardChild* cell = ref.Get()) cell->Refresh(next);
}

void UIDailyReward::Pay(bool doubled) {
    if (claimed_) return;
    // Looked up before paying: the payment moves the counter, after which Current would give the
    // following day's cell.
    DailyRewardChild* cell = Current();
    if (!cell) {
        engine::Debug::LogWarning("Daily reward: no day " + std::to_string(PlayerPreb::DailyReward()) + " to pay");
        return;
    }
    // Set only once a cell is found, so a failed lookup does not use up the showing, and before
    // paying, so a second press is refused.
    claimed_ = true;
    Claim::Commit([&] {
        if (doubled) cell->RewardX2();
        else cell->Reward();
        PlayerPreb::SetLastDailyClaim(DateText::Format(DateText::Now()));
        PlayerPreb::SetShowDaily(1);
        if (doubled) {
            Counters::Goal(GoalType::WatchAds);
            Counters::Achievement(AchievementType::WatchAds);
        }
    });
    NextMove();
}

void UIDailyReward::ClickClaim() { Pay(false); }

void UIDailyReward::ClickAds() {
    if (claimed_) return;
    engine::Ref<UIDailyReward> self(this);
    const uint64_t showing = showing_;
    // The popup may be gone or reopened by the time the video ends. An answer asked for in showing
    // 3 is dropped in showing 4, and one that arrives after a plain claim is stopped by claimed_
    // in Pay.
    Rewarded::Show(kVideoPosition, [self, showing] {
        UIDailyReward* popup = self.Get();
        if (popup && popup->showing_ == showing) popup->Pay(true);
    });
}

void UIDailyReward::NextMove() {
    Panels::Hide(this);
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    if (PlayerPreb::FirstTimeTryCar() != 0) Panels::Show(ui->uiGara.Get());
    else Panels::Show(ui->uIChooseCar.Get());
}
