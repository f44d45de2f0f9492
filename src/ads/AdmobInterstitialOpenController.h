#pragma once
// The splash-time interstitial: used once per launch; its close only reports Close (no overlay,
// no continuation, no reload).
#include "ads/AdmobInterstitialController.h"

namespace Vantorix::Base::Ads {

class AdmobInterstitialOpenController : public AdmobInterstitialController {
public:
    AdsType GetAdsType() override { return AdsType::InterOpen; }
    void OnInterClosed() override { SetStatus(AdsEvents::Close); }
};

}  // namespace Vantorix::Base::Ads
