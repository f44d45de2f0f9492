/*
 * Keeps the state of one banner and turns the SDK's scripted outcomes into its events. A filled
 * load marks the view loaded, visible and owing one impression; the next Show settles that debt
 * and schedules the impression, paid and click events. Pending callbacks hold the view by shared
 * pointer, so it must be owned by a shared_ptr before LoadAd is called.
 */
#include "platform/sdk/AdsBannerView.h"

#include <algorithm>
#include <cmath>

#include "platform/sdk/AdsSdk.h"

namespace engine {

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {
    AdsSdk::Get().journal().Record("CreateBannerView", "call", unitId_);
}

BannerView::BannerView(std::string unitId, AdSize size, int x, int y)
    : unitId_(std::move(unitId)), size_(size), position_(AdPosition::Custom), x_(x), y_(y) {
    AdsSdk::Get().journal().Record("CreateBannerView", "call", unitId_);
}

AdSize BannerView::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    // The height is 0.15625 of the width, rounded and held between 50 and 90: a width of 400 gives
    // 62.5, rounded to 63, and 720 gives 112.5, cut to 90. FullWidth, zero and negative widths
    // take the device's safe width.
    if (width == FullWidth || width <= 0) width = AdsSdk::Get().GetDeviceSafeWidth();
    int height = std::clamp(static_cast<int>(std::lround(width * 0.15625)), 50, 90);
    return {width, height, AdSize::Type::AnchoredAdaptive};
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    auto self = shared_from_this();
    AdsSdk::Get().StartLoad(AdFormat::Banner, unitId_, [self](const AdLoadOutcome& outcome) {
        // The view may be destroyed between the request and its answer; a late answer then raises
        // nothing.
        if (self->destroyed_) return;
        // A failed refresh leaves an earlier ad loaded and its visibility as it was.
        if (!outcome.fill) {
            self->OnBannerAdLoadFailed.Raise(AdError{outcome.errorCode, outcome.error});
            return;
        }
        self->loaded_ = true;
        self->visible_ = true;
        self->impressionDue_ = true;
        self->OnBannerAdLoaded.Raise();
    });
}

void BannerView::Show() {
    AdsSdk& sdk = AdsSdk::Get();
    sdk.journal().Record("ShowBanner", "call", unitId_);
    if (destroyed_) return;
    visible_ = true;
    // Showing again after a Hide records no second impression; only another filled load makes one
    // due.
    if (!loaded_ || !impressionDue_) return;
    impressionDue_ = false;
    AdShowOutcome outcome = sdk.behaviour().NextShow(unitId_);
    auto self = shared_from_this();
    for (AdShowStep step : outcome.steps) {
        if (step == AdShowStep::Impression) sdk.Schedule(0.0, [self] { self->OnAdImpressionRecorded.Raise(); });
        if (step == AdShowStep::Paid) {
            AdValue v = outcome.paid;
            sdk.Schedule(0.0, [self, v] { self->OnAdPaid.Raise(v); });
        }
        if (step == AdShowStep::Clicked) sdk.Schedule(outcome.duration * 0.5, [self] { self->OnAdClicked.Raise(); });
    }
}

void BannerView::Hide() {
    AdsSdk::Get().journal().Record("HideBanner", "call", unitId_);
    visible_ = false;
}

void BannerView::Destroy() {
    AdsSdk::Get().journal().Record("DestroyBanner", "call", unitId_);
    destroyed_ = true;
    visible_ = false;
}

float BannerView::GetWidthInPixels() const { return static_cast<float>(size_.Width) * AdsSdk::Get().GetDeviceScale(); }
float BannerView::GetHeightInPixels() const { return static_cast<float>(size_.Height) * AdsSdk::Get().GetDeviceScale(); }

void BannerView::SetPosition(int x, int y) {
    position_ = AdPosition::Custom;
    x_ = x;
    y_ = y;
}

void BannerView::SetPosition(AdPosition position) { position_ = position; }

}  // namespace engine
