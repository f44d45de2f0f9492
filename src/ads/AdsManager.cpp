/*
 * Guards the game's ad calls with the start-up status and forwards them to the network that comes
 * first in the settings; native overlays go to AdMob directly. Init must run first: it collects
 * the network components below this object and awaits their start-ups one after another. Ad events
 * come back through SetStatus, which stamps lastTimeShowAd_ when a full-screen ad is shown, and
 * IsTimeToShowAd reads that stamp before interstitials and app-open ads. Returning to the app also
 * requests an app-open ad, unless fullScreenShowing_ says one of our own ads is up.
 */
#include "ads/AdsManager.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "ads/AdmobNetworkController.h"
#include "analytics/AppsFlyerManager.h"
#include "analytics/FirebaseManager.h"
#include "base/UIToatsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace Vantorix::Base::Ads {
namespace {
double Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

// Backdating the stamp by 600 seconds lets the first ad through: with the default gap of 20
// seconds the gate is already open at launch.
AdsManager::AdsManager() : lastTimeShowAd_(Now() - 600.0) {}

// Prints the shortest text that reads back to the same number. A float widened to double is
// printed as a float: 0.1f arrives as 0.10000000149011612 and gives 0.1. A double that a float
// cannot hold exactly keeps its double precision.
std::string AdsManager::FormatNumber(double value) {
    char buf[64];
    float f = static_cast<float>(value);
    auto res = (static_cast<double>(f) == value) ? std::to_chars(buf, buf + sizeof buf, f)
                                                  : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Unlike SettingsAds, this does not throw when the asset is missing. It tries the manager's cached
// settings, then the asset itself, and ends at 2.
int AdsManager::AutoReLoadMax() {
    AdsManager* m = HasInstance() ? Instance() : nullptr;
    if (m && m->settingsAds_) return m->settingsAds_->autoReLoadMax;
    if (auto s = AdsSettings::Instance()) return s->autoReLoadMax;
    return 2;
}

void AdsManager::Log(const std::string& message) { engine::Debug::Log(kLogPrefix + message); }
void AdsManager::LogWarning(const std::string& message) { engine::Debug::LogWarning(kLogPrefix + message); }
void AdsManager::LogError(const std::string& message) { engine::Debug::LogError(kLogPrefix + message); }
void AdsManager::LogException(const std::exception& e) { engine::Debug::LogException(e); }

AdsSettings& AdsManager::SettingsAds() {
    // Only a found asset is cached, so a failed lookup is tried again on the next call. Callers
    // must be ready for the exception below; DefaultMediation and DoInit catch it.
    if (!settingsAds_) settingsAds_ = AdsSettings::Instance();
    if (!settingsAds_) throw std::runtime_error("[AdsManager] AdsSettings NULL --> Please creat from Ads Manager/Ads Settings");
    return *settingsAds_;
}

AdsNetworks AdsManager::DefaultMediation() {
    // Status queries reach here even when the start failed: a missing asset means no network.
    try {
        const auto& list = SettingsAds().GetAdsNetworks();
        // Only the first configured network receives the routed calls, although DoInit starts all
        // the network components it finds.
        return list.empty() ? static_cast<AdsNetworks>(0) : list.front();
    } catch (const std::exception& e) {
        LogException(e);
        return static_cast<AdsNetworks>(0);
    }
}

// Returns the first live component of the requested type, or null when there is none, as before
// DoInit has filled the list. Callers test for null.
AdsNetworkBase* AdsManager::GetNetwork(AdsNetworks network) {
    for (auto& ref : adsNetworks)
        if (AdsNetworkBase* n = ref.Get(); n && n->GetNetworkType() == network) return n;
    return nullptr;
}

AdmobNetworkController* AdsManager::AdmobNetwork() {
    // A null from GetNetwork passes through the cast as null, so one check at the caller covers
    // both a missing network and a different class.
    return dynamic_cast<AdmobNetworkController*>(GetNetwork(AdsNetworks::Admob));
}

// Not a silent query: each call in a state other than Initialized writes an error to the log.
bool AdsManager::IsInitialized() {
    switch (status_) {
        case InitiationStatus::Initialized: return true;
        case InitiationStatus::NotInitialized: LogError("AdsManager is not initialized"); break;
        case InitiationStatus::Initializing: LogError("AdsManager initializing"); break;
        case InitiationStatus::Failed: LogError("AdsManager initial failed"); break;
    }
    return false;
}

bool AdsManager::IsTimeToShowAd() {
    // Whole seconds are compared, so with a gap of 20 an elapsed time of 19.9 counts as 19 and is
    // refused, while 20.0 passes.
    double elapsed = std::floor(Now() - lastTimeShowAd_);
    bool open = elapsed >= adsConfigs.timePlayToShowAds;
    LogWarning("Total Time play: " + FormatNumber(elapsed) + " - Time to show ads: " +
               FormatNumber(adsConfigs.timePlayToShowAds) + " - Can show ads: " + (open ? "True" : "False"));
    return open;
}

void AdsManager::Init() { StartRoutine(DoInit()); }

engine::Routine AdsManager::DoInit() {
    bool empty = true;
    try {
        // If the settings cannot be read, empty keeps its initial true, so a missing asset and an
        // empty list both end in Failed below.
        empty = SettingsAds().GetAdsNetworks().empty();
    } catch (const std::exception& e) {
        LogException(e);
    }
    if (empty) {
        LogError("AdsNetworks NULL or Empty --> return");
        status_ = InitiationStatus::Failed;
        co_return;
    }
    if (status_ == InitiationStatus::Initialized) {
        LogError("AdsManager already initialized");
        co_return;
    }
    status_ = InitiationStatus::Initializing;
    adsNetworks.clear();
    for (auto* n : gameObject()->GetComponentsInChildren<AdsNetworkBase>(true)) adsNetworks.emplace_back(n);
    // The loop suspends between networks, and adsNetworks is a member that could be rebuilt
    // meanwhile. Iterating over a local copy keeps the iterators valid.
    std::vector<engine::Ref<AdsNetworkBase>> networks = adsNetworks;
    for (auto& ref : networks) {
        // The Ref is resolved only when its turn comes, since the component may have been
        // destroyed during an earlier wait.
        if (AdsNetworkBase* n = ref.Get()) co_await n->DoInit();
        co_await engine::WaitSeconds{0.25f};
    }
    // Means that the start-up routines have finished, not that each network succeeded; a network's
    // own status tells that.
    status_ = InitiationStatus::Initialized;
}

// ---- routing -------------------------------------------------------------------------------

void AdsManager::LoadInterstitial(AdsType interType, PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->LoadInterstitial(interType, order);
}

void AdsManager::ShowInterstitial(AdsType interType, PlacementOrder order, const std::string& position, Callback OnClose) {
    // The status is tested first, so the time check and its log line are skipped until the
    // start-up is done.
    if (!IsInitialized() || !IsTimeToShowAd()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->ShowInterstitial(interType, order, position, std::move(OnClose));
}

void AdsManager::LoadRewarded(PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->LoadRewarded(order);
}

// Rewarded ads are not held back by the time gap, yet showing one restarts it: after a reward ad
// shown at 100 seconds, an interstitial is refused until 120 with the default gap.
void AdsManager::ShowRewarded(PlacementOrder order, const std::string& position, Callback OnRewarded) {
    if (!IsInitialized()) return;
    auto* n = GetNetwork(DefaultMediation());
    if (!n) return;
    n->ShowRewarded(order, position, std::move(OnRewarded));
    if (GetAdsStatus(AdsType::Rewarded, order) != AdsEvents::LoadAvailable)
        UIToatsController::Show("Ads not available", 0.5f, ToastPosition::BottomCenter);
}

void AdsManager::LoadAppOpen(PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->LoadAppOpen(order);
}

void AdsManager::ShowAppOpen(PlacementOrder order, const std::string& position) {
    if (!IsInitialized()) return;
    // Readiness and the gap are both settled before anything is hidden, so a refused request
    // leaves banners and MRECs on screen.
    if (GetAdsStatus(AdsType::AppOpen, order) != AdsEvents::LoadAvailable) return;
    if (!IsTimeToShowAd()) return;
    auto* n = GetNetwork(DefaultMediation());
    if (!n) return;
    n->HideAllBanner();
    n->HideAllMrec();
    n->ShowAppOpen(order, position);
}

void AdsManager::LoadBanner(PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->LoadBanner(order);
}

void AdsManager::ShowBanner(PlacementOrder order, const std::string& position) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->ShowBanner(order, position);
}

void AdsManager::HideBanner(PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->HideBanner(order);
}

void AdsManager::LoadMrec(AdsType mrecType, PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->LoadMrec(mrecType, order);
}

void AdsManager::ShowMrec(AdsType mrecType, PlacementOrder order, MrecPos mrecPosition, Vector2Int offset,
                          const std::string& position) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->ShowMrec(mrecType, order, mrecPosition, offset, position);
}

void AdsManager::HideMrec(AdsType mrecType, PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = GetNetwork(DefaultMediation())) n->HideMrec(mrecType, order);
}

