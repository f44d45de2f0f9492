#pragma once
// The ads SDK stand-in's full-screen ad object (app-open, interstitial, rewarded): loaded by
// unit id with a completion (ad or error), shown once, destroyed by its owner. A show pauses the
// application while the ad is up (the host emulation) and runs the unit's scripted steps; headless,
// the ad closes after its scripted duration, in a window when the player closes its overlay.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdsSdkBehaviour.h"
#include "platform/sdk/AdsSdkTypes.h"

namespace engine {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    // The completion comes through the SDK's timeline (worker thread unless raised on main).
    static void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);

    FullScreenAd(AdFormat format, std::string unitId, double expiresAt, std::string responseId);

    bool CanShowAd() const;
    void Show();
    // Rewarded ads: `onReward` runs when the user earned the reward.
    void Show(std::function<void(Reward)> onReward);
    void Destroy();
    ResponseInfo GetResponseInfo() const { return {responseId_}; }

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    bool destroyed() const { return destroyed_; }
    bool shown() const { return shown_; }

    AdEvent<> OnAdClicked;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<AdError> OnAdFullScreenContentFailed;
    AdEvent<> OnAdFullScreenContentClosed;

private:
    // One show in a window: closed by the player, and whether the host was paused for it.
    struct ShowState {
        std::atomic<bool> closed{false};
        std::atomic<bool> hostTaken{false};
    };
    void Run(const AdShowOutcome& outcome, std::function<void(Reward)> onReward);
    void OpenOverlay(std::shared_ptr<ShowState> show, bool pause);

    AdFormat format_;
    std::string unitId_;
    double expiresAt_;
    std::string responseId_;
    bool shown_ = false;
    bool destroyed_ = false;
};

using AppOpenAd = FullScreenAd;
using InterstitialAd = FullScreenAd;
using RewardedAd = FullScreenAd;

}  // namespace engine
