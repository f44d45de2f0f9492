/*
 * Drives the ads facade from a panel of buttons. The first enable wires the buttons to the public
 * methods; the init button runs DoInit, which brings up ads, remote values and attribution in
 * turn. Load, show and hide are separate presses that pass on the placement chosen in the order
 * field, while the native formats go through their two views. The MREC methods and the picture
 * layout share one dropdown as their source of position.
 */
#include "ads/DemoManager.h"

#include <cstdio>

#include "ads/AdsManager.h"
#include "analytics/AppsFlyerManager.h"
#include "analytics/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace Vantorix::Base::Ads {

using Vantorix::Base::Firebase::FirebaseManager;

namespace {
// The manager must exist when this is called, since the pointer is dereferenced without a check.
AdsManager& Ads() { return *AdsManager::Instance(); }

// The five remote keys the demo reads back, with the facade's values as defaults.
Vantorix::Base::Firebase::RemoteDefaults DemoRemoteDefaults(const AdsConfigs& c) {
    // The key texts must stay equal to those read in DoInit's callback, or a default no longer
    // belongs to the value being read. Floats are widened to double explicitly for the defaults
    // table.
    return {{"adInterOnComplete", c.adInterOnComplete},
            {"adInterOnStart", c.adInterOnStart},
            {"timePlayToShowAds", static_cast<double>(c.timePlayToShowAds)},
            {"adNativeBannerHeight", static_cast<double>(c.adNativeBannerHeight)},
            {"adNativeTimeReload", static_cast<double>(c.adNativeTimeReload)}};
}
}  // namespace

// Listeners are added on the first enable only: a panel switched off and on again must not
// call the facade twice per press.
void DemoManager::OnEnable() {
    if (listenersAdded_) return;
    listenersAdded_ = true;
    engine::Ref<DemoManager> self(this);
    // Takes the handler as a member-function pointer so that one helper serves all the buttons. A
    // button that is not assigned is skipped. The inner lambda copies self and op because it
    // outlives this call, whereas the outer one may capture by reference as it runs only here.
    auto wire = [&](engine::Ref<engine::Button>& button, void (DemoManager::*op)(), const char* label) {
        if (auto* b = button.Get())
            b->onClick.Add(
                [self, op] {
                    if (auto* d = self.Get()) (d->*op)();
                },
                label);
    };
    wire(initBtn, &DemoManager::InitAdsManager, "DemoManager.InitAdsManager");
    wire(loadInterstitialBtn, &DemoManager::LoadInterstitial, "DemoManager.LoadInterstitial");
    wire(showInterstitialBtn, &DemoManager::ShowInterstitial, "DemoManager.ShowInterstitial");
    wire(loadRewardedBtn, &DemoManager::Loadrewarded, "DemoManager.Loadrewarded");
    wire(showRewardedBtn, &DemoManager::ShowRewarded, "DemoManager.ShowRewarded");
    wire(loadAppOpenBtn, &DemoManager::LoadAppOpen, "DemoManager.LoadAppOpen");
    wire(showAppOpenBtn, &DemoManager::ShowAppOpen, "DemoManager.ShowAppOpen");
    wire(loadBannerBtn, &DemoManager::LoadBanner, "DemoManager.LoadBanner");
    wire(showBannerBtn, &DemoManager::ShowBanner, "DemoManager.ShowBanner");
    wire(hideBannerBtn, &DemoManager::HideBanner, "DemoManager.HideBanner");
    wire(loadMrecBtn, &DemoManager::LoadMrec, "DemoManager.LoadMrec");
    wire(showMrecBtn, &DemoManager::ShowMrec, "DemoManager.ShowMrec");
    wire(hideMrecBtn, &DemoManager::HideMrec, "DemoManager.HideMrec");
    wire(loadNativeOverlayBtn, &DemoManager::LoadNativeOverlay, "DemoManager.LoadNativeOverlay");
    wire(showNativeOverlayBtn, &DemoManager::ShowNativeOverlay, "DemoManager.ShowNativeOverlay");
    wire(hideNativeOverlayBtn, &DemoManager::HideNativeOverlay, "DemoManager.HideNativeOverlay");
    wire(testBtn, &DemoManager::Test, "DemoManager.Test");
    wire(loadNativeBtn, &DemoManager::LoadNative, "DemoManager.LoadNative");
    wire(showNativeBtn, &DemoManager::ShowNative, "DemoManager.ShowNative");
    wire(hideNativeBtn, &DemoManager::HideNative, "DemoManager.HideNative");
}

