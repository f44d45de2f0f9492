/*
 * Plays a native overlay ad from scripted outcomes. Load hands the request to AdsSdk::StartLoad
 * and, on a fill, passes the caller a new shared object. The caller renders a template and then
 * shows it, in that order, because Show stops early while nothing is rendered. The first effective
 * Show takes the unit's next show outcome and posts its events to the SDK's timeline, so they are
 * raised from AdsSdk::Input and not inside Show.
 */
#include "platform/sdk/AdsNativeOverlayAd.h"

#include <atomic>

#include "platform/sdk/AdsSdk.h"

namespace engine {

void NativeOverlayAd::Load(const std::string& unitId, const AdRequest&, const NativeAdOptions&, LoadCallback onLoaded) {
    AdsSdk::Get().StartLoad(AdFormat::NativeOverlay, unitId, [unitId, onLoaded](const AdLoadOutcome& outcome) {
        // Shared by the completions of all loads, which may run on the worker or the main thread,
        // hence atomic. It advances only when an ad is created.
        static std::atomic<int> n{0};
        if (!onLoaded) return;
        if (!outcome.fill) return onLoaded(nullptr, AdError{outcome.errorCode, outcome.error});
        onLoaded(std::make_shared<NativeOverlayAd>(unitId, "stand-in-native-" + std::to_string(++n)), std::nullopt);
    });
}

NativeOverlayAd::NativeOverlayAd(std::string unitId, std::string responseId)
    : unitId_(std::move(unitId)), responseId_(std::move(responseId)) {}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, AdSize size, AdPosition position) {
    AdsSdk::Get().journal().Record("RenderTemplate", "call", style.TemplateId);
    style_ = style;
    size_ = size;
    position_ = position;
    // Rendering after Destroy leaves this false, so both size getters return 0.
    rendered_ = !destroyed_;
}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, AdSize size, int x, int y) {
    RenderTemplate(style, size, AdPosition::Custom);
    x_ = x;
    y_ = y;
}

void NativeOverlayAd::Show() {
    AdsSdk& sdk = AdsSdk::Get();
    sdk.journal().Record("ShowNativeOverlay", "call", unitId_);
    if (destroyed_ || !rendered_) return;
    visible_ = true;
    // Showing again after Hide only makes the ad visible; the outcome is taken once per object.
    if (impressionDone_) return;
    impressionDone_ = true;
    AdShowOutcome outcome = sdk.behaviour().NextShow(unitId_);
    // Keeps the ad alive until its posted events have run. The object must already be owned by a
    // shared_ptr, or this throws std::bad_weak_ptr.
    auto self = shared_from_this();
    bool clicked = false;
    for (AdShowStep step : outcome.steps) {
        if (step == AdShowStep::Impression) sdk.Schedule(0.0, [self] { self->OnAdImpressionRecorded.Raise(); });
        if (step == AdShowStep::Paid) {
            AdValue v = outcome.paid;
            sdk.Schedule(0.0, [self, v] { self->OnAdPaid.Raise(v); });
        }
        if (step == AdShowStep::Clicked) clicked = true;
    }
    // Full-screen content only follows a click.
    if (clicked) {
        // With a duration of 2.0 the click and the opening come at 1.0 s and the closing at 2.0 s.
        sdk.Schedule(outcome.duration * 0.5, [self] {
            self->OnAdClicked.Raise();
            self->OnAdFullScreenContentOpened.Raise();
        });
        sdk.Schedule(outcome.duration, [self] { self->OnAdFullScreenContentClosed.Raise(); });
    }
}

void NativeOverlayAd::Hide() {
    AdsSdk::Get().journal().Record("HideNativeOverlay", "call", unitId_);
    visible_ = false;
}

void NativeOverlayAd::Destroy() {
    AdsSdk::Get().journal().Record("DestroyNativeOverlay", "call", unitId_);
    destroyed_ = true;
    visible_ = false;
}

float NativeOverlayAd::GetTemplateWidthInPixels() const {
    return rendered_ ? static_cast<float>(size_.Width) * AdsSdk::Get().GetDeviceScale() : 0.0f;
}
float NativeOverlayAd::GetTemplateHeightInPixels() const {
    return rendered_ ? static_cast<float>(size_.Height) * AdsSdk::Get().GetDeviceScale() : 0.0f;
}

void NativeOverlayAd::SetTemplatePosition(int x, int y) {
    position_ = AdPosition::Custom;
    x_ = x;
    y_ = y;
}

void NativeOverlayAd::SetTemplatePosition(AdPosition position) { position_ = position; }

}  // namespace engine