void AdsManager::LoadNativeOverlay(PlacementOrder order) {
    if (!IsInitialized()) return;
    // Goes to AdMob whichever network is first in the settings, because AdsNetworkBase is not used
    // for native overlays.
    if (auto* n = AdmobNetwork()) n->LoadNativeOverlay(order);
}

void AdsManager::ShowNativeOverlay(PlacementOrder order, const std::string& position) {
    if (!IsInitialized()) return;
    if (auto* n = AdmobNetwork()) n->ShowNativeOverlay(order, position);
}

void AdsManager::HideNativeOverlay(PlacementOrder order) {
    if (!IsInitialized()) return;
    if (auto* n = AdmobNetwork()) n->HideNativeOverlay(order);
}

AdsEvents AdsManager::GetAdsStatus(AdsType adsType, PlacementOrder order) {
    // Called only for its log line. The query continues in any state, and None is returned when no
    // network is found.
    IsInitialized();
    auto* n = GetNetwork(DefaultMediation());
    return n ? n->GetAdsStatus(adsType, order) : AdsEvents::None;
}

// ---- reports -------------------------------------------------------------------------------

void AdsManager::SetStatus(AdsNetworks network, AdsType adsType, const std::string& adsUnitID,
                           const std::string& position, AdsEvents adEvent, AdsNetworks networks) {
    // The log line uses network, while the analytics event below takes its network parameter from
    // networks.
    Log(std::string(ToString(network)) + "_" + ToString(adsType) + " | " + ToString(adEvent) + " | " + adsUnitID +
        " | " + position);
    using Vantorix::Base::Firebase::EventParameters;
    using Vantorix::Base::Firebase::FirebaseManager;
    FirebaseManager::Instance()->LogEvent(std::string(ToString(adsType)) + "_" + ToString(adEvent),
                                          EventParameters{{"network", std::string(ToString(networks))},
                                                          {"type", std::string(ToString(adsType))},
                                                          {"position", position},
                                                          {"adUnitID", adsUnitID}});
    // Only these four full-screen formats restart the gap. Banners, MRECs and native overlays can
    // appear without delaying the next interstitial.
    if (adEvent == AdsEvents::ShowSuccess &&
        (adsType == AdsType::Interstitial || adsType == AdsType::Rewarded || adsType == AdsType::AppOpen ||
         adsType == AdsType::InterOpen))
        lastTimeShowAd_ = Now();
}

