#pragma once
// The abstract ad network the facade forwards to; the AdMob network controller is the one kind.
#include <functional>
#include <string>

#include "ads/AdsTypes.h"
#include "platform/core/Component.h"
#include "platform/time/Routine.h"

namespace Vantorix::Base::Ads {

class AdsNetworkBase : public engine::Component {
public:
    using Callback = std::function<void()>;

    AdsNetworks networkType = AdsNetworks::None;  // editor value; the code asks GetNetworkType()
    AdsNetworks NetWorkType() { return GetNetworkType(); }

    virtual engine::Routine DoInit() = 0;
    virtual void LoadInterstitial(AdsType interType, PlacementOrder order) = 0;
    virtual void ShowInterstitial(AdsType interType, PlacementOrder order, const std::string& position,
                                  Callback OnClose) = 0;
    virtual void LoadRewarded(PlacementOrder order) = 0;
    virtual void ShowRewarded(PlacementOrder order, const std::string& position, Callback OnRewarded) = 0;
    virtual void LoadAppOpen(PlacementOrder order) = 0;
    virtual void ShowAppOpen(PlacementOrder order, const std::string& position) = 0;
    virtual void LoadBanner(PlacementOrder order) = 0;
    virtual void ShowBanner(PlacementOrder order, const std::string& position) = 0;
    virtual void HideBanner(PlacementOrder order) = 0;
    virtual void LoadMrec(AdsType mrecType, PlacementOrder order) = 0;
    virtual void ShowMrec(AdsType mrecType, PlacementOrder order, MrecPos mrecPosition, Vector2Int offset,
                          const std::string& position) = 0;
    virtual void HideMrec(AdsType mrecType, PlacementOrder order) = 0;
    virtual void HideAllBanner() = 0;
    virtual void HideAllMrec() = 0;
    virtual AdsEvents GetAdsStatus(AdsType adsType, PlacementOrder order) = 0;
    virtual AdsNetworks GetNetworkType() = 0;

    // False while the network's SDK has not started (consent refused it, or its start failed):
    // placements then fail their loads at once instead of calling the SDK.
    virtual bool CanRequestAds() const { return true; }
};

}  // namespace Vantorix::Base::Ads
