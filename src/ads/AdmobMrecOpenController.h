#pragma once
// The splash-time MREC beside the brand screen: used once, so its hide destroys it without a reload.
#include "ads/AdmobMrecController.h"

namespace Vantorix::Base::Ads {

class AdmobMrecOpenController : public AdmobMrecController {
public:
    AdsType GetAdsType() override { return AdsType::MrecOpen; }
    void HideAds() override {
        if (HideShown()) SetStatus(AdsEvents::Close);
    }
};

}  // namespace Vantorix::Base::Ads
