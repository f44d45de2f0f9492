/*
 * Runs the start-up sequence as one routine that outlives the scene it began in. The services
 * start one after another, the opening ads are waited for with a limit, and the first game scene
 * loads while the ordinary ads preload. Finish() then closes the sequence, reached either from the
 * loading bar's completion or from a short timer when there is no overlay. The remote fetch runs
 * beside all this, and its values are written into the ads facade's configuration whenever they
 * arrive.
 */
#include "ads/AdsSplashController.h"

#include "ads/AdsManager.h"
#include "analytics/AppsFlyerManager.h"
#include "analytics/RemoteConfigKeys.h"
#include "base/UILoadingController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

namespace Vantorix::Base::Ads {

using Vantorix::Base::Firebase::FirebaseManager;

// The preference counts as 1 until something has been stored, so a first start shows the brand
// screen.
bool AdsSplashController::canShowSelectBrand() const { return engine::Prefs().GetInt("canShowSelectBrand", 1) == 1; }

void AdsSplashController::Awake() {
    // The routine and the brand screen go on over the first game scene.
    engine::DontDestroyOnLoad(gameObject());
    current_ = this;
}

// True in two phases: while the sequence runs, and afterwards for as long as the brand screen is
// active. With no splash, or an inactive one, it is false, so a waiting game scene is not held up.
bool AdsSplashController::Covering() {
    AdsSplashController* s = current_.Get();
    if (!s || !s->gameObject()->activeInHierarchy()) return false;
    if (!s->finished_) return true;
    BrandScreenController* b = s->brandScreen.Get();
    return b && b->gameObject()->activeInHierarchy();
}

void AdsSplashController::Start() {
    // Hidden before the sequence begins; a screen left active would show too early and keep
    // Covering() true after the finish.
    if (auto* b = brandScreen.Get()) b->gameObject()->SetActive(false);
    StartRoutine(IELoad());
}

Vantorix::Base::Firebase::RemoteDefaults AdsSplashController::RemoteDefaults() {
    const AdsConfigs& c = AdsManager::Instance()->adsConfigs;
    // The defaults are the values in force now, so the remote side and the facade start out equal.
    return {{"adInterOnComplete", c.adInterOnComplete},
            {"adInterOnStart", c.adInterOnStart},
            {"timePlayToShowAds", static_cast<double>(c.timePlayToShowAds)},
            {"adNativeBannerHeight", static_cast<double>(c.adNativeBannerHeight)},
            {"adNativeTimeReload", static_cast<double>(c.adNativeTimeReload)},
            {"adLoadTimeOut", static_cast<double>(c.adLoadTimeOut)}};
}

// Each read passes the current value as its fallback.
void AdsSplashController::ReadBackRemote() {
    FirebaseManager& fm = *FirebaseManager::Instance();
    AdsConfigs& c = AdsManager::Instance()->adsConfigs;
    c.adInterOnComplete = fm.RemoteGetValueBoolean("adInterOnComplete", c.adInterOnComplete);
    c.adInterOnStart = fm.RemoteGetValueBoolean("adInterOnStart", c.adInterOnStart);
    c.timePlayToShowAds = fm.RemoteGetValueFloat("timePlayToShowAds", c.timePlayToShowAds);
    c.adNativeBannerHeight = fm.RemoteGetValueFloat("adNativeBannerHeight", c.adNativeBannerHeight);
    // A non-positive period or time-out would stall reloads and loads: the value in force stays.
    c.adNativeTimeReload = RemoteConfigKeys::Duration("adNativeTimeReload",
                                                      fm.RemoteGetValueFloat("adNativeTimeReload", c.adNativeTimeReload),
                                                      c.adNativeTimeReload);
    c.adLoadTimeOut = RemoteConfigKeys::Duration("adLoadTimeOut", fm.RemoteGetValueFloat("adLoadTimeOut", c.adLoadTimeOut),
                                                 c.adLoadTimeOut);
}

engine::Routine AdsSplashController::IELoad() {
    SetProgress(0.2f);
    // Each start is awaited before the next begins, so the remote defaults are handed over before
    // the ads start and before the fetch further down.
    co_await Vantorix::Base::AppsFlyer::AppsFlyerManager::Instance()->DoInit();

    co_await FirebaseManager::Instance()->DoInit(RemoteDefaults());

    AdsManager* ads = AdsManager::Instance();
    co_await ads->DoInit();

    SetProgress(0.4f);
    co_await engine::WaitSeconds{0.5f};

    // The fetch is not awaited and may answer after this component is gone, so the callback holds
    // a reference it can test instead of a bare this.
    engine::Ref<AdsSplashController> self(this);
    FirebaseManager::Instance()->FetchRemoteData(
        [self] {
            if (auto* s = self.Get()) s->ReadBackRemote();
        },
        12);

    // The MREC is requested only when the brand screen will need it. The two waits run in turn, so
    // at worst they add up to about 60 seconds, twice kAdWaitLimit.
    if (canShowSelectBrand()) {
        ads->LoadMrec(AdsType::MrecOpen, PlacementOrder::One);
        co_await WaitAdLoaded(AdsType::MrecOpen, PlacementOrder::One);
    }
    ads->LoadInterstitial(AdsType::InterOpen, PlacementOrder::One);
    co_await WaitAdLoaded(AdsType::InterOpen, PlacementOrder::One);

    SetProgress(0.6f);
    OnLoadComplete.Invoke();

    co_await IELoadScene();

    if (UILoadingController::instance()) {
        // Finish() hangs on the bar reaching its end, so the overlay is not hidden while the bar
        // is still filling.
        SetProgress(1.0f, [self] {
            if (auto* s = self.Get()) s->Finish();
        });
    } else {
        // Without an overlay the bar's completion would never come.
        StartRoutine(FinishWithoutOverlay());
    }
}

void AdsSplashController::SetProgress(float percent, std::function<void()> onComplete) {
    UILoadingController::SetProgress(percent, std::move(onComplete));
}

engine::Routine AdsSplashController::FinishWithoutOverlay() {
    co_await engine::WaitSeconds{1.0f};
    Finish();
}

// Looks at the status once a frame until the load has succeeded or finally failed. Giving up does
// not cancel the load: it may still succeed before Finish() looks again.
engine::Routine AdsSplashController::WaitAdLoaded(AdsType type, PlacementOrder order) {
    AdsManager* ads = AdsManager::Instance();
    const double start = engine::Time::realtimeSinceStartup();
    for (;;) {
        AdsEvents s = ads->GetAdsStatus(type, order);
        if (s == AdsEvents::LoadAvailable || s == AdsEvents::LoadNotAvailable) co_return;
        // No placement or no network: nothing will ever load.
        if (s == AdsEvents::None) co_return;
        // Measured on the real-time clock, so a changed game time scale does not stretch it: a
        // wait begun at 10.0 ends at 40.0.
        if (engine::Time::realtimeSinceStartup() - start >= kAdWaitLimit) {
            AdsManager::LogWarning(std::string(ToString(type)) + " still not loaded after " +
                                   AdsManager::FormatNumber(kAdWaitLimit) + " s --> go on");
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine AdsSplashController::IELoadScene() {
    engine::Debug::Log("LoadScene");
    auto op = engine::SceneManager::LoadSceneAsync(sceneName);
    // Requested after the scene load has started and not awaited, so the ads load alongside the
    // scene. A missing operation only ends this routine, and the splash still goes on to its
    // finish.
    PreloadAds();
    if (!op) co_return;
    while (!op->isDone()) co_await engine::NextFrame{};
}

void AdsSplashController::PreloadAds() {
    AdsManager* ads = AdsManager::Instance();
    ads->LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    ads->LoadRewarded(PlacementOrder::One);
    ads->LoadMrec(AdsType::Mrec, PlacementOrder::One);
    ads->LoadAppOpen(PlacementOrder::One);
    ads->LoadBanner(PlacementOrder::One);
}

void AdsSplashController::Finish() {
    UILoadingController::Hide();
    AdsManager* ads = AdsManager::Instance();
    // Read again because the earlier wait also ends on failure or at the limit, so an ad is not
    // certain to be there.
    const AdsEvents interOpen = ads->GetAdsStatus(AdsType::InterOpen, PlacementOrder::One);
    if (interOpen == AdsEvents::LoadAvailable)
        ads->ShowInterstitial(AdsType::InterOpen, PlacementOrder::One, "Inter Open", nullptr);
    else
        AdsManager::Log(std::string("Splash: no opening interstitial is ready (") + ToString(interOpen) +
                        ") --> skipped");
    if (canShowSelectBrand()) ShowBrandScreen();
    // Set last, so Covering() stays true through the calls above and from here on depends on the
    // brand screen alone.
    finished_ = true;
}

void AdsSplashController::ShowBrandScreen() {
    AdsManager* ads = AdsManager::Instance();
    // Without a loaded MREC the brand screen is skipped altogether. The preference is not written
    // here, so skipping does not mark the brand screen as done.
    if (ads->GetAdsStatus(AdsType::MrecOpen, PlacementOrder::One) != AdsEvents::LoadAvailable) return;
    ads->ShowMrec(AdsType::MrecOpen, PlacementOrder::One, mrecOpenPos, mrecOpenOffset, "Mrec Open");
    if (auto* b = brandScreen.Get()) b->Show();
}

}  // namespace Vantorix::Base::Ads
