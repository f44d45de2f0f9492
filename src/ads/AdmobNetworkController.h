/*
 * Keeps one list of controllers per ad format and exposes them through the AdsNetworkBase
 * interface. AdsManager::DoInit awaits DoInit here, and later facade calls arrive with an AdsType
 * or PlacementOrder that the Pick helpers turn into a single controller. The start-up state lives
 * in status_, which CanRequestAds reports; the manager tracks its own status separately.
 */
#pragma once
// The AdMob network: creates one placement controller per configured placement, runs the
// consent step, starts the ads SDK only when consent allows ad requests, and routes every facade
// call by format and placement order.
#include <string>
#include <vector>

#include "ads/AdmobAppOpenController.h"
#include "ads/AdmobBannerController.h"
#include "ads/AdmobInterstitialController.h"
#include "ads/AdmobInterstitialOpenController.h"
#include "ads/AdmobMrecController.h"
#include "ads/AdmobMrecOpenController.h"
#include "ads/AdmobNativeOverlayController.h"
#include "ads/AdmobRewardedController.h"
#include "ads/AdsNetworkBase.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdsSdkTypes.h"
#include "platform/sdk/ConsentSdk.h"

namespace Vantorix::Base::Ads {

// Selects the log prefix that Tag returns.
enum class TagLog { UMP = 0, ADMOB = 1 };

class AdmobNetworkController : public AdsNetworkBase {
public:
    // Longest waits of the start-up, in real seconds: the consent step (it may show a form) and
    // the SDK's start. Past them the start-up goes on as if the answer were negative.
    static constexpr double kConsentWaitLimit = 60.0;
    static constexpr double kSdkStartWaitLimit = 30.0;

    bool isChecking = false;
    std::vector<std::string> testDevicesIDAds;
    engine::DebugGeography debugGeography = engine::DebugGeography::Disabled;
    std::vector<std::string> testDeivesIDConsent;
    // Holding a Ref does not keep a controller alive: Get can return null once the object is gone,
    // so test the result before using it.
    std::vector<engine::Ref<AdmobInterstitialController>> interList;
    std::vector<engine::Ref<AdmobRewardedController>> rewardedList;
    std::vector<engine::Ref<AdmobAppOpenController>> appOpenList;
    std::vector<engine::Ref<AdmobBannerController>> bannerList;
    std::vector<engine::Ref<AdmobMrecController>> mrecList;
    std::vector<engine::Ref<AdmobMrecOpenController>> mrecOpenList;
    std::vector<engine::Ref<AdmobInterstitialOpenController>> interOpenList;
    std::vector<engine::Ref<AdmobNativeOverlayController>> nativeOverlayList;

    // Read this for AdMob's own outcome. AdsManager becomes Initialized when the start-up routines
    // have ended, without looking at this value.
    InitiationStatus status() const { return status_; }

    // AdsManager awaits this routine, so the next network's start-up begins only after this one
    // ends.
    engine::Routine DoInit() override;
    void LoadInterstitial(AdsType interType, PlacementOrder order) override;
    // The minimum gap between full-screen ads is checked in AdsManager::ShowInterstitial, so a
    // caller that comes here directly bypasses that check.
    void ShowInterstitial(AdsType interType, PlacementOrder order, const std::string& position, Callback OnClose) override;
    void LoadRewarded(PlacementOrder order) override;
    void ShowRewarded(PlacementOrder order, const std::string& position, Callback OnRewarded) override;
    void LoadAppOpen(PlacementOrder order) override;
    void ShowAppOpen(PlacementOrder order, const std::string& position) override;
    void LoadBanner(PlacementOrder order) override;
    void ShowBanner(PlacementOrder order, const std::string& position) override;
    void HideBanner(PlacementOrder order) override;
    void LoadMrec(AdsType mrecType, PlacementOrder order) override;
    void ShowMrec(AdsType mrecType, PlacementOrder order, MrecPos mrecPosition, Vector2Int offset,
                  const std::string& position) override;
    void HideMrec(AdsType mrecType, PlacementOrder order) override;
    // The facade calls this and HideAllMrec just before ShowAppOpen, so that neither format stays
    // up around the app-open ad.
    void HideAllBanner() override;
    void HideAllMrec() override;
    // Can be called while DoInit is still waiting, because the facade logs its unfinished state
    // but still forwards the query. The controller lists may not be filled at that point.
    AdsEvents GetAdsStatus(AdsType adsType, PlacementOrder order) override;
    AdsNetworks GetNetworkType() override { return AdsNetworks::Admob; }
    // False in the other three states, including while the start-up is still running.
    bool CanRequestAds() const override { return status_ == InitiationStatus::Initialized; }

    // The native overlay calls are not reached through AdsNetworkBase; AdsManager casts to this
    // class to make them.
    void LoadNativeOverlay(PlacementOrder order);
    void ShowNativeOverlay(PlacementOrder order, const std::string& position);
    void HideNativeOverlay(PlacementOrder order);
    void OpenAdInspector();

    // Static, with both flags and all four lists passed in, so the choice needs no controller
    // instance.
    static std::vector<Placement> GetAdUnitIds(bool isIOS, bool isAdmobTest, const std::vector<Placement>& iosIds,
                                               const std::vector<Placement>& androidIds,
                                               const std::vector<Placement>& iosTestIds,
                                               const std::vector<Placement>& androidTestIds);
    static int GetPlacementIndex(PlacementOrder order, int listCount);
    engine::Routine RequestUMP();

private:
    template <class T>
    void CreateAdController(const std::vector<Placement>& placements, std::vector<engine::Ref<T>>& adList,
                            const char* className);
    template <class T>
    static bool IsListExist(const std::vector<engine::Ref<T>>& list, const char* className);
    // The raw pointer is borrowed from a Ref. Use it at once rather than keeping it across a wait
    // or a posted callback.
    template <class T>
    static T* Pick(const std::vector<engine::Ref<T>>& list, PlacementOrder order, const char* className);
    AdmobInterstitialController* PickInter(AdsType interType, PlacementOrder order);
    AdmobMrecController* PickMrec(AdsType mrecType, PlacementOrder order);

    // An empty optional means the update reported no error.
    void OnConsentInfoUpdated(std::optional<engine::FormError> error);
    void OnSdkInitialized(std::optional<engine::InitializationStatus> status);
    // The trailing space is part of the tag, so the message can be appended directly.
    static std::string Tag(TagLog tag) { return tag == TagLog::UMP ? "UMP " : "ADMOB "; }
    static std::string ConsentStatusCaps();

    InitiationStatus status_ = InitiationStatus::NotInitialized;
};

}  // namespace Vantorix::Base::Ads
