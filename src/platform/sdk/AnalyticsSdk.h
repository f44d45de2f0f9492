#pragma once
// Stand-in for the analytics SDK: the dependency check, the collection switch and event
// logging with typed parameters. Every event is appended to analytics.jsonl in the data
// folder as {"t":..., "name":..., "params":{...}}.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/SdkService.h"

namespace engine {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

struct AnalyticsParameter {
    using Value = std::variant<std::int64_t, double, std::string>;
    std::string name;
    Value value;

    AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> params;
};

class AnalyticsSdk : public SdkService {
public:
    // The SDK's published names of the standard currency events and their parameters.
    static constexpr const char* kEventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* kEventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* kParameterValue = "value";
    static constexpr const char* kParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr const char* kFileName = "analytics.jsonl";

    AnalyticsSdk();
    ~AnalyticsSdk() override;
    static AnalyticsSdk& Get() { return Of<AnalyticsSdk>(); }

    // Answers the scripted dependency status (Available unless set).
    SdkTask<DependencyStatus> CheckAndFixDependenciesAsync();
    void SetAnalyticsCollectionEnabled(bool enabled);
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params);

    // For tests.
    void SetDependencyStatus(DependencyStatus status);
    bool collectionEnabled() const;
    // Events logged in this launch, in order.
    std::vector<AnalyticsEvent> Events() const;
    std::filesystem::path filePath() const { return file_.path(); }
    void NewLaunch() override;

private:
    void Send(std::string_view name, const std::vector<AnalyticsParameter>& params);

    mutable std::mutex mutex_;
    DependencyStatus dependencyStatus_ = DependencyStatus::Available;
    bool collectionEnabled_ = true;
    std::vector<AnalyticsEvent> events_;
    JsonLinesFile file_;
};

}  // namespace engine
