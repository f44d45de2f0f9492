/*
 * Declares a single persistent object that is both the sender of attribution events and, through
 * its four overrides, the receiver of the SDK's conversion callbacks.
 */
#pragma once
// Starts the attribution SDK and forwards the ad-impression events and ad-revenue records to
// it; the SDK's conversion-data callbacks are only logged.
#include <map>
#include <string>
#include <string_view>

#include "base/MonoSingleton.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/time/Routine.h"

namespace Vantorix::Base::AppsFlyer {

class AppsFlyerManager : public PersistentMonoSingleton<AppsFlyerManager>, public engine::AttributionConversionReceiver {
public:
    using Values = std::map<std::string, std::string>;
    // A fixed event name: LogImpression takes only values, whereas LogEvent takes its name from
    // the caller.
    static constexpr const char* kImpressionEvent = "Ads_Impression";
    static constexpr int kAuthorisationTimeout = 60;

    void Init();
    engine::Routine DoInit();
    void LogEvent(std::string_view eventName, const Values& values);
    void LogImpression(const Values& values);
    void LogRevenue(std::string_view monetizationNetwork, engine::MediationNetwork mediationNetwork,
                    std::string_view currency, double revenue, const Values& extra);

    // Each of the four callbacks gets its payload or error as one string by const reference; copy
    // it if it has to outlive the call.
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

private:
    void StartAppsFlyer();
};

}  // namespace Vantorix::Base::AppsFlyer
