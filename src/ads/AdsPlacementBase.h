#pragma once
// One configured ad placement: its unit ids and which one the next load uses, its status with one
// report to the facade per change, the load time-out, the retries over the unit ids with growing
// delays, and the reload after a close. Format controllers fill in the SDK work.
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsSettings.h"
#include "ads/AdsTypes.h"
#include "platform/core/Component.h"
#include "platform/sdk/AdsSdkTypes.h"

namespace Vantorix::Base::Ads {

class AdsPlacementBase : public engine::Component {
public:
    Placement placement;
    int adsUnitIDIndex = 0;
    std::string adsUnitID;
    std::string position = "default";
    int reloadCount = 0;

    const Placement& GetPlacement() const { return placement; }
    void SetPlacement(const Placement& p) { placement = p; }
    AdsEvents Status() const { return status_; }
    bool IsReady() { return IsAdsReady(); }
    bool IsAvailable() const { return status_ == AdsEvents::LoadAvailable; }
    bool IsAdsAvailable() const { return IsAvailable(); }

    virtual bool IsAdsReady() = 0;
    virtual void Init(const Placement& p);
    virtual AdsNetworks GetAdsNetworks() = 0;
    virtual AdsType GetAdsType() = 0;
    virtual void LoadAds();
    virtual void OnAdsLoadAvailable();
    virtual void ShowAds(const std::string& showPosition);
    virtual void OnAdsShowSuccess();
    virtual void OnAdsShowFailed(const std::optional<std::string>& message);
    virtual void OnAdsClosed();
    virtual void OnAdsClick();
    virtual void OnImpression();

    // A fresh random GUID in its text form: the id of one load request.
    static std::string NewRequestId();

protected:
    virtual void OnAdsLoadFailed(const std::optional<std::string>& message);
    virtual void OnAdsLoadTimeOut();

    bool IsCanLoadAds();
    void StartHandleTimeout();
    void StopHandleTimeout();
    void SetStatus(AdsEvents value);
    void HandleTimeOut();

    // "Admob_Rewarded ": the network and format names that start every placement line.
    std::string Prefix();
    // Right after a load was allowed: when the network's SDK did not start, the load fails at
    // once (and goes through the retries) without a request. True when it failed.
    bool FailWhenSdkNotStarted();
    // The not-ready branch of a show. A held ad the SDK can no longer show (expired, used) is
    // destroyed first, so the placement can load again instead of staying LoadAvailable.
    void ReloadNotReady();
    virtual void DestroyHeldAd() {}

    // Destroys an SDK ad object (a throw is logged and the caller goes on) and lets go of it.
    template <class Ad>
    static void DestroyAdObject(std::shared_ptr<Ad>& ad) {
        if (!ad) return;
        try {
            ad->Destroy();
        } catch (const std::exception& e) {
            LogDestroyFailed(e);
        }
        ad.reset();
    }
    // The answer to a tagged load. One for an older request changes nothing (its ad is destroyed);
    // otherwise the time-out stops and the ad is kept in `slot`, or the failure goes to the retries.
    template <class Ad>
    void CompleteTaggedLoad(const std::string& requestId, const std::string& currentRequestId, std::shared_ptr<Ad> ad,
                            const std::optional<engine::AdError>& error, std::shared_ptr<Ad>& slot,
                            const char* failedText) {
        if (requestId != currentRequestId) {
            if (ad) ad->Destroy();
            return;
        }
        StopHandleTimeout();
        if (error) return OnLoadAnswerError(failedText, *error);
        if (!ad) return OnLoadAnswerEmpty();
        LogLoadedResponse(ad->GetResponseInfo().ToString());
        slot = std::move(ad);
        OnAdsLoadAvailable();
    }

private:
    static void LogDestroyFailed(const std::exception& e);
    void OnLoadAnswerError(const char* failedText, const engine::AdError& error);
    void OnLoadAnswerEmpty();
    void LogLoadedResponse(const std::string& response);

    AdsEvents status_ = AdsEvents::None;
};

}  // namespace Vantorix::Base::Ads
