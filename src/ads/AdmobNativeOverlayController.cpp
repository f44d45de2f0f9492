/*
 * Loads, renders, shows and removes an ad that the SDK draws from a template. LoadAds clears the
 * old ad and tags the request; the completion goes to the main thread, where the shared
 * tagged-load handling receives it together with the held ad. ShowAds renders the template,
 * subscribes the events and shows, and both HideAds and the closed event hide and destroy the ad
 * before reporting the close. Positioning works from the SDK's safe width and the safe area's
 * aspect ratio and needs a held ad.
 */
#include "ads/AdmobNativeOverlayController.h"

#include <cmath>

#include "ads/AdmobFullScreenController.h"
#include "ads/AdsManager.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/ui/Screen.h"

namespace Vantorix::Base::Ads {
namespace {
template <class F>
std::function<void()> Posted(engine::Ref<AdmobNativeOverlayController> self, F work) {
    return [self, work] {
        engine::MainThreadDispatcher::Post([self, work] {
            if (auto* c = self.Get()) work(*c);
        });
    };
}
}  // namespace

void AdmobNativeOverlayController::NativeDestroy() { DestroyAdObject(_nativeOverlayAd); }

void AdmobNativeOverlayController::LoadAds() {
    if (!IsCanLoadAds()) return;
    // An ad on screen stays; one left over from a close is replaced.
    if (_nativeOverlayAd && (Status() == AdsEvents::ShowSuccess || Status() == AdsEvents::Click)) return;
    NativeDestroy();
    AdsPlacementBase::LoadAds();
    if (FailWhenSdkNotStarted()) return;
    const std::string requestId = NewRequestId();
    _currentLoadRequestId = requestId;
    engine::NativeAdOptions options;
    options.mediaAspectRatio = engine::NativeAdOptions::MediaAspectRatio::Any;
    options.adChoicesPlacement = engine::NativeAdOptions::AdChoicesPlacement::TopRight;
    engine::Ref<AdmobNativeOverlayController> self(this);
    // An ad that arrives after the controller is gone is destroyed in the posted work, as no
    // controller is left to own it.
    engine::NativeOverlayAd::Load(
        AdmobFullScreenController::Trim(adsUnitID), engine::AdRequest{}, options,
        [self, requestId](std::shared_ptr<engine::NativeOverlayAd> ad, std::optional<engine::AdError> error) {
            engine::MainThreadDispatcher::Post([self, requestId, ad, error] {
                if (auto* c = self.Get()) c->OnLoadCompleted(requestId, ad, error);
                else if (ad) ad->Destroy();
            });
        });
}

void AdmobNativeOverlayController::OnLoadCompleted(const std::string& requestId,
                                                   std::shared_ptr<engine::NativeOverlayAd> ad,
                                                   std::optional<engine::AdError> error) {
    // Passes the request's own id beside the latest one, so the shared code can tell an older
    // completion from the current one.
    CompleteTaggedLoad(requestId, _currentLoadRequestId, std::move(ad), error, _nativeOverlayAd,
                       "ad failed to load with error : ");
}

void AdmobNativeOverlayController::RenderAd() {
    if (!_nativeOverlayAd) return;
    engine::Debug::Log("Rendering Native Overlay ad.");
    engine::NativeTemplateStyle style;
    style.TemplateId = "small";
    style.MainBackgroundColor = {1, 0, 0, 1};
    style.CallToActionText.BackgroundColor = {0, 1, 0, 1};
    style.CallToActionText.TextColor = {1, 1, 1, 1};
    style.CallToActionText.FontSize = 9;
    style.CallToActionText.Bold = true;
    _nativeOverlayAd->RenderTemplate(style, engine::AdSize::MediumRectangle(), engine::AdPosition::Bottom);
}

void AdmobNativeOverlayController::ShowAds(const std::string& showPosition) {
    if (Status() == AdsEvents::ShowSuccess) {
        AdsManager::LogError(Prefix() + "is showing --> return");
        return;
    }
    position = showPosition;
    RenderAd();
    if (!_nativeOverlayAd || Status() != AdsEvents::LoadAvailable) return ReloadNotReady();
    engine::Ref<AdmobNativeOverlayController> self(this);
    auto& ad = *_nativeOverlayAd;
    ad.OnAdClicked.Add(Posted(self, [](AdmobNativeOverlayController& c) { c.OnAdsClick(); }));
    ad.OnAdPaid.Add([self](engine::AdValue value) {
        engine::MainThreadDispatcher::Post([self, value] {
            auto* c = self.Get();
            if (!c) return;
            if (AdsManager* m = AdsManager::Instance())
                m->LogImpressionData(c->GetAdsNetworks(), c->GetAdsType(), c->adsUnitID, &value);
        });
    });
    ad.OnAdImpressionRecorded.Add(Posted(self, [](AdmobNativeOverlayController& c) { c.OnImpression(); }));
    ad.OnAdFullScreenContentClosed.Add(Posted(self, [](AdmobNativeOverlayController& c) {
        // After the ad's full-screen content closes, the overlay makes way for a fresh one.
        if (c._nativeOverlayAd) c._nativeOverlayAd->Hide();
        c.NativeDestroy();
        c.OnAdsClosed();
    }));
    ad.OnAdFullScreenContentOpened.Add(Posted(self, [](AdmobNativeOverlayController& c) { c.OnAdsShowSuccess(); }));
    ad.Show();
    // Set at once rather than when the posted opened event arrives, so a second ShowAds is refused
    // and HideAds is accepted immediately.
    SetStatus(AdsEvents::ShowSuccess);
}

void AdmobNativeOverlayController::HideAds() {
    // A clicked ad still counts as being on screen, so Click is accepted beside ShowSuccess.
    if ((Status() != AdsEvents::ShowSuccess && Status() != AdsEvents::Click) || !_nativeOverlayAd) {
        AdsManager::LogError(Prefix() + " is not showing --> return");
        return;
    }
    _nativeOverlayAd->Hide();
    NativeDestroy();
    OnAdsClosed();
}

// Derives the free space from the device's safe width and the safe area's aspect ratio, then gives
// the anchor none, half or the whole of it. With D 360, a 1080 x 1920 safe area and a 320 x 50 ad,
// r is 0.5625, W is 40 and H is 640 - 50 = 590; Bottom with offset (0, 10) gives x 20 and y 580.
// The vertical offset is subtracted, so a positive one moves the ad up, unlike in
// AdmobMrecController::Place.
void AdmobNativeOverlayController::SetAdCustomPosition(MrecPos anchor, Vector2Int at) {
    if (!_nativeOverlayAd) return;
    engine::AdsSdk& sdk = engine::AdsSdk::Get();
    float s = sdk.GetDeviceScale();
    int D = sdk.GetDeviceSafeWidth();
    float tw = _nativeOverlayAd->GetTemplateWidthInPixels() / s;
    float th = _nativeOverlayAd->GetTemplateHeightInPixels() / s;
    // Dividing by a scale of zero gives infinity or NaN, and either would make the integer
    // conversions below undefined, so a fixed size is used instead.
    if (!std::isfinite(tw)) tw = 320;
    if (!std::isfinite(th)) th = 50;
    engine::Rect safe = engine::Screen::safeArea();
    // A safe area without width or height would divide by zero below: count it as square.
    float r = safe.width > 0 && safe.height > 0 ? safe.width / safe.height : 1.0f;
    // A width that is not positive is read once more, and a zero on the second reading counts as
    // 832.
    if (D <= 0) {
        D = sdk.GetDeviceSafeWidth();
        if (D == 0) D = 832;
    }
    auto log = [](const char* text, double v) { engine::Debug::Log(text + AdsManager::FormatNumber(v)); };
    log("Overlay device scale ", s);
    log("Overlay ad width ", tw);
    log("Overlay ad height ", th);
    log("Overlay safe width ", safe.width);
    log("Overlay safe height ", safe.height);
    log("Overlay screen ratio safe area ", r);
    log("Overlay device safe width ", D);
    int W = static_cast<int>(static_cast<float>(D) - tw);
    int H = static_cast<int>(static_cast<float>(D) / r - th);
    int W2 = static_cast<int>(W * 0.5), H2 = static_cast<int>(H * 0.5);
    int x = 0, y = 0;
    // Stays at -1 for an anchor without a case, which leaves the position at (0, 0) and the offset
    // unused.
    int col = -1, row = -1;
    switch (anchor) {
        case MrecPos::TopLeft: col = 0; row = 0; break;
        case MrecPos::Top: col = 1; row = 0; break;
        case MrecPos::TopRight: col = 2; row = 0; break;
        case MrecPos::CenterLeft: col = 0; row = 1; break;
        case MrecPos::Center: col = 1; row = 1; break;
        case MrecPos::CenterRight: col = 2; row = 1; break;
        case MrecPos::BottomLeft: col = 0; row = 2; break;
        case MrecPos::Bottom: col = 1; row = 2; break;
        case MrecPos::BottomRight: col = 2; row = 2; break;
        default: break;
    }
    if (col >= 0) {
        x = at.x + (col == 1 ? W2 : col == 2 ? W : 0);
        y = (row == 1 ? H2 : row == 2 ? H : 0) - at.y;
    }
    _nativeOverlayAd->SetTemplatePosition(x, y);
}

}  // namespace Vantorix::Base::Ads
