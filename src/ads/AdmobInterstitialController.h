#pragma once
// The AdMob interstitial: the caller's close continuation runs once, one second after the close
// behind the loading overlay, while the next interstitial already loads.
#include "ads/AdmobFullScreenController.h"

namespace Vantorix::Base::Ads {

class AdmobInterstitialController : public AdmobFullScreenController {
public:
    // The close callback of the latest show request.
    Callback OnClose;

    AdsType GetAdsType() override { return AdsType::Interstitial; }
    using AdsPlacementBase::ShowAds;
    void ShowAds(const std::string& showPosition, Callback onClose);
    virtual void OnInterClosed();

protected:
    engine::AdFormat SdkFormat() override { return engine::AdFormat::Interstitial; }
    void HandleClosed() override { OnInterClosed(); }
};

}  // namespace Vantorix::Base::Ads
