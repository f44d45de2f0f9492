#pragma once
// The facade's ad tunables; the remote configuration writes into them after start-up.
namespace Vantorix::Base::Ads {

struct AdsConfigs {
    bool adInterOnComplete = true;
    bool adInterOnStart = true;
    float timePlayToShowAds = 20.0f;  // seconds between full-screen ads
    float adNativeBannerHeight = 140.0f;
    float adNativeTimeReload = 15.0f;  // seconds
    float adLoadTimeOut = 5.0f;        // seconds
};

}  // namespace Vantorix::Base::Ads
