/*
 * Runs one ad placement as a status machine. A load moves it to LoadRequest and starts a timer;
 * the answer, a time-out or an SDK that did not start then leads to LoadAvailable or into the
 * retry path. A failure schedules the virtual LoadAds again with the next unit id until the
 * retries run out, and a close starts a new load at once. The steps share status_, adsUnitIDIndex
 * and reloadCount, so an override that leaves out the base step puts reports and retries out of
 * step.
 */
#include "ads/AdsPlacementBase.h"

#include <cstdio>
#include <random>

#include "ads/AdsManager.h"
#include "ads/AdsNetworkBase.h"

namespace Vantorix::Base::Ads {

// Draws 128 random bits and overwrites six of them with the GUID version and variant. The text is
// 32 hex digits and 4 dashes, so the buffer holds 36 characters plus the terminator.
std::string AdsPlacementBase::NewRequestId() {
    static std::mt19937_64 rng{std::random_device{}()};
    std::uint64_t a = rng(), b = rng();
    a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

std::string AdsPlacementBase::Prefix() {
    return std::string(ToString(GetAdsNetworks())) + "_" + ToString(GetAdsType()) + " ";
}

void AdsPlacementBase::Init(const Placement& p) { placement = p; }

// Stores the value before telling the manager, so code that reads Status() during the report sees
// the new one. Repeating the current status reports nothing: two clicks in a row give one Click.
void AdsPlacementBase::SetStatus(AdsEvents value) {
    if (value == status_) return;
    status_ = value;
    if (AdsManager* m = AdsManager::Instance())
        m->SetStatus(GetAdsNetworks(), GetAdsType(), adsUnitID, position, value, GetAdsNetworks());
}

// Decides whether a load may start and picks its unit id. A held ad or a running request refuses
// it, so a reload has to move the status on first, as ReloadNotReady does.
bool AdsPlacementBase::IsCanLoadAds() {
    if (status_ == AdsEvents::LoadAvailable) {
        AdsManager::LogWarning(Prefix() + "is available --> return");
        return false;
    }
    if (status_ == AdsEvents::LoadRequest) {
        AdsManager::LogWarning(Prefix() + "is loading --> return");
        return false;
    }
    const auto& ids = placement.stringIDs;
    if (!ids.empty()) {
        int n = static_cast<int>(ids.size());
        // The index grows by one per failure and is wrapped only here: with 3 ids, 4 becomes 1.
        // The second modulo also brings a negative index into range, so -1 becomes 2.
        adsUnitIDIndex = ((adsUnitIDIndex % n) + n) % n;
        adsUnitID = ids[adsUnitIDIndex];
        AdsManager::LogWarning(Prefix() + "Startting LoadAds " + adsUnitID);
    }
    if (adsUnitID.empty() || ids.empty()) {
        AdsManager::LogWarning(Prefix() + "UnitId NULL or Empty --> return");
        return false;
    }
    return true;
}

void AdsPlacementBase::LoadAds() {
    SetStatus(AdsEvents::LoadRequest);
    StartHandleTimeout();
}

void AdsPlacementBase::StartHandleTimeout() {
    float timeout = AdsConfigs{}.adLoadTimeOut;
    if (AdsManager* m = AdsManager::Instance()) timeout = m->adsConfigs.adLoadTimeOut;
    // StopHandleTimeout cancels by this name, so the two strings must stay equal.
    Invoke("HandleTimeOut", timeout, [this] { HandleTimeOut(); });
}

void AdsPlacementBase::StopHandleTimeout() { CancelInvoke("HandleTimeOut"); }

void AdsPlacementBase::HandleTimeOut() {
    if (status_ == AdsEvents::LoadRequest) OnAdsLoadTimeOut();
}

void AdsPlacementBase::OnAdsLoadAvailable() {
    SetStatus(AdsEvents::LoadAvailable);
    reloadCount = 0;
}

void AdsPlacementBase::OnAdsLoadTimeOut() {
    SetStatus(AdsEvents::LoadTimeOut);
    OnAdsLoadFailed(std::string("TimeOut"));
}

// Plans the next try or gives up. With a maximum of 2, the opening formats wait 0.125 and then
// 0.25 seconds, the others 5 and then 10. The third failure in a row sets LoadNotAvailable and
// clears the count, so a later load has all its retries again.
void AdsPlacementBase::OnAdsLoadFailed(const std::optional<std::string>& message) {
    SetStatus(AdsEvents::LoadFail);
    AdsType type = GetAdsType();
    float baseDelay = (type == AdsType::MrecOpen || type == AdsType::InterOpen) ? 0.125f : 5.0f;
    int max = AdsManager::AutoReLoadMax();
    std::string retry;
    float delay = baseDelay * static_cast<float>(reloadCount + 1);
    if (reloadCount < max)
        retry = " re-trying in " + AdsManager::FormatNumber(delay) + " seconds " + std::to_string(reloadCount + 1) +
                "/" + std::to_string(max);
    AdsManager::LogError(std::string(ToString(GetAdsNetworks())) + "_" + ToString(type) + " OnAdsLoadFailed " +
                         adsUnitID + " Error: " + message.value_or("") + retry);
    if (reloadCount < max) {
        ++adsUnitIDIndex;
        Invoke("LoadAds", delay, [this] { LoadAds(); });
        ++reloadCount;
    } else {
        SetStatus(AdsEvents::LoadNotAvailable);
        reloadCount = 0;
    }
}

// Only records where the ad is shown; later status reports carry this position until the next show
// replaces it.
void AdsPlacementBase::ShowAds(const std::string& showPosition) { position = showPosition; }

void AdsPlacementBase::OnAdsShowSuccess() { SetStatus(AdsEvents::ShowSuccess); }

void AdsPlacementBase::OnAdsShowFailed(const std::optional<std::string>& message) {
    SetStatus(AdsEvents::ShowFail);
    AdsManager::LogError(std::string(ToString(GetAdsNetworks())) + "_" + ToString(GetAdsType()) + " OnAdsShowFailed " +
                         adsUnitID + " Error: " + message.value_or(""));
}

void AdsPlacementBase::OnAdsClosed() {
    SetStatus(AdsEvents::Close);
    // The reload starts again from the first unit id, whichever one filled the ad just closed.
    adsUnitIDIndex = 0;
    LoadAds();
}

void AdsPlacementBase::OnAdsClick() { SetStatus(AdsEvents::Click); }

void AdsPlacementBase::OnImpression() { AdsManager::Log(std::string(ToString(GetAdsType())) + " ad recorded an impression."); }

bool AdsPlacementBase::FailWhenSdkNotStarted() {
    auto* network = GetComponentInParent<AdsNetworkBase>();
    if (!network || network->CanRequestAds()) return false;
    // A timer left running could fire during the retry and cut that load short.
    StopHandleTimeout();
    OnAdsLoadFailed(std::string("Ads SDK not started"));
    return true;
}

void AdsPlacementBase::LogDestroyFailed(const std::exception& e) { AdsManager::LogException(e); }

void AdsPlacementBase::OnLoadAnswerError(const char* failedText, const engine::AdError& error) {
    AdsManager::LogError(Prefix() + failedText + error.ToString());
    OnAdsLoadFailed(error.GetMessage());
}

void AdsPlacementBase::OnLoadAnswerEmpty() {
    AdsManager::LogError(Prefix() + "Unexpected error: load event fired with null ad and null error.");
    OnAdsLoadFailed(std::nullopt);
}

void AdsPlacementBase::LogLoadedResponse(const std::string& response) {
    AdsManager::Log(Prefix() + "ad loaded with response : " + response);
}

void AdsPlacementBase::ReloadNotReady() {
    AdsManager::LogWarning(Prefix() + "is not ready --> Load Ads");
    if (status_ == AdsEvents::LoadAvailable) {
        AdsManager::LogError(Prefix() + "held ad can no longer be shown --> destroy and reload");
        DestroyHeldAd();
        // Leaving LoadAvailable lets IsCanLoadAds accept the reload below.
        SetStatus(AdsEvents::LoadFail);
    }
    reloadCount = 0;
    LoadAds();
}

}  // namespace Vantorix::Base::Ads