void DemoManager::InitAdsManager() { StartRoutine(DoInit()); }

// The ads manager comes first because its configuration supplies the remote defaults, and the
// remote service must have those before the fetch begins. Attribution is started last.
engine::Routine DemoManager::DoInit() {
    AdsManager* ads = AdsManager::Instance();
    co_await ads->DoInit();
    co_await FirebaseManager::Instance()->DoInit(DemoRemoteDefaults(ads->adsConfigs));
    // The fetch is not awaited: its callback does its work whenever it is called. So initDone_
    // says that the three start-up steps have run, not that remote values have arrived.
    FirebaseManager::Instance()->FetchRemoteData(
        [] {
            // The manager may be gone by the time the callback runs, so its existence is tested
            // before Instance is used.
            if (!AdsManager::HasInstance()) return;
            FirebaseManager& fm = *FirebaseManager::Instance();
            AdsConfigs& cfg = AdsManager::Instance()->adsConfigs;
            // Each read passes the value in force as its fallback, so a key without a remote value
            // leaves the setting as it is.
            cfg.adInterOnComplete = fm.RemoteGetValueBoolean("adInterOnComplete", cfg.adInterOnComplete);
            cfg.adInterOnStart = fm.RemoteGetValueBoolean("adInterOnStart", cfg.adInterOnStart);
            cfg.timePlayToShowAds = fm.RemoteGetValueFloat("timePlayToShowAds", cfg.timePlayToShowAds);
            cfg.adNativeBannerHeight = fm.RemoteGetValueFloat("adNativeBannerHeight", cfg.adNativeBannerHeight);
            // A non-positive period would stall the native refresh: the value in force stays.
            const float reload = fm.RemoteGetValueFloat("adNativeTimeReload", cfg.adNativeTimeReload);
            if (reload > 0.0f) cfg.adNativeTimeReload = reload;
        },
        12);
    co_await Vantorix::Base::AppsFlyer::AppsFlyerManager::Instance()->DoInit();
    initDone_ = true;
}

// This and the methods below read order at the moment of the press, so a changed placement applies
// to the next press; an ad should be shown with the same order it was loaded with.
void DemoManager::LoadInterstitial() { Ads().LoadInterstitial(AdsType::Interstitial, order); }
void DemoManager::ShowInterstitial() {
    Ads().ShowInterstitial(AdsType::Interstitial, order, "Default", [] { AdsManager::Log("Interstitial closed"); });
}
void DemoManager::Loadrewarded() { Ads().LoadRewarded(order); }
void DemoManager::ShowRewarded() {
    Ads().ShowRewarded(order, "Default", [] { AdsManager::Log("Rewarded successfully"); });
}
void DemoManager::LoadAppOpen() { Ads().LoadAppOpen(order); }
void DemoManager::ShowAppOpen() { Ads().ShowAppOpen(order, "Default"); }
void DemoManager::LoadBanner() { Ads().LoadBanner(order); }
void DemoManager::ShowBanner() { Ads().ShowBanner(order, "Default"); }
void DemoManager::HideBanner() { Ads().HideBanner(order); }
void DemoManager::LoadMrec() { Ads().LoadMrec(AdsType::Mrec, order); }
// The position is taken from the dropdown at show time and not at load time, so one loaded MREC
// can be tried at different anchors.
void DemoManager::ShowMrec() { Ads().ShowMrec(AdsType::Mrec, order, SelectedPos(), Vector2Int{0, 0}, "Default"); }
void DemoManager::HideMrec() { Ads().HideMrec(AdsType::Mrec, order); }
void DemoManager::LoadNativeOverlay() { Ads().LoadNativeOverlay(order); }
void DemoManager::ShowNativeOverlay() { Ads().ShowNativeOverlay(order, "default"); }
void DemoManager::HideNativeOverlay() { Ads().HideNativeOverlay(order); }
void DemoManager::Test() { SetAdPosition(SelectedPos()); }

