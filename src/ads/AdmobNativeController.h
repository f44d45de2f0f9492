#pragma once
// A native ad drawn by the game's own UI: a component on a screen's ad template that loads native
// ads through the native-ads add-on, fills the template (image, icon, texts, star bar, call to
// action), registers its parts for click and impression tracking and refreshes itself every
// `timeAutoReload` seconds while shown. It takes its placement from the ads settings when created;
// screens call LoadAds themselves.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsPlacementBase.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdsNativeAd.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantorix::Base::Ads {

class AdmobNativeController : public AdsPlacementBase {
public:
    std::shared_ptr<engine::NativeAd> _nativeAd;
    engine::Ref<engine::GameObject> container;
    PlacementOrder _order = PlacementOrder::One;
    std::string positionNative = "default";
    float timeAutoReload = 15.0f;
    bool isCLosedByHide = false;
    engine::Ref<engine::Image> adImage;
    engine::Sprite defaultAdImageSprite;
    engine::Ref<engine::BoxCollider2D> adImageCollider;
    engine::Ref<engine::Image> callToAction;
    engine::Ref<engine::Text> callToActionText;
    engine::Ref<engine::Image> adChoice;
    engine::Sprite defaultAdChoiceSprite;
    engine::Ref<engine::Image> adIcon;
    engine::Sprite defaultAdIconSprite;
    engine::Ref<engine::Text> advertiser, adHeadline, adBody, store;
    engine::Ref<engine::Image> starFilling;
    engine::Ref<engine::Text> price;
    bool isShowOnLoaded = false;
    bool isShowOnLoadFailed = false;
    std::function<void()> onClick;
    std::string _currentLoadRequestId;
    std::string _loadRequestId;

    bool IsAdsReady() override { return _nativeAd != nullptr; }
    AdsNetworks GetAdsNetworks() override { return AdsNetworks::Admob; }
    AdsType GetAdsType() override { return AdsType::Native; }
    void LoadAds() override;
    void ShowAds(const std::string& showPosition) override;
    void ShowAds() { ShowAds(position); }
    void HideAds();
    void NativeDestroy();
    void FetchData();
    void CancelReloadAds() { CancelInvoke("LoadAds"); }
    void DelayReloadAd(float seconds);

    // The star bar's fill for a rating: five stars fill it; no usable rating shows 0.85.
    static float StarFill(double rating);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnAdsLoadFailed(const std::optional<std::string>& message) override;
    void DestroyHeldAd() override { NativeDestroy(); }

private:
    void OnNativeLoaded(const std::string& requestId, std::shared_ptr<engine::NativeAd> ad);
    void OnNativeLoadFailed(const std::string& requestId, const engine::AdError& error);
    void OnNativeImpression() { OnImpression(); }
    void OnNativeClick();
    void OnNativeClose();
    void OnAdsPaid(const engine::AdValue& value);
    // When the AdMob network exists but its SDK did not start, a load fails without a request.
    bool SdkRefusesRequests();
    engine::Sprite SpriteOf(const std::shared_ptr<engine::Texture>& texture);

    std::shared_ptr<engine::AdLoader> _adLoader;
    std::vector<std::string> spriteIds_;
};

}  // namespace Vantorix::Base::Ads
