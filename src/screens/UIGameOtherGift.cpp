/*
 * Runs two HUD holders that take turns: a gift box that comes and goes during free ride, and a
 * coin offer with a countdown. CheckToShowGift starts the ShowGift routine, whose last step calls
 * CheckToShowGift again, so the cycle keeps itself going. ShowBonusCoin stops that cycle, and it
 * resumes when CountTimeOn runs out or the video pays. The handles showGift and showOn are stopped
 * before a new routine is stored in them, which keeps one of each running.
 */
#include "screens/UIGameOtherGift.h"

#include "analytics/FirebaseLog.h"
#include "city/UIGamePlayManager.h"
#include "data/Claim.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "screens/AnimCollect.h"
#include "screens/Counters.h"
#include "screens/UIInstance.h"

using engine::GameObject;
using engine::RectTransform;

namespace {
// With no UI root the ride counts as free, so the gift cycle can still run.
bool FreeRide() {
    UIInstance* ui = UIInstance::Instance();
    return !ui || ui->currentMission == MissionType::None;
}
void KillRect(RectTransform* rt) {
    if (rt) engine::Tweens::Kill(engine::TweenTargetOf(rt));
}
void Park(RectTransform* rt, float x) {
    if (!rt) return;
    // The slide is killed before x is written, or it would go on moving the holder away from its
    // parked place.
    KillRect(rt);
    rt->anchoredPosition.x = x;
    rt->gameObject()->SetActive(false);
}
}  // namespace

void UIGameOtherGift::OnEnable() { CheckToShowGift(); }

void UIGameOtherGift::OnDisable() {
    // Routines stop with the object; the holders go back out of sight so that nothing is left
    // half shown, or shown with no countdown to take it away, when the HUD comes back.
    KillTweens();
    Park(bonusCoin.Get(), kOfferOut);
    Park(gift.Get(), kGiftAway);
    showOn.Clear();
    showGift.Clear();
}

void UIGameOtherGift::OnDestroy() { KillTweens(); }

void UIGameOtherGift::KillTweens() {
    KillRect(bonusCoin.Get());
    KillRect(gift.Get());
    // The box's pulse is a tween on its own transform, apart from the holder's slide, so it needs
    // its own kill.
    if (GameObject* box = giftBox.Get()) engine::Tweens::Kill(&box->transform());
}

void UIGameOtherGift::CheckToShowGift() {
    if (!FreeRide() || !gameObject()->activeInHierarchy()) return;
    // A cycle restarted while one runs would slide the box twice.
    StopRoutine(showGift);
    showGift = StartRoutine(ShowGift());
}

// One cycle of the box. With secondtime at 10 it waits 10 seconds, slides in for 0.5, starts its
// move out at 20 and is switched off at 20.5, when the next cycle has just begun its own wait.
engine::Routine UIGameOtherGift::ShowGift() {
    // An earlier pulse may have been cut off in mid-punch, so the scale starts from 1 again.
    if (GameObject* box = giftBox.Get()) box->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    co_await engine::WaitSeconds{secondtime};
    engine::Ref<UIGameOtherGift> self(this);
    if (RectTransform* holder = gift.Get()) {
        KillRect(holder);
        // The last cycle left the holder at kGiftOut, so it goes back to kGiftAway before it
        // slides in.
        holder->anchoredPosition.x = kGiftAway;
        holder->gameObject()->SetActive(true);
        engine::DOAnchorPosX(holder, kGiftIn, 0.5f)->OnComplete([self] {
            UIGameOtherGift* g = self.Get();
            GameObject* box = g ? g->giftBox.Get() : nullptr;
            if (!box) return;
            // The pulse loops without end; it runs until something kills it, as the second half of
            // this routine does.
            engine::DOPunchScale(box->transform(), {0.1f, 0.1f, 0.1f}, 0.3f, 1, 1.0f)
                ->SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo);
        });
    }
    co_await engine::WaitSeconds{secondtime};
    if (GameObject* box = giftBox.Get()) {
        engine::Tweens::Kill(&box->transform());
        box->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    // The handle still names this very routine. It is cleared first because CheckToShowGift stops
    // whatever showGift holds.
    showGift.Clear();
    RectTransform* holder = gift.Get();
    if (!holder) {
        CheckToShowGift();
        co_return;
    }
    engine::DOAnchorPosX(holder, kGiftOut, 0.5f)->OnComplete([self] {
        UIGameOtherGift* g = self.Get();
        if (!g) return;
        g->CheckToShowGift();
        if (RectTransform* h = g->gift.Get()) h->gameObject()->SetActive(false);
    });
}

