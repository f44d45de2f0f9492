/*
 * Keeps one banner view at a time and moves it through load, show and hide. LoadAds destroys the
 * old view, makes a new one and tags the request with an id; the view's events are posted to the
 * main thread, where load results carrying an older id are dropped. A loaded view waits hidden
 * until ShowAds, which asks for a load instead when none is ready. HideAds destroys the view, so
 * the next showing needs another load.
 */
#include "ads/AdmobBannerController.h"

#include "ads/AdmobFullScreenController.h"
#include "ads/AdsManager.h"
#include "platform/core/Dispatcher.h"

namespace Vantorix::Base::Ads {
namespace {
// Wraps work as an SDK event handler that runs it later on the main thread, and skips it when the
// controller is gone by then.
template <class T, class F>
std::function<void()> Posted(engine::Ref<T> self, F work) {
    return [self, work] {
        engine::MainThreadDispatcher::Post([self, work] {
            if (auto* c = self.Get()) work(*c);
        });
    };
}
}  // namespace

// Without a manager, or when its settings throw, the banner falls back to the adaptive full-width
// size at the bottom.
std::shared_ptr<engine::BannerView> AdmobBannerController::CreateBanner(const std::string& unitId) {
    AdsSettings* settings = nullptr;
    if (AdsManager* m = AdsManager::Instance()) {
        try {
            settings = &m->SettingsAds();
        } catch (const std::exception& e) {
            AdsManager::LogException(e);
        }
    }
    bool small = settings && settings->fixBannerSmallSize;
    bool top = settings && settings->bannerPosition == BannerPos::Top;
    engine::AdSize size = small ? engine::AdSize::Banner()
                                : engine::BannerView::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
                                      engine::BannerView::FullWidth);
    return std::make_shared<engine::BannerView>(unitId, size, top ? engine::AdPosition::Top : engine::AdPosition::Bottom);
}

void AdmobBannerController::BannerDestroy() {
    if (!_bannerView) return;
    try {
        // If Destroy throws, reset is skipped and _bannerView stays set; LoadAds checks for that
        // and gives up.
        _bannerView->Destroy();
        _bannerView.reset();
    } catch (const std::exception& e) {
        AdsManager::LogException(e);
    }
}

void AdmobBannerController::LoadAds() {
    if (!IsCanLoadAds()) return;
    BannerDestroy();
    if (_bannerView) return;
    AdsPlacementBase::LoadAds();  // LoadRequest and the time-out
    if (FailWhenSdkNotStarted()) return;
    _bannerView = CreateBanner(AdmobFullScreenController::Trim(adsUnitID));
    const std::string requestId = NewRequestId();
    // Set before LoadAd, so a result can be matched however soon it arrives.
    _currentLoadRequestId = requestId;
    engine::Ref<AdmobBannerController> self(this);
    auto& view = *_bannerView;
    view.OnAdClicked.Add(Posted(self, [](AdmobBannerController& c) { c.OnAdsClick(); }));
    view.OnAdImpressionRecorded.Add(Posted(self, [](AdmobBannerController& c) { c.OnImpression(); }));
    view.OnAdPaid.Add([self](engine::AdValue value) {
        engine::MainThreadDispatcher::Post([self, value] {
            auto* c = self.Get();
            if (!c) return;
            if (AdsManager* m = AdsManager::Instance())
                m->LogImpressionData(c->GetAdsNetworks(), c->GetAdsType(), c->adsUnitID, &value);
        });
    });
    // The handler keeps its own requestId, so a late failure of a replaced view does not match the
    // current one.
    view.OnBannerAdLoadFailed.Add([self, requestId](engine::AdError error) {
        engine::MainThreadDispatcher::Post([self, requestId, error] {
            if (auto* c = self.Get()) c->OnBannerLoadFailed(requestId, error);
        });
    });
    view.OnBannerAdLoaded.Add(Posted(self, [requestId](AdmobBannerController& c) { c.OnBannerLoaded(requestId); }));
    view.LoadAd(engine::AdRequest{});
}

// A click leaves the banner on screen, so Click counts as showing too.
bool AdmobBannerController::IsShowing() const {
    return Status() == AdsEvents::ShowSuccess || Status() == AdsEvents::Click;
}

void AdmobBannerController::OnBannerLoaded(const std::string& requestId) {
    if (requestId != _currentLoadRequestId) return;
    // The SDK refreshed the view on screen: it stays shown and keeps its status.
    if (IsShowing()) return AdsManager::Log(Prefix() + "refreshed while showing");
    if (_bannerView) _bannerView->Hide();
    StopHandleTimeout();
    OnAdsLoadAvailable();
}

void AdmobBannerController::OnBannerLoadFailed(const std::string& requestId, std::optional<engine::AdError> error) {
    if (requestId != _currentLoadRequestId) return;
    // A failed refresh keeps the ad on screen; the retries would destroy it.
    if (IsShowing())
        return AdsManager::LogWarning(Prefix() + "refresh failed while showing: " + (error ? error->GetMessage() : ""));
    StopHandleTimeout();
    OnAdsLoadFailed(error ? std::optional<std::string>(error->GetMessage()) : std::nullopt);
}

void AdmobBannerController::ShowAds(const std::string& showPosition) {
    if (Status() == AdsEvents::ShowSuccess) {
        AdsManager::LogError(Prefix() + "is showing --> return");
        return;
    }
    position = showPosition;
    // A view that exists may still be loading, as _bannerView is set before the result comes; the
    // status tells the two apart.
    if (_bannerView && Status() == AdsEvents::LoadAvailable) {
        PreShow();
        _bannerView->Show();
        SetStatus(AdsEvents::ShowSuccess);
        return;
    }
    AdsManager::LogWarning(Prefix() + "is not ready --> Load Ads");
    reloadCount = 0;
    LoadAds();
}

// True only when a view was on screen and has been hidden, which is when HideAds may report a
// close.
bool AdmobBannerController::HideShown() {
    if (!IsShowing()) {
        AdsManager::LogError(Prefix() + " is not showing --> return");
        return false;
    }
    if (!_bannerView) return false;
    _bannerView->Hide();
    BannerDestroy();
    return true;
}

void AdmobBannerController::HideAds() {
    if (HideShown()) OnAdsClosed();
}

}  // namespace Vantorix::Base::Ads
