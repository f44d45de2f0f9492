/*
 * Starts the attribution SDK and passes events, ad revenue and its callbacks through. Init starts
 * DoInit without waiting, while a start-up sequence can await DoInit itself; both reach
 * StartAppsFlyer, which configures the SDK from the settings. Event and revenue calls go straight
 * to the SDK and are not queued here, so they belong after the start.
 */
#include "analytics/AppsFlyerManager.h"

#include "analytics/AppsFlyerSettings.h"
#include "platform/core/Log.h"

namespace Vantorix::Base::AppsFlyer {

void AppsFlyerManager::Init() { StartRoutine(DoInit()); }

engine::Routine AppsFlyerManager::DoInit() {
    engine::Ref<AppsFlyerManager> self(this);
    co_await engine::WaitSeconds{0.1f};
    // The object may have been destroyed during the wait, so the reference is tested before a
    // member is used.
    if (!self) co_return;
    StartAppsFlyer();
    co_await engine::WaitSeconds{0.1f};
}

void AppsFlyerManager::StartAppsFlyer() {
    auto settings = AppsFlyerSettings::Instance();
    auto& sdk = engine::AttributionSdk::Get();
    // The authorisation wait, debug mode and keys are set before StartSDK, because the start uses
    // them. On iOS the wait delays the first report until the player answers the tracking prompt
    // or the time runs out.
    sdk.WaitForATTUserAuthorization(kAuthorisationTimeout);
    sdk.SetIsDebug(settings->isDebug);
    // Passing null instead of this object means that no conversion callbacks are requested.
    sdk.InitSDK(settings->devKey, settings->appID, settings->getConversionData ? this : nullptr);
    sdk.StartSDK();
    // The key and app id are never logged; only whether the start had them.
    engine::Debug::Log(std::string("AppsFlyer: started") + (settings->devKey.empty() ? " without a developer key" : "") +
                       (settings->getConversionData ? ", conversion data requested" : ""));
}

void AppsFlyerManager::LogEvent(std::string_view eventName, const Values& values) {
    engine::AttributionSdk::Get().SendEvent(eventName, values);
}

// An ordinary event under a fixed name, unlike LogRevenue, which uses the SDK's separate revenue
// call.
void AppsFlyerManager::LogImpression(const Values& values) { LogEvent(kImpressionEvent, values); }

void AppsFlyerManager::LogRevenue(std::string_view monetizationNetwork, engine::MediationNetwork mediationNetwork,
                                  std::string_view currency, double revenue, const Values& extra) {
    // The views are copied into strings, so the record does not depend on the caller's text.
    engine::AdRevenueData data{std::string(monetizationNetwork), mediationNetwork, std::string(currency), revenue};
    engine::AttributionSdk::Get().LogAdRevenue(data, extra);
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
    engine::AttributionSdk::Get().Log("didReceiveConversionData", conversionData);
    (void)engine::AttributionSdk::CallbackStringToDictionary(conversionData);
}

// A failure is only logged; nothing is retried here.
void AppsFlyerManager::onConversionDataFail(const std::string& error) {
    engine::AttributionSdk::Get().Log("didReceiveConversionDataWithError", error);
}

void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
    engine::AttributionSdk::Get().Log("onAppOpenAttribution", attributionData);
    (void)engine::AttributionSdk::CallbackStringToDictionary(attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
    engine::AttributionSdk::Get().Log("onAppOpenAttributionFailure", error);
}

}  // namespace Vantorix::Base::AppsFlyer