// Either view may be unassigned; the null test lets the other one still work. The show and hide
// methods below follow the same pattern.
void DemoManager::LoadNative() {
    for (auto* view : {nativeAdsMrec.Get(), nativeAdsBanner.Get()})
        if (view) view->LoadAds();
}

void DemoManager::ShowNative() {
    for (auto* view : {nativeAdsMrec.Get(), nativeAdsBanner.Get()})
        if (view) view->ShowAds("Default");
}

void DemoManager::HideNative() {
    for (auto* view : {nativeAdsMrec.Get(), nativeAdsBanner.Get()})
        if (view) view->HideAds();
}

// The dropdown's entries must be in the order of MrecPos, because the index is cast directly: 5
// becomes CenterLeft and 9 BottomRight. Without a dropdown the index is 0, which is None, and an
// index outside 0 to 9 also gives None.
MrecPos DemoManager::SelectedPos() const {
    const int index = MrecPosDropdown ? MrecPosDropdown->value() : 0;
    return index >= 0 && index <= static_cast<int>(MrecPos::BottomRight) ? static_cast<MrecPos>(index) : MrecPos::None;
}

// Works out the target corner in screen pixels, then converts it to canvas units. Without a
// picture it does nothing.
void DemoManager::SetAdPosition(MrecPos pos) {
    engine::Image* picture = image.Get();
    if (!picture) return;
    engine::RectTransform* rt = picture->rectTransform();
    auto* canvas = picture->gameObject()->GetComponentInParent<engine::Canvas>();
    // Pixels per canvas unit; with no canvas above the picture, units and pixels are taken as
    // equal.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Everything in screen pixels, halves truncated toward zero.
    const int w = static_cast<int>(rt->sizeDelta.x * scale), h = static_cast<int>(rt->sizeDelta.y * scale);
    // Capital W and H are the screen, small w and h the picture; the formulas below depend on not
    // mixing them.
    const int W = engine::Screen::width(), H = engine::Screen::height();
    int x = 0, y = 0;
    // For a 1080 by 1920 screen and a picture of 300 by 250 units at scale 2, w is 600 and h is
    // 500. Center gives x = 540 - 300 = 240 and y = 250 - 960 = -710; BottomRight gives x = 480
    // and y = 500 - 1920 = -1420. TopLeft and None both stay at (0, 0).
    switch (pos) {
        case MrecPos::Top: x = W / 2 - w / 2; break;
        case MrecPos::TopLeft: break;
        case MrecPos::TopRight: x = W - w; break;
        case MrecPos::Center: x = W / 2 - w / 2; y = h / 2 - H / 2; break;
        case MrecPos::CenterLeft: y = h / 2 - H / 2; break;
        case MrecPos::CenterRight: x = W - w; y = h / 2 - H / 2; break;
        case MrecPos::Bottom: x = W / 2 - w / 2; y = h - H; break;
        case MrecPos::BottomLeft: y = h - H; break;
        case MrecPos::BottomRight: x = W - w; y = h - H; break;
        default: break;
    }
    // The point is the picture's top-left corner measured from the screen's top-left corner
    // (y grows upwards, so it is zero or negative); the canvas places it in its own units.
    char text[96];
    // The buffer has room to spare: two int values with two decimals and the fixed text take fewer
    // than 50 characters.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, 0.00)", static_cast<double>(x), static_cast<double>(y));
    engine::Debug::Log(std::string("BBBBBBBBBB ") + text);
    // Anchors and pivot both go to the top-left corner, so that the position set below is the
    // distance between the parent's corner and the picture's. With another pivot the same numbers
    // would place a different point of the picture.
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->pivot = {0.0f, 1.0f};
    // Dividing by the scale undoes the earlier multiplication: 240 pixels at scale 2 become 120
    // units.
    rt->anchoredPosition = {static_cast<float>(x) / scale, static_cast<float>(y) / scale};
}

}  // namespace Vantorix::Base::Ads