void AdsManager::LogImpressionData(AdsNetworks, AdsType adsType, const std::string& adsUnitID,
                                   const engine::AdValue* value) {
    using Vantorix::Base::AppsFlyer::AppsFlyerManager;
    // These defaults stand when value is null: the reports below are still sent, with zero revenue
    // in USD, the Custom mediation and empty names.
    engine::MediationNetwork mediation = engine::MediationNetwork::Custom;
    std::string monetization, format, unit, currency = "USD";
    double revenue = 0.0;
    if (value) {
        // The SDK gives the value in millionths of a currency unit: 2500 becomes 0.0025, which
        // FormatNumber prints as 0.0025.
        revenue = static_cast<double>(value->Value) / 1000000.0;
        currency = value->CurrencyCode;
        mediation = engine::MediationNetwork::GoogleAdMob;
        monetization = "googleadmob";
        format = ToString(adsType);
        unit = adsUnitID;
        Log("LogImpressionData: valueMicros " + std::to_string(value->Value) + " revenue " + FormatNumber(revenue) +
            " currency " + currency + " precision " + engine::ToString(value->Precision));
    } else {
        LogWarning("LogImpressionData: data NULL");
    }
    const char* mediationName = mediation == engine::MediationNetwork::GoogleAdMob ? "GoogleAdMob" : "Custom";
    AppsFlyerManager* af = AppsFlyerManager::Instance();
    af->LogImpression({{"mediation", mediationName},
                       {"monetizationNetwork", monetization},
                       {"ad_format", format},
                       {"ad_unit_name", unit},
                       {"country", ""},
                       {"revenue", FormatNumber(revenue)},
                       {"currency", currency}});
    af->LogRevenue(monetization, mediation, currency, revenue,
                   {{"ad_unit", adsUnitID}, {"ad_type", ToString(adsType)}, {"country", ""}});
}

// ---- app-open on resume ---------------------------------------------------------------------

void AdsManager::NoteFullScreenShowing(bool showing) {
    // A count rather than a flag, so overlapping ads work: two shows and one close leave 1, still
    // showing. The floor at zero keeps an unmatched close from cancelling out the next show.
    fullScreenShowing_ = showing ? fullScreenShowing_ + 1 : std::max(0, fullScreenShowing_ - 1);
}

void AdsManager::OnApplicationPause(bool paused) {
    engine::Debug::Log(std::string("OnApplicationPause ") + (paused ? "True" : "False"));
    // Only the return to the app matters. The status is read directly because IsInitialized would
    // log an error for each resume during start-up.
    if (paused || status_ != InitiationStatus::Initialized) return;
    // Closing a full-screen ad can itself cause a resume, and the time gap may not stop it: an ad
    // shown at 100 seconds and closed at 130 is already past a gap of 20.
    if (fullScreenShowing_ > 0) {
        Log("OnApplicationPause: one of our own full-screen ads is closing --> no app-open ad");
        return;
    }
    StartRoutine(IEShowAppOpen());
}

engine::Routine AdsManager::IEShowAppOpen() {
    // Lets the resuming frame finish before the ad is requested. ShowAppOpen then applies its own
    // checks for status, readiness and the gap.
    co_await engine::EndOfFrame{};
    ShowAppOpen(PlacementOrder::One, "Pause");
}

}  // namespace Vantorix::Base::Ads
