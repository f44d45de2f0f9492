#pragma once
// The AdMob banner: a view loaded hidden, shown and hidden on request, destroyed and reloaded on
// every hide so each showing uses a fresh ad. The MREC controllers derive from it.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsPlacementBase.h"
#include "platform/sdk/AdsBannerView.h"

namespace Vantorix::Base::Ads {

class AdmobBannerController : public AdsPlacementBase {
public:
    std::string _currentLoadRequestId;

    bool IsAdsReady() override { return _bannerView != nullptr; }
    AdsNetworks GetAdsNetworks() override { return AdsNetworks::Admob; }
    AdsType GetAdsType() override { return AdsType::Banner; }
    void LoadAds() override;
    void ShowAds(const std::string& showPosition) override;
    virtual void HideAds();
    const std::shared_ptr<engine::BannerView>& bannerView() const { return _bannerView; }

protected:
    virtual void PreShow() {}
    virtual std::shared_ptr<engine::BannerView> CreateBanner(const std::string& unitId);
    void BannerDestroy();
    void DestroyHeldAd() override { BannerDestroy(); }
    // Hides the shown view and destroys it; false (with the error line) when it is not showing.
    bool HideShown();
    bool IsShowing() const;

    std::shared_ptr<engine::BannerView> _bannerView;

private:
    void OnBannerLoaded(const std::string& requestId);
    void OnBannerLoadFailed(const std::string& requestId, std::optional<engine::AdError> error);
};

}  // namespace Vantorix::Base::Ads
