#pragma once
// Stand-in for the attribution SDK: tracking-authorisation wait, debug switch, init with a
// developer key, an app id and an optional conversion-data receiver, start, in-app events
// and ad-revenue records. Events and records are appended to attribution.jsonl in the data
// folder. The developer key is never logged, journaled or written.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/SdkService.h"

namespace engine {

// The SDK's published mediation-network values that the game uses.
enum class MediationNetwork { GoogleAdMob = 1, Custom = 13 };

struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currencyIso4217Code;
    double eventRevenue = 0.0;
};

// Receives the SDK's conversion-data and app-open-attribution callbacks, on the main thread.
class AttributionConversionReceiver {
public:
    virtual ~AttributionConversionReceiver() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

struct AttributionRecord {
    std::string kind;  // "event" or "ad_revenue"
    std::string name;  // event name; the monetization network for revenue
    std::map<std::string, std::string> values;
    AdRevenueData revenue;
};

class AttributionSdk : public SdkService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    AttributionSdk();
    ~AttributionSdk() override;
    static AttributionSdk& Get() { return Of<AttributionSdk>(); }

    void WaitForATTUserAuthorization(int timeoutSeconds);
    void SetIsDebug(bool debug);
    // A receiver that is an engine object is held weakly: callbacks stop when it is destroyed.
    void InitSDK(std::string_view devKey, std::string_view appId, AttributionConversionReceiver* receiver);
    // With a receiver, the conversion data (or its failure) arrives later on the main thread.
    void StartSDK();
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& values);
    void LogAdRevenue(const AdRevenueData& data, const std::map<std::string, std::string>& extra);
    // The SDK's own log line; written only while debug is on.
    void Log(std::string_view method, std::string_view text);
    // A callback text as a JSON object; empty when it is not one.
    static nlohmann::json CallbackStringToDictionary(std::string_view text);

    // For tests.
    void SetConversionData(std::string json);  // answered by the "ConversionData" call's outcome
    void RaiseAppOpenAttribution(std::string data);
    void RaiseAppOpenAttributionFailure(std::string error);
    bool initialized() const;
    bool started() const;
    bool isDebug() const;
    bool hasDevKey() const;
    std::vector<AttributionRecord> Records() const;
    void NewLaunch() override;

private:
    // Runs on the main thread, unless the receiver is gone.
    void Deliver(std::function<void(AttributionConversionReceiver&)> fn);
    void Write(const AttributionRecord& r);

    mutable std::mutex mutex_;
    bool debug_ = false, initialized_ = false, started_ = false, hasDevKey_ = false;
    AttributionConversionReceiver* receiver_ = nullptr;
    std::weak_ptr<void> receiverToken_;
    bool receiverIsObject_ = false;
    std::string conversionData_ = R"({"af_status":"Organic","is_first_launch":"true"})";
    std::vector<AttributionRecord> records_;
    JsonLinesFile file_;
};

}  // namespace engine
