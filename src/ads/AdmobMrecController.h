#pragma once
// The AdMob medium rectangle: a banner of fixed size, placed by an anchor and an offset in
// density-independent pixels when it is shown.
#include "ads/AdmobBannerController.h"

namespace Vantorix::Base::Ads {

class AdmobMrecController : public AdmobBannerController {
public:
    Vector2Int offset;
    MrecPos mrecPosition = MrecPos::None;

    AdsType GetAdsType() override { return AdsType::Mrec; }
    using AdmobBannerController::ShowAds;
    void ShowAds(MrecPos anchor, Vector2Int at, const std::string& showPosition);
    void SetAdCustomPosition(MrecPos anchor, Vector2Int at);

    // The top-left corner of the ad from the screen's top-left corner, in density-independent
    // pixels, for an ad of w x h pixels on a safe area of safeW x safeH pixels at `scale`.
    static Vector2Int Place(MrecPos anchor, Vector2Int at, float scale, float w, float h, float safeW, float safeH);

protected:
    void PreShow() override { SetAdCustomPosition(mrecPosition, offset); }
    std::shared_ptr<engine::BannerView> CreateBanner(const std::string& unitId) override;
};

}  // namespace Vantorix::Base::Ads