void UIGameOtherGift::ShowBonusCoin() {
    if (!gameObject()->activeInHierarchy()) return;
    // A new offer gets a new flag, while a video asked for under the former offer keeps the flag
    // it captured.
    offerPaid_ = std::make_shared<bool>(false);
    // The box cycle gives way at once, so it cannot slide back in under the offer.
    StopRoutine(showGift);
    if (RectTransform* offer = bonusCoin.Get()) {
        KillRect(offer);
        offer->gameObject()->SetActive(true);
        engine::DOAnchorPosX(offer, kOfferIn, 1.0f);
    }
    RectTransform* holder = gift.Get();
    if (!holder) {
        StartCountdown();
        return;
    }
    // A slide-out left running would start the box cycle again at its end, in the middle of the
    // offer.
    KillRect(holder);
    if (GameObject* box = giftBox.Get()) engine::Tweens::Kill(&box->transform());
    engine::Ref<UIGameOtherGift> self(this);
    engine::DOAnchorPosX(holder, kGiftAway, 0.5f)->OnComplete([self] {
        UIGameOtherGift* g = self.Get();
        if (!g) return;
        if (RectTransform* h = g->gift.Get()) h->gameObject()->SetActive(false);
        if (GameObject* box = g->giftBox.Get()) engine::Tweens::Kill(&box->transform());
        g->StopRoutine(g->showGift);
        g->StartCountdown();
    });
}

void UIGameOtherGift::StartCountdown() {
    if (!gameObject()->activeInHierarchy()) return;
    // A second pickup restarts the offer's time rather than running two countdowns.
    StopRoutine(showOn);
    showOn = StartRoutine(CountTimeOn());
}

// The count starts at 6 and ends below zero: the ticks give 5, 4, 3, 2, 1, 0, -1, so the offer
// stays for seven ticks, or 7 seconds with oneSecondtime at 1.
engine::Routine UIGameOtherGift::CountTimeOn() {
    int t = 6;
    while (true) {
        co_await engine::WaitSeconds{oneSecondtime};
        if (--t < 0) break;
    }
    showOn.Clear();
    if (RectTransform* offer = bonusCoin.Get()) {
        engine::Ref<RectTransform> ref(offer);
        engine::DOAnchorPosX(offer, kOfferOut, 1.0f)->OnComplete([ref] {
            if (RectTransform* o = ref.Get()) o->gameObject()->SetActive(false);
        });
    }
    // The box cycle can restart while the offer is still sliding out, since it waits secondtime
    // before it shows anything.
    CheckToShowGift();
}

void UIGameOtherGift::ClickCoin() {
    // The flag is copied at the press. Two videos asked for under one offer share it, so the
    // second to finish finds it true and pays nothing.
    auto paid = offerPaid_;
    engine::Ref<UIGameOtherGift> self(this);
    Rewarded::Show("x6_maincity_coin", [self, paid] {
        if (*paid) return;
        *paid = true;
        FirebaseLog::LogEarnVirtualCurrency(kBonusCoins, "x6_maincity_coin");
        Claim::Commit([] {
            if (UserDataManager::HasInstance()) UserDataManager::Instance()->SetUserCoin(kBonusCoins);
            Counters::Goal(GoalType::WatchAds);
            Counters::Achievement(AchievementType::WatchAds);
        });
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
            if (AnimCollect* card = hud->animCollect.Get()) card->Init(RewardType::Coin, kBonusCoins);
        // The payout above does not need this component; what follows just tidies the HUD, so it
        // is skipped when the component is gone.
        UIGameOtherGift* g = self.Get();
        if (!g) return;
        if (RectTransform* offer = g->bonusCoin.Get()) {
            KillRect(offer);
            offer->anchoredPosition.x = kOfferOut;
        }
        // The countdown is stopped because its end would slide the offer out and restart the box
        // cycle a second time.
        g->StopRoutine(g->showOn);
        g->CheckToShowGift();
    });
}
