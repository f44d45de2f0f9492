/*
 * Pays the player once per showing: the Comercial payout on refusal or timeout, or the ComercialX2
 * payout after a video. The timer, the refusal button and the video callback share one paid flag,
 * and whichever comes first sets it. Init must run before any press, because it creates that flag.
 */
#include "screens/UICormercialGift.h"

#include "ads/AdsManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "screens/Counters.h"
#include "screens/Panels.h"

void UICormercialGift::Init() {
    // A fresh flag for each showing: a late callback from an earlier video still holds the old one
    // and cannot mark this showing as paid.
    paid_ = std::make_shared<bool>(false);
    if (Panels::AnimOf(this)) Panels::Show(this);
    else gameObject()->SetActive(true);
    StopRoutine(countTime_);
    if (gameObject()->activeInHierarchy()) countTime_ = StartRoutine(CountTime());
}

engine::Routine UICormercialGift::CountTime() {
    co_await engine::WaitSeconds{kAutoClose};
    // Pay stops the routine in countTime_, which here would be the one now running, so the handle
    // is emptied first.
    countTime_.Clear();
    Pay(ParCoinType::Comercial);
}

void UICormercialGift::Click_NoThanks() { Pay(ParCoinType::Comercial); }

void UICormercialGift::Click_Ads() {
    if (*paid_) return;
    // The player chose the video: the small payout must not close the popup under it. With no
    // video to show (only the toast comes) the popup closes itself 5 s later after all.
    StopRoutine(countTime_);
    if (!VideoReady()) {
        if (gameObject()->activeInHierarchy()) countTime_ = StartRoutine(CountTime());
        else return;
    }
    // The callback shares ownership of the flag, so it can be read even after the popup is
    // destroyed.
    auto paid = paid_;
    engine::Ref<UICormercialGift> self(this);
    Rewarded::Show("INTER_IN_CITY", [self, paid] {
        if (*paid) return;
        *paid = true;
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->SpawnParCoin(ParCoinType::ComercialX2);
        if (UICormercialGift* g = self.Get()) g->Close();
    });
}

bool UICormercialGift::VideoReady() {
    using Vantorix::Base::Ads::AdsManager;
    if (!AdsManager::HasInstance() || !AdsManager::Instance()->IsInitialized()) return false;
    return AdsManager::Instance()->GetAdsStatus(Vantorix::Base::Ads::AdsType::Rewarded,
                                                Vantorix::Base::Ads::PlacementOrder::One) ==
           Vantorix::Base::Ads::AdsEvents::LoadAvailable;
}

void UICormercialGift::Pay(ParCoinType type) {
    StopRoutine(countTime_);
    if (*paid_) return;
    *paid_ = true;
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->SpawnParCoin(type);
    Close();
}

void UICormercialGift::Close() {
    if (Panels::AnimOf(this)) Panels::Hide(this);
    else gameObject()->SetActive(false);
}

void UICormercialGift::OnDisable() { StopRoutine(countTime_); }
