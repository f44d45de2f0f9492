/*
 * Loads one full-screen ad ahead of time, holds it in heldAd_ and shows it on request. The SDK's
 * callbacks are posted to the main thread and reach the controller through a Ref, so an event that
 * outlives it is ignored and an ad that arrives too late is destroyed. From ShowHeldAd until the
 * ad closes or fails to show, onScreen_ is set and LoadAds does nothing; the manager is told at
 * both ends. Derived classes choose the format and what follows a close.
 */
#include "ads/AdmobFullScreenController.h"

#include "ads/AdsManager.h"
#include "base/UILoadingController.h"
#include "platform/core/Dispatcher.h"

namespace Vantorix::Base::Ads {

// Cuts blanks from both ends: in "  ca-1 " the first other character is at 2 and the last at 5, so
// 4 are kept. An id of blanks alone gives an empty string.
std::string AdmobFullScreenController::Trim(const std::string& id) {
    const char* blanks = " \t\r\n";
    auto b = id.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return id.substr(b, id.find_last_not_of(blanks) - b + 1);
}

void AdmobFullScreenController::Post(std::function<void(AdmobFullScreenController&)> work) {
    engine::Ref<AdmobFullScreenController> self(this);
    engine::MainThreadDispatcher::Post([self, work = std::move(work)] {
        if (auto* c = self.Get()) work(*c);
    });
}

void AdmobFullScreenController::DestroyHeldAd() { DestroyAdObject(heldAd_); }

void AdmobFullScreenController::LoadAds() {
    // A show asked for while an ad is on screen must not destroy that ad: the close reloads.
    if (onScreen_ || !IsCanLoadAds() || IsAdsReady()) return;
    DestroyHeldAd();
    AdsPlacementBase::LoadAds();  // LoadRequest and the time-out
    if (FailWhenSdkNotStarted()) return;
    const std::string requestId = NewRequestId();
    _currentLoadRequestId = requestId;
    engine::Ref<AdmobFullScreenController> self(this);
    try {
        engine::FullScreenAd::Load(SdkFormat(), Trim(adsUnitID), engine::AdRequest{},
                                   [self, requestId](std::shared_ptr<engine::FullScreenAd> ad,
                                                     std::optional<engine::AdError> error) {
                                       engine::MainThreadDispatcher::Post([self, requestId, ad, error] {
                                           if (auto* c = self.Get()) c->OnLoadCompleted(requestId, ad, error);
                                           else if (ad) ad->Destroy();
                                       });
                                   });
    } catch (const std::exception& e) {
        // When Load throws, the failure is reported from here, with the time-out stopped first so
        // that it cannot report the same load again.
        AdsManager::LogException(e);
        StopHandleTimeout();
        OnAdsLoadFailed(std::string(e.what()));
    }
}

void AdmobFullScreenController::OnLoadCompleted(const std::string& requestId, std::shared_ptr<engine::FullScreenAd> ad,
                                                std::optional<engine::AdError> error) {
    CompleteTaggedLoad(requestId, _currentLoadRequestId, std::move(ad), error, heldAd_, LoadFailedText());
}

// heldAd_ must be set, so check readiness first, as AdmobAppOpenController does. onReward goes to
// the SDK as given, without the posting that the event handlers get.
void AdmobFullScreenController::ShowHeldAd(std::function<void(engine::Reward)> onReward) {
    engine::Ref<AdmobFullScreenController> self(this);
    auto post = [self](std::function<void(AdmobFullScreenController&)> work) {
        return [self, work] {
            engine::MainThreadDispatcher::Post([self, work] {
                if (auto* c = self.Get()) work(*c);
            });
        };
    };
    auto& ad = *heldAd_;
    ad.OnAdClicked.Add(post([](AdmobFullScreenController& c) { c.OnAdsClick(); }));
    ad.OnAdPaid.Add([self](engine::AdValue value) {
        engine::MainThreadDispatcher::Post([self, value] {
            auto* c = self.Get();
            if (!c) return;
            if (AdsManager* m = AdsManager::Instance())
                m->LogImpressionData(c->GetAdsNetworks(), c->GetAdsType(), c->adsUnitID, &value);
        });
    });
    ad.OnAdImpressionRecorded.Add(post([](AdmobFullScreenController& c) { c.OnImpression(); }));
    ad.OnAdFullScreenContentClosed.Add(post([](AdmobFullScreenController& c) {
        // EndFullScreen comes first: LoadAds refuses while onScreen_ is set, so a reload started
        // by the close would be dropped.
        c.EndFullScreen();
        c.HandleClosed();
    }));
    ad.OnAdFullScreenContentFailed.Add([self](engine::AdError error) {
        engine::MainThreadDispatcher::Post([self, error] {
            auto* c = self.Get();
            if (!c) return;
            c->EndFullScreen();
            c->OnAdsShowFailed(error.GetMessage());
        });
    });
    ad.OnAdFullScreenContentOpened.Add(post([](AdmobFullScreenController& c) { c.OnAdsShowSuccess(); }));
    // Set before Show, so a LoadAds call arriving meanwhile cannot destroy the ad being opened.
    onScreen_ = true;
    if (AdsManager* m = AdsManager::Instance()) m->NoteFullScreenShowing(true);
    if (onReward) ad.Show(std::move(onReward));
    else ad.Show();
}

// A second call finds the flag cleared and does not notify the manager again.
void AdmobFullScreenController::EndFullScreen() {
    if (!onScreen_) return;
    onScreen_ = false;
    if (AdsManager* m = AdsManager::Instance()) m->NoteFullScreenShowing(false);
}

// An empty continuation is allowed: without a loading screen there is then nothing to wait for.
void AdmobFullScreenController::ShowOverlayThen(Callback continuation) {
    if (UILoadingController::instance()) {
        UILoadingController::Show(1.0f, std::move(continuation));
        return;
    }
    if (continuation) StartRoutine(RunAfterRealSecond(std::move(continuation)));
}

// The continuation is taken by value so the coroutine keeps it alive across the wait; it must not
// be empty.
engine::Routine AdmobFullScreenController::RunAfterRealSecond(Callback continuation) {
    co_await engine::WaitRealSeconds{1.0f};
    continuation();
}

}  // namespace Vantorix::Base::Ads
