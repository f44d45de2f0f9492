#pragma once
// The AdMob native overlay: an SDK-rendered native template shown at the bottom edge. Loads are
// tagged with request ids like the other formats, and the held ad is destroyed before a reload.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsPlacementBase.h"
#include "platform/sdk/AdsNativeOverlayAd.h"

namespace Vantorix::Base::Ads {

class AdmobNativeOverlayController : public AdsPlacementBase {
public:
    std::string _currentLoadRequestId;

    bool IsAdsReady() override { return _nativeOverlayAd != nullptr; }
    AdsNetworks GetAdsNetworks() override { return AdsNetworks::Admob; }
    AdsType GetAdsType() override { return AdsType::NativeOverlay; }
    void LoadAds() override;
    void ShowAds(const std::string& showPosition) override;
    void HideAds();
    void RenderAd();
    void SetAdCustomPosition(MrecPos anchor, Vector2Int at);
    const std::shared_ptr<engine::NativeOverlayAd>& nativeOverlayAd() const { return _nativeOverlayAd; }

protected:
    void DestroyHeldAd() override { NativeDestroy(); }
    void NativeDestroy();

private:
    void OnLoadCompleted(const std::string& requestId, std::shared_ptr<engine::NativeOverlayAd> ad,
                         std::optional<engine::AdError> error);
    std::shared_ptr<engine::NativeOverlayAd> _nativeOverlayAd;
};

}  // namespace Vantorix::Base::Ads
