#pragma once
// The AdMob app-open ad: after its close a one-second overlay without continuation, and a reload.
#include "ads/AdmobFullScreenController.h"

namespace Vantorix::Base::Ads {

class AdmobAppOpenController : public AdmobFullScreenController {
public:
    AdsType GetAdsType() override { return AdsType::AppOpen; }
    void ShowAds(const std::string& showPosition) override;

protected:
    engine::AdFormat SdkFormat() override { return engine::AdFormat::AppOpen; }
    const char* LoadFailedText() override { return "failed to load with error : "; }
    void HandleClosed() override;
};

}  // namespace Vantorix::Base::Ads
