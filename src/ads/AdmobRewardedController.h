#pragma once
// The AdMob rewarded ad: the caller's reward continuation runs one second after the reward was
// earned (behind the loading overlay), independent of the close; a close only reloads.
#include "ads/AdmobFullScreenController.h"

namespace Vantorix::Base::Ads {

class AdmobRewardedController : public AdmobFullScreenController {
public:
    AdsType GetAdsType() override { return AdsType::Rewarded; }
    using AdsPlacementBase::ShowAds;
    void ShowAds(const std::string& showPosition, Callback onRewarded);

protected:
    engine::AdFormat SdkFormat() override { return engine::AdFormat::Rewarded; }
    void HandleClosed() override { OnAdsClosed(); }
};

}  // namespace Vantorix::Base::Ads
