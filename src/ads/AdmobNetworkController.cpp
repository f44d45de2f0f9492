/*
 * Starts the AdMob side and routes requests to the per-format controllers. DoInit builds the
 * controllers from the settings, waits for the consent check and then for the SDK, and status_
 * carries the outcome. The answers come back as posted work: OnConsentInfoUpdated or the form's
 * callback ends the consent check by clearing isChecking, OnSdkInitialized ends the start by
 * changing status_, and both waits have a time limit. The load, show and hide calls turn a
 * placement order into a list position through Pick and do nothing further when it finds no
 * controller.
 */
#include "ads/AdmobNetworkController.h"

#include <algorithm>
#include <cctype>

#include "ads/AdsManager.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/time/Time.h"

namespace Vantorix::Base::Ads {

// The test flag is looked at before the platform, so with it set the two live lists are not
// consulted. An empty chosen list is returned as it is, without falling back to another set.
std::vector<Placement> AdmobNetworkController::GetAdUnitIds(bool isIOS, bool isAdmobTest,
                                                            const std::vector<Placement>& iosIds,
                                                            const std::vector<Placement>& androidIds,
                                                            const std::vector<Placement>& iosTestIds,
                                                            const std::vector<Placement>& androidTestIds) {
    if (isAdmobTest) return isIOS ? iosTestIds : androidTestIds;
    return isIOS ? iosIds : androidIds;
}

// Turns an order that counts from 1 into a list position and holds it at the last entry: order 3
// in a list of two gives 1, and order 1 gives 0. An order below 1 gives 0. An empty list gives 0
// as well, so a caller must check for that before indexing, as Pick does.
int AdmobNetworkController::GetPlacementIndex(PlacementOrder order, int listCount) {
    int index = static_cast<int>(order) - 1;
    if (listCount > 0 && index >= 0) return std::min(index, listCount - 1);
    return 0;
}

// Gives every placement a child object with its own controller, appended in the order of the
// settings; GetPlacementIndex relies on that order. An empty set is logged and leaves the list
// empty, which later makes Pick return null.
template <class T>
void AdmobNetworkController::CreateAdController(const std::vector<Placement>& placements,
                                                std::vector<engine::Ref<T>>& adList, const char* className) {
    if (placements.empty()) {
        AdsManager::LogError(Tag(TagLog::ADMOB) + className + " IDs NULL or Empty --> return");
        return;
    }
    for (const Placement& p : placements) {
        engine::GameObject* go = engine::GameObject::Create(className, gameObject());
        T* controller = go->AddComponent<T>();
        controller->Init(p);
        adList.emplace_back(controller);
    }
}

template <class T>
bool AdmobNetworkController::IsListExist(const std::vector<engine::Ref<T>>& list, const char* className) {
    if (!list.empty()) return true;
    AdsManager::LogError(std::string(className) + " is empty");
    return false;
}

// The emptiness check must come first, because the index is 0 even for an empty list. The result
// can still be null when the referenced controller has been destroyed.
template <class T>
T* AdmobNetworkController::Pick(const std::vector<engine::Ref<T>>& list, PlacementOrder order, const char* className) {
    if (!IsListExist(list, className)) return nullptr;
    return list[static_cast<size_t>(GetPlacementIndex(order, static_cast<int>(list.size())))].Get();
}

// A vector of references to the derived class cannot be passed as a vector of base references, so
// the splash list is copied into one. The copy holds references to the same controllers.
AdmobInterstitialController* AdmobNetworkController::PickInter(AdsType interType, PlacementOrder order) {
    if (interType != AdsType::InterOpen) return Pick(interList, order, "AdmobInterstitialController");
    std::vector<engine::Ref<AdmobInterstitialController>> copy(interOpenList.begin(), interOpenList.end());
    return Pick(copy, order, "AdmobInterstitialController");
}

// Works like PickInter: a type other than MrecOpen goes to the normal list, and the splash list is
// copied to get the base reference type.
AdmobMrecController* AdmobNetworkController::PickMrec(AdsType mrecType, PlacementOrder order) {
    if (mrecType != AdsType::MrecOpen) return Pick(mrecList, order, "AdmobMrecController");
    std::vector<engine::Ref<AdmobMrecController>> copy(mrecOpenList.begin(), mrecOpenList.end());
    return Pick(copy, order, "AdmobMrecController");
}

std::string AdmobNetworkController::ConsentStatusCaps() {
    std::string s = engine::ToString(engine::ConsentSdk::Get().GetConsentStatus());
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// ---- start-up ------------------------------------------------------------------------------

engine::Routine AdmobNetworkController::DoInit() {
    status_ = InitiationStatus::Initializing;
    const bool isIOS = false;  // a Linux build uses the Android sets
    AdsSettings* settings = nullptr;
    // A failure to get the settings is logged and leaves the lists empty, but the consent check
    // and the SDK start still go on.
    try {
        if (AdsManager* m = AdsManager::Instance()) settings = &m->SettingsAds();
    } catch (const std::exception& e) {
        AdsManager::LogException(e);
    }
    if (settings) {
        const AdsSettings& s = *settings;
        // The pointer to member picks the same format's list out of the four id sets, and
        // GetAdUnitIds then chooses one.
        auto ids = [&](auto member) {
            return GetAdUnitIds(isIOS, s.isAdmobTest, s.ADMOB_IOS.*member, s.ADMOB_Android.*member,
                                s.ADMOB_IOS_Test.*member, s.ADMOB_Android_Test.*member);
        };
        // The controllers are made before the first co_await, so calls that arrive while consent
        // or the SDK is pending already find them.
        CreateAdController(ids(&AdmobUnitID::interIds), interList, "AdmobInterstitialController");
        CreateAdController(ids(&AdmobUnitID::rewardIds), rewardedList, "AdmobRewardedController");
        CreateAdController(ids(&AdmobUnitID::appOpenIds), appOpenList, "AdmobAppOpenController");
        CreateAdController(ids(&AdmobUnitID::bannerIds), bannerList, "AdmobBannerController");
        CreateAdController(ids(&AdmobUnitID::mrecIds), mrecList, "AdmobMrecController");
        CreateAdController(ids(&AdmobUnitID::mrecOpenIds), mrecOpenList, "AdmobMrecOpenController");
        CreateAdController(ids(&AdmobUnitID::interOpenIds), interOpenList, "AdmobInterstitialOpenController");
        CreateAdController(ids(&AdmobUnitID::nativeIds), nativeOverlayList, "AdmobNativeOverlayController");
    }

    co_await RequestUMP();

    engine::ConsentSdk& consent = engine::ConsentSdk::Get();
    // Decides by what consent allows now, not by how the check ended, so a timeout or a form error
    // does not stop the start by itself.
    if (!consent.CanRequestAds()) {
        AdsManager::Log(Tag(TagLog::UMP) + "UMP ConsentStatus --> " + engine::ToString(consent.GetConsentStatus()) +
                        " CanRequestAds: FALSE --> NOT INIT");
        status_ = InitiationStatus::Failed;
        co_return;
    }
    engine::AdsSdk& sdk = engine::AdsSdk::Get();
    sdk.SetRequestConfiguration(engine::RequestConfiguration{testDevicesIDAds});
    sdk.SetRaiseAdEventsOnUnityMainThread(true);
    sdk.SetiOSAppPauseOnBackground(true);
    engine::Ref<AdmobNetworkController> self(this);
    // The status is copied because the posted work runs later, when the pointer may no longer be
    // valid; a null pointer becomes an empty optional, which OnSdkInitialized treats as failure.
    sdk.Initialize([self](const engine::InitializationStatus* st) {
        std::optional<engine::InitializationStatus> copy;
        if (st) copy = *st;
        engine::MainThreadDispatcher::Post([self, copy] {
            if (auto* n = self.Get()) n->OnSdkInitialized(copy);
        });
    });
    const double start = engine::Time::realtimeSinceStartup();
    // Ends when OnSdkInitialized changes the status or the limit is reached. An answer after the
    // limit is still handled and replaces Failed with its own result.
    while (status_ == InitiationStatus::Initializing) {
        if (engine::Time::realtimeSinceStartup() - start >= kSdkStartWaitLimit) {
            AdsManager::LogError(Tag(TagLog::ADMOB) + "the mobile ads SDK did not answer its start in " +
                                 AdsManager::FormatNumber(kSdkStartWaitLimit) + " s --> NOT INIT");
            status_ = InitiationStatus::Failed;
            break;
        }
        co_await engine::NextFrame{};
    }
}

void AdmobNetworkController::OnSdkInitialized(std::optional<engine::InitializationStatus> st) {
    if (!st) {
        status_ = InitiationStatus::Failed;
        AdsManager::LogError(Tag(TagLog::ADMOB) + "Failed to initialize the Google Mobile Ads SDK");
        return;
    }
    status_ = InitiationStatus::Initialized;
    AdsManager::Log(Tag(TagLog::ADMOB) + "Mediations checking status...");
    // The adapter states are only logged; one that is not ready does not change the result of the
    // start.
    for (const auto& [name, adapter] : st->adapterStatusMap)
        AdsManager::Log(Tag(TagLog::ADMOB) + "Adapter: " + name + " State: " +
                        (adapter.InitializationState == engine::AdapterStatus::State::Ready ? "Ready" : "NotReady"));
    AdsManager::Log(Tag(TagLog::ADMOB) + "Mediations checking done.");
    AdsManager::Log(Tag(TagLog::ADMOB) + "Initialize: " + st->ToString());
}

// Runs one consent check at a time, with isChecking as the gate: a second call is logged and
// returns without waiting. The flag is cleared by the update's error or early-exit path, by the
// form's callback, by an exception from Update or by the time limit.
engine::Routine AdmobNetworkController::RequestUMP() {
    engine::ConsentSdk& consent = engine::ConsentSdk::Get();
    if (isChecking) {
        AdsManager::LogError(Tag(TagLog::UMP) + ConsentStatusCaps() + " CHECKING");
        co_return;
    }
    isChecking = true;
    engine::ConsentRequestParameters request;
    request.debugSettings.debugGeography = debugGeography;
    request.debugSettings.TestDeviceHashedIds = testDeivesIDConsent;
    engine::Ref<AdmobNetworkController> self(this);
    try {
        consent.Update(request, [self](std::optional<engine::FormError> error) {
            engine::MainThreadDispatcher::Post([self, error] {
                if (auto* n = self.Get()) n->OnConsentInfoUpdated(error);
            });
        });
    } catch (const std::exception& e) {
        AdsManager::LogException(e);
        // The wait below would otherwise run to its limit for a request that failed to start, so
        // the flag is cleared to end it at once.
        isChecking = false;
    }
    const double start = engine::Time::realtimeSinceStartup();
    // Waits only while the status is Required or Unknown, so a status that is already settled ends
    // the wait although the update callback may still be pending; isChecking then stays set until
    // the check's callbacks clear it.
    auto waiting = [&] {
        auto s = consent.GetConsentStatus();
        return isChecking && (s == engine::ConsentStatus::Required || s == engine::ConsentStatus::Unknown);
    };
    while (waiting()) {
        if (engine::Time::realtimeSinceStartup() - start >= kConsentWaitLimit) {
            AdsManager::LogError(Tag(TagLog::UMP) + ConsentStatusCaps() + " --> no answer in " +
                                 AdsManager::FormatNumber(kConsentWaitLimit) + " s, going on");
            isChecking = false;
            break;
        }
        co_await engine::NextFrame{};
    }
}

// Has three outcomes: an error, or consent that already allows requests, ends the check here;
// otherwise the form step takes over and keeps isChecking set until its callback.
void AdmobNetworkController::OnConsentInfoUpdated(std::optional<engine::FormError> error) {
    engine::ConsentSdk& consent = engine::ConsentSdk::Get();
    if (error) {
        AdsManager::LogError(Tag(TagLog::UMP) + ConsentStatusCaps() + " --> " + error->Message);
        isChecking = false;
        return;
    }
    if (consent.CanRequestAds()) {
        AdsManager::Log(Tag(TagLog::UMP) + "Update " + ConsentStatusCaps() +
                        " -- Consent has already been gathered or not required");
        isChecking = false;  // the check ends here too, so a later check is not refused
        return;
    }
    AdsManager::Log(ConsentStatusCaps() + " --> LOAD AND SHOW ConsentForm If Required");
    engine::Ref<AdmobNetworkController> self(this);
    consent.LoadAndShowConsentFormIfRequired([self](std::optional<engine::FormError> formError) {
        engine::MainThreadDispatcher::Post([self, formError] {
            auto* n = self.Get();
            if (!n) return;
            if (formError) AdsManager::LogError(Tag(TagLog::UMP) + ConsentStatusCaps() + " --> " + formError->Message);
            else AdsManager::Log(Tag(TagLog::UMP) + ConsentStatusCaps() + " --> LOAD AND SHOW SUCCESS");
            n->isChecking = false;
        });
    });
}

// ---- routing -------------------------------------------------------------------------------

void AdmobNetworkController::LoadInterstitial(AdsType interType, PlacementOrder order) {
    if (auto* c = PickInter(interType, order)) c->LoadAds();
}

void AdmobNetworkController::ShowInterstitial(AdsType interType, PlacementOrder order, const std::string& position,
                                              Callback OnClose) {
    if (auto* c = PickInter(interType, order)) c->ShowAds(position, std::move(OnClose));
}

void AdmobNetworkController::LoadRewarded(PlacementOrder order) {
    if (auto* c = Pick(rewardedList, order, "AdmobRewardedController")) c->LoadAds();
}

void AdmobNetworkController::ShowRewarded(PlacementOrder order, const std::string& position, Callback OnRewarded) {
    if (auto* c = Pick(rewardedList, order, "AdmobRewardedController")) c->ShowAds(position, std::move(OnRewarded));
}

void AdmobNetworkController::LoadAppOpen(PlacementOrder order) {
    if (auto* c = Pick(appOpenList, order, "AdmobAppOpenController")) c->LoadAds();
}

void AdmobNetworkController::ShowAppOpen(PlacementOrder order, const std::string& position) {
    if (auto* c = Pick(appOpenList, order, "AdmobAppOpenController")) c->ShowAds(position);
}

void AdmobNetworkController::LoadBanner(PlacementOrder order) {
    if (auto* c = Pick(bannerList, order, "AdmobBannerController")) c->LoadAds();
}

void AdmobNetworkController::ShowBanner(PlacementOrder order, const std::string& position) {
    if (auto* c = Pick(bannerList, order, "AdmobBannerController")) c->ShowAds(position);
}

void AdmobNetworkController::HideBanner(PlacementOrder order) {
    if (auto* c = Pick(bannerList, order, "AdmobBannerController")) c->HideAds();
}

void AdmobNetworkController::LoadMrec(AdsType mrecType, PlacementOrder order) {
    if (auto* c = PickMrec(mrecType, order)) c->LoadAds();
}

void AdmobNetworkController::ShowMrec(AdsType mrecType, PlacementOrder order, MrecPos mrecPosition, Vector2Int offset,
                                      const std::string& position) {
    auto* c = PickMrec(mrecType, order);
    if (!c) return;
    // Set before ShowAds, because the controller's PreShow positions the view from these two
    // fields.
    c->mrecPosition = mrecPosition;
    c->offset = offset;
    c->ShowAds(position);
}

void AdmobNetworkController::HideMrec(AdsType mrecType, PlacementOrder order) {
    // HideAds is virtual, so the splash MREC takes its own version, which closes without a reload.
    if (auto* c = PickMrec(mrecType, order)) c->HideAds();
}

void AdmobNetworkController::HideAllBanner() {
    for (auto& r : bannerList)
        if (auto* c = r.Get()) c->HideAds();
}

// Covers the normal MRECs; one in mrecOpenList has to be hidden through HideMrec with MrecOpen.
void AdmobNetworkController::HideAllMrec() {
    for (auto& r : mrecList)
        if (auto* c = r.Get()) c->HideAds();
}

void AdmobNetworkController::LoadNativeOverlay(PlacementOrder order) {
    if (auto* c = Pick(nativeOverlayList, order, "AdmobNativeOverlayController")) c->LoadAds();
}

void AdmobNetworkController::ShowNativeOverlay(PlacementOrder order, const std::string& position) {
    if (auto* c = Pick(nativeOverlayList, order, "AdmobNativeOverlayController")) c->ShowAds(position);
}

void AdmobNetworkController::HideNativeOverlay(PlacementOrder order) {
    if (auto* c = Pick(nativeOverlayList, order, "AdmobNativeOverlayController")) c->HideAds();
}

// Gathers the wanted list as base-class references, so one Pick serves the different controller
// types. Native is answered from the overlay list, since this class keeps no list of the
// template-based native controllers. A type without a case leaves the list empty, so Pick logs it
// and the answer is None.
AdsEvents AdmobNetworkController::GetAdsStatus(AdsType adsType, PlacementOrder order) {
    std::vector<engine::Ref<AdsPlacementBase>> list;
    auto add = [&](const auto& src) { list.assign(src.begin(), src.end()); };
    switch (adsType) {
        case AdsType::Banner: add(bannerList); break;
        case AdsType::Interstitial: add(interList); break;
        case AdsType::Rewarded: add(rewardedList); break;
        case AdsType::Mrec: add(mrecList); break;
        case AdsType::AppOpen: add(appOpenList); break;
        case AdsType::MrecOpen: add(mrecOpenList); break;
        case AdsType::InterOpen: add(interOpenList); break;
        case AdsType::NativeOverlay:
        case AdsType::Native: add(nativeOverlayList); break;
        default: break;
    }
    AdsPlacementBase* c = Pick(list, order, "AdsPlacementBase");
    return c ? c->Status() : AdsEvents::None;
}

void AdmobNetworkController::OpenAdInspector() {
    AdsManager::Log("Opening ad Inspector.");
    // The callback captures no controller, so the outcome is logged even if this object is gone by
    // then.
    engine::AdsSdk::Get().OpenAdInspector([](std::optional<engine::AdError> error) {
        engine::MainThreadDispatcher::Post([error] {
            if (error) AdsManager::LogError("Ad Inspector failed to open with error: " + error->ToString());
            else AdsManager::Log("Ad Inspector opened successfully.");
        });
    });
}

}  // namespace Vantorix::Base::Ads
