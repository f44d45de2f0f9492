#pragma once
// The native ad templates that screens put their native ad view in: a rectangle (image above,
// then icon, headline, advertiser, body, stars and the call-to-action) and a banner strip
// (icon, headline, body and stars, the call-to-action at the right). Registered as templates
// "ads/NativeAdRectangle" and "ads/NativeAdBanner"; the root holds the AdmobNativeController and
// its "container" child is what the view shows and hides.
#include <string>

#include "ads/AdmobNativeController.h"
#include "ads/AdsTypes.h"
#include "platform/core/GameObject.h"

inline constexpr const char* kNativeAdRectangleTemplate = "ads/NativeAdRectangle";
inline constexpr const char* kNativeAdBannerTemplate = "ads/NativeAdBanner";

enum class NativeAdLayout { Rectangle, Banner };

struct NativeAdViewOptions {
    std::string name = "nativeAds";
    NativeAdLayout layout = NativeAdLayout::Rectangle;
    Vantorix::Base::Ads::PlacementOrder order = Vantorix::Base::Ads::PlacementOrder::One;
    std::string positionNative = "default";
    bool isShowOnLoaded = true;
    bool isShowOnLoadFailed = false;
};

// Builds the view under `parent`; call inside a batch (a scene or template build) so the view
// wakes with its fields set.
Vantorix::Base::Ads::AdmobNativeController* BuildNativeAdView(engine::GameObject* parent,
                                                              const NativeAdViewOptions& options);
void RegisterNativeAdTemplates();
