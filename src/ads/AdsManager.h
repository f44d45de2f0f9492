#pragma once
// The one entry point through which the game loads, shows and hides ads: it checks the start,
// applies the time gate for full-screen ads, routes calls to the default network, reports every
// placement status change (log line and analytics event) and turns paid events into impression
// and revenue records. Kept across scene loads.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsConfigs.h"
#include "ads/AdsNetworkBase.h"
#include "ads/AdsSettings.h"
#include "ads/AdsTypes.h"
#include "base/MonoSingleton.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdsSdkTypes.h"
#include "platform/time/Routine.h"

namespace Vantorix::Base::Ads {

class AdmobNetworkController;

class AdsManager : public PersistentMonoSingleton<AdsManager> {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kLogPrefix = "AdsManager------: ";

    AdsManager();

    std::vector<engine::Ref<AdsNetworkBase>> adsNetworks;
    AdsConfigs adsConfigs;

    void LoadInterstitial(AdsType interType, PlacementOrder order);
    void ShowInterstitial(AdsType interType, PlacementOrder order, const std::string& position, Callback OnClose);
    void LoadRewarded(PlacementOrder order);
    void ShowRewarded(PlacementOrder order, const std::string& position, Callback OnRewarded);
    void LoadAppOpen(PlacementOrder order);
    void ShowAppOpen(PlacementOrder order, const std::string& position);
    void LoadBanner(PlacementOrder order);
    void ShowBanner(PlacementOrder order, const std::string& position);
    void HideBanner(PlacementOrder order);
    void LoadMrec(AdsType mrecType, PlacementOrder order);
    void ShowMrec(AdsType mrecType, PlacementOrder order, MrecPos mrecPosition, Vector2Int offset,
                  const std::string& position);
    void HideMrec(AdsType mrecType, PlacementOrder order);
    void LoadNativeOverlay(PlacementOrder order);
    void ShowNativeOverlay(PlacementOrder order, const std::string& position);
    void HideNativeOverlay(PlacementOrder order);
    AdsEvents GetAdsStatus(AdsType adsType, PlacementOrder order);
    bool IsInitialized();
    void Init();
    engine::Routine DoInit();

    void SetStatus(AdsNetworks network, AdsType adsType, const std::string& adsUnitID, const std::string& position,
                   AdsEvents adEvent, AdsNetworks networks);
    // `value` is the SDK's paid value, or null.
    void LogImpressionData(AdsNetworks network, AdsType adsType, const std::string& adsUnitID,
                           const engine::AdValue* value);

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogException(const std::exception& e);

    bool IsTimeToShowAd();
    // Throws when the settings asset is missing: a configuration error.
    AdsSettings& SettingsAds();
    void SetSettingsAds(std::shared_ptr<AdsSettings> settings) { settingsAds_ = std::move(settings); }
    AdsNetworks DefaultMediation();
    InitiationStatus status() const { return status_; }
    double lastTimeShowAd() const { return lastTimeShowAd_; }

    // Our own full-screen ads tell the facade while they are up, so the resume that ends one
    // does not show an app-open ad on top.
    void NoteFullScreenShowing(bool showing);
    int fullScreenShowing() const { return fullScreenShowing_; }

    // The number as the game's texts print it: 5, 0.125, 19.5.
    static std::string FormatNumber(double value);
    // The settings' retry count (2 when there is no manager or asset).
    static int AutoReLoadMax();

    void OnApplicationPause(bool paused) override;

private:
    AdsNetworkBase* GetNetwork(AdsNetworks network);
    AdmobNetworkController* AdmobNetwork();
    engine::Routine IEShowAppOpen();

    std::shared_ptr<AdsSettings> settingsAds_;
    double lastTimeShowAd_ = 0;  // on the engine's monotonic real-time clock
    InitiationStatus status_ = InitiationStatus::NotInitialized;
    int fullScreenShowing_ = 0;
};

}  // namespace Vantorix::Base::Ads
