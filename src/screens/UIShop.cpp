/*
 * Runs a ladder of rewards claimed in order, one rewarded ad per step, which starts over once a
 * time window has passed. A single stored number drives it: the count of claimed steps, which is
 * also the id of the step open now. Layout draws the whole ladder from it, Process redraws only
 * the two steps around the boundary, and CheckTime shows the countdown or resets. A step's Click
 * shows the ad and its Claim advances the count, so step ids must match their index in childShops.
 */
#include "screens/UIShop.h"

#include <cstdio>

#include "analytics/FirebaseLog.h"
#include "city/UIGamePlayManager.h"
#include "data/Claim.h"
#include "data/DateText.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/Counters.h"
#include "screens/UIInstance.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* go = g.Get()) go->SetActive(on);
}
}  // namespace

// ---- the ladder ----------------------------------------------------------------------------

int UIShop::Claimed() {
    const int stored = PlayerPreb::ShopReward();
    const int steps = static_cast<int>(childShops.size());
    // A count equal to the number of steps is valid and means the ladder is finished. On six
    // steps, 9 is read as 6 and -2 as 0, and the corrected number is stored so later reads find it
    // in range.
    if (stored >= 0 && stored <= steps) return stored;
    const int fixed = stored < 0 ? 0 : steps;
    engine::Debug::LogWarning("UIShop: ShopReward " + std::to_string(stored) + " is outside the ladder of " +
                              std::to_string(steps) + " steps; read as " + std::to_string(fixed));
    PlayerPreb::SetShopReward(fixed);
    return fixed;
}

std::string UIShop::ResetText(std::chrono::seconds span) {
    // Whole hours, so a full day reads 24H rather than a day's 0H.
    const long long hours = std::chrono::duration_cast<std::chrono::hours>(span).count();
    // The remainder after whole hours, with seconds dropped: 3 h 25 min 40 s reads 3H 25M.
    const long long minutes = std::chrono::duration_cast<std::chrono::minutes>(span % std::chrono::hours{1}).count();
    return "RESET IN " + std::to_string(hours) + "H " + std::to_string(minutes) + "M";
}

void UIShop::OnEnable() { Layout(); }

void UIShop::Layout() {
    // Hidden first, since only CheckTime turns it on again; an unstarted ladder shows no
    // countdown.
    if (engine::Text* t = txtTime.Get()) t->gameObject()->SetActive(false);
    const int claimed = Claimed();
    for (auto& c : childShops)
        if (ChildShop* step = c.Get()) step->TakeState(claimed);
    // No window is running before the first claim. This return also ends the loop of Layout
    // calling CheckTime calling Layout after a reset.
    if (claimed <= 0) {
        if (!childShops.empty())
            if (ChildShop* first = childShops.front().Get()) first->RewardReady();
        return;
    }
    Process();
    CheckTime();
}

void UIShop::Process() {
    const int claimed = Claimed();
    const int steps = static_cast<int>(childShops.size());
    // With 2 claimed, index 1 becomes done and index 2 ready. With all claimed, only the last step
    // is touched.
    if (claimed >= 1 && claimed - 1 < steps)
        if (ChildShop* done = childShops[static_cast<size_t>(claimed - 1)].Get()) done->RewardDone();
    if (claimed >= 0 && claimed < steps)
        if (ChildShop* next = childShops[static_cast<size_t>(claimed)].Get()) next->RewardReady();
}

void UIShop::CheckTime() {
    const DateText::Instant now = DateText::Now();
    const DateText::Instant first = PlayerPreb::TimeClaimShopAt(now);
    // Time left, counted from the first claim: 5 hours after it, kWindow less 5 hours.
    const auto span = first + kWindow - now;
    if (span <= std::chrono::seconds{0}) {
        // Must be stored before Layout runs, which would otherwise come back here without end.
        PlayerPreb::SetShopReward(0);
        PlayerPreb::SetTimeClaimShop("");
        // The ladder starts again at once, not with the covers of the old one.
        Layout();
        return;
    }
    if (engine::Text* t = txtTime.Get()) {
        t->gameObject()->SetActive(true);
        t->SetText(ResetText(span));
    }
}

void UIShop::ClickBack() {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OnGameUI();
    engine::Time::SetTimeScale(1.0f);
}

// ---- one step ------------------------------------------------------------------------------

void ChildShop::OnEnable() {
    if (!UIInstance::Instance()) return;
    if (UIShop* s = shop.Get()) TakeState(s->Claimed());
}

void ChildShop::TakeState(int claimed) {
    SetActive(ads, true);
    // The step whose id equals the count falls through both tests; Layout or Process makes it
    // ready.
    if (id > claimed) RewardLock();
    else if (id < claimed) RewardDone();
}

void ChildShop::RewardLock() {
    SetActive(ads, false);
    SetActive(locked, true);
    SetActive(cover, false);
    if (engine::UIParticleImage* p = partical.Get()) p->Stop();
    if (engine::Button* b = btn.Get()) b->interactable = false;
}

void ChildShop::RewardDone() {
    if (engine::Button* b = btn.Get()) b->interactable = false;
    SetActive(ads, false);
    SetActive(cover, true);
    SetActive(locked, false);
    if (engine::UIParticleImage* p = partical.Get()) p->Stop();
}

void ChildShop::RewardReady() {
    SetActive(ads, true);
    SetActive(locked, false);
    SetActive(cover, false);
    if (engine::Button* b = btn.Get()) b->interactable = true;
    // Layout and Process may mark the same step ready repeatedly, and a running effect is not
    // restarted.
    if (engine::UIParticleImage* p = partical.Get())
        if (!p->isPlaying()) p->Play();
}

void ChildShop::Click() {
    UIShop* s = shop.Get();
    if (!s || s->Claimed() != id) return;
    // The ad can outlast this step, so the callback looks it up again instead of using `this`.
    engine::Ref<ChildShop> self(this);
    Rewarded::Show("SHOP_REWARD_ADS_" + std::to_string(id), [self] {
        if (ChildShop* step = self.Get()) step->Claim();
    });
}

void ChildShop::Claim() {
    UIShop* s = shop.Get();
    // Checked again because the count may have changed during the ad. A repeated callback also
    // stops here, as the first one moved the count past this id.
    if (!s || s->Claimed() != id) return;
    if (engine::Button* b = btn.Get()) b->interactable = false;
    const int claimed = id + 1;
    ::Claim::Commit([&] {
        // Stored before Process, which reads the count back to find the steps to redraw.
        PlayerPreb::SetShopReward(claimed);
        // Only the first step starts the window; later claims do not extend it.
        if (claimed == 1) PlayerPreb::SetTimeClaimShop(DateText::Format(DateText::Now()));
        s->Process();
        auto* data = UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr;
        if (rewardType == RewardType::Gem) {
            if (data) data->SetUserGem(value);
            FirebaseLog::LogEarnVirtualCurrency(value, "gift_diamond");
        } else if (rewardType == RewardType::Coin) {
            if (data) data->SetUserCoin(value);
            FirebaseLog::LogEarnVirtualCurrency(value, "gift_coin");
        }
        // Starts the countdown after a first claim, or resets the ladder if the window ran out
        // during the ad, with this step already paid.
        s->CheckTime();
        Counters::Goal(GoalType::WatchAds);
        Counters::Achievement(AchievementType::WatchAds);
    });
}
