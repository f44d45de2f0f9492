#pragma once
// What the AdMob full-screen formats (app-open, interstitial, rewarded) share: one SDK ad object
// at a time, loads tagged with a request id (older completions are dropped), every SDK event
// moved onto the main thread, and the one-second overlay with the caller's continuation.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsPlacementBase.h"
#include "platform/sdk/AdsFullScreenAd.h"
#include "platform/time/Routine.h"

namespace Vantorix::Base::Ads {

class AdmobFullScreenController : public AdsPlacementBase {
public:
    using Callback = std::function<void()>;

    std::string _currentLoadRequestId;

    bool IsAdsReady() override { return heldAd_ && heldAd_->CanShowAd(); }
    AdsNetworks GetAdsNetworks() override { return AdsNetworks::Admob; }
    void LoadAds() override;
    const std::shared_ptr<engine::FullScreenAd>& heldAd() const { return heldAd_; }

    // The SDK's trimmed form of a unit id.
    static std::string Trim(const std::string& id);
    // Shows the global overlay for one second and runs `continuation` when it is full. Without an
    // overlay in the scene the continuation still runs, one real second later.
    void ShowOverlayThen(Callback continuation);

protected:
    virtual engine::AdFormat SdkFormat() = 0;
    virtual const char* LoadFailedText() { return "ad failed to load with error : "; }
    // The posted close work of the format.
    virtual void HandleClosed() = 0;

    void DestroyHeldAd() override;
    // Subscribes the six events and shows; `onReward` only for rewarded ads.
    void ShowHeldAd(std::function<void(engine::Reward)> onReward = nullptr);
    void Post(std::function<void(AdmobFullScreenController&)> work);
    void EndFullScreen();

    std::shared_ptr<engine::FullScreenAd> heldAd_;

private:
    void OnLoadCompleted(const std::string& requestId, std::shared_ptr<engine::FullScreenAd> ad,
                         std::optional<engine::AdError> error);
    engine::Routine RunAfterRealSecond(Callback continuation);
    bool onScreen_ = false;
};

}  // namespace Vantorix::Base::Ads
