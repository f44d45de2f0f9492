#pragma once
// Stand-in for the mobile ads SDK (with its native-overlay add-on): initialisation, request
// configuration, the main-thread switch, the ad inspector, device metrics, and the timeline on
// which the ad objects (AdsFullScreenAd.h, AdsBannerView.h, AdsNativeOverlayAd.h) answer.
// Behaviour per unit id comes from ads.json in the data folder (AdsSdkBehaviour.h).
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdsScheduler.h"
#include "platform/sdk/AdsSdkBehaviour.h"
#include "platform/sdk/AdsSdkTypes.h"
#include "platform/sdk/SdkService.h"

namespace engine {

struct AdRequestRecord {
    AdFormat format;
    std::string unitId;
    double time = 0;  // engine real time of the request
};

struct HeldAdLoad {
    std::uint64_t id = 0;
    AdFormat format;
    std::string unitId;
};

class AdsSdk : public SdkService {
public:
    using InitCallback = std::function<void(const InitializationStatus*)>;
    using LoadCompletion = std::function<void(const AdLoadOutcome&)>;

    AdsSdk();
    ~AdsSdk() override;
    static AdsSdk& Get() { return Of<AdsSdk>(); }

    // The SDK's own calls.
    void Initialize(InitCallback onComplete);
    void SetRequestConfiguration(const RequestConfiguration& configuration);
    void SetRaiseAdEventsOnUnityMainThread(bool raise);
    void SetiOSAppPauseOnBackground(bool pause);
    void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed);
    float GetDeviceScale() const;
    int GetDeviceSafeWidth() const;

    // For the ad objects: records a request and answers it as the behaviour says.
    void StartLoad(AdFormat format, const std::string& unitId, LoadCompletion complete);
    // Schedules an SDK callback `delay` seconds from now; `host` runs on the main thread first.
    void Schedule(double delay, std::function<void()> callback, std::function<void()> host = {});
    double Now() const;
    void NoteFullScreen(bool opened);

    // For tests and local runs.
    AdsSdkBehaviour& behaviour() { return behaviour_; }
    bool initialized() const;
    bool raiseOnMainThread() const;
    const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    std::vector<AdRequestRecord> Requests() const;
    std::size_t RequestCount(const std::string& unitId) const;
    std::vector<HeldAdLoad> HeldLoads() const;
    // Answers a held load now (delivered in the next frame's input step), in any order.
    bool CompleteHeld(std::uint64_t id, const AdLoadOutcome& outcome);
    int fullScreenOnScreen() const;
    // Pauses the application while a full-screen ad is up (on by default).
    void SetHostPauseEmulation(bool on) { hostPause_ = on; }
    bool hostPauseEmulation() const { return hostPause_; }
    void SetDevice(float scale, int safeWidthDp);
    // In a window a full-screen show is drawn as an overlay that the player closes; headless it
    // closes after its scripted duration. Tests can force either (nullopt: follow the window).
    bool DrawsFullScreenOverlay() const;
    void SetFullScreenOverlay(std::optional<bool> on);
    std::size_t PendingCallbacks() const { return scheduler_.Pending(); }
    void NewLaunch() override;

    void Input() override;

private:
    mutable std::mutex mutex_;
    AdsSdkBehaviour behaviour_;
    AdsScheduler scheduler_;
    RequestConfiguration requestConfiguration_;
    std::vector<AdRequestRecord> requests_;
    struct Held {
        HeldAdLoad info;
        LoadCompletion complete;
    };
    std::vector<Held> held_;
    std::uint64_t nextHeld_ = 1;
    bool initialized_ = false;
    bool raiseOnMain_ = false;
    bool hostPause_ = true;
    int fullScreen_ = 0;
    float scale_ = 3.0f;
    int safeWidth_ = 0;  // 0: the screen's width
    std::optional<bool> overlay_;
};

}  // namespace engine
