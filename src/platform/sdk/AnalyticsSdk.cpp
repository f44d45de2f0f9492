/*
 * Records analytics calls and keeps the accepted events both in memory and as JSON lines in a
 * file. Both LogEvent overloads journal the call and then go through Send, which drops the event
 * while collection is off. The status, the switch and the event list share one mutex, which is
 * released before the file is written.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include "platform/core/Log.h"

namespace engine {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

AnalyticsSdk::AnalyticsSdk() {
    const auto& dir = World::Get().dataDir();
    if (dir.empty()) {
        // Events still reach events_ in this case, so Events() works without a data folder.
        Debug::LogWarning("AnalyticsSdk: no data folder; events are not written to a file");
        return;
    }
    file_.SetPath(dir / kFileName);
    file_.Touch();
}

// The worker stops in the destructor body, while mutex_ and dependencyStatus_ still exist; the
// dependency answer uses both through its captured this.
AnalyticsSdk::~AnalyticsSdk() { worker().Shutdown(); }

SdkTask<DependencyStatus> AnalyticsSdk::CheckAndFixDependenciesAsync() {
    // The status is read when the lambda runs, not when the check is requested.
    return Answer<DependencyStatus>("CheckAndFixDependenciesAsync", {}, [this](bool) {
        std::lock_guard lock(mutex_);
        return dependencyStatus_;
    });
}

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    Call("SetAnalyticsCollectionEnabled", enabled ? "true" : "false");
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void AnalyticsSdk::LogEvent(std::string_view name) {
    Call("LogEvent", name);
    Send(name, {});
}

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) {
    Call("LogEvent", name);
    Send(name, params);
}

void AnalyticsSdk::Send(std::string_view name, const std::vector<AnalyticsParameter>& params) {
    {
        std::lock_guard lock(mutex_);
        // The call was journaled before this test, so a dropped event shows up as a call but not
        // in events_ or the file.
        if (!collectionEnabled_) return;
        events_.push_back({std::string(name), params});
    }
    nlohmann::json p = nlohmann::json::object();
    // Each value keeps its type: an integer 5 is written as 5, a string "5" as "5". If a name is
    // repeated, the last value wins in the JSON, while events_ keeps both.
    for (const auto& param : params) std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
    file_.Append({{"t", JsonLinesFile::WallTime()}, {"name", std::string(name)}, {"params", std::move(p)}});
}

void AnalyticsSdk::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    dependencyStatus_ = status;
}

bool AnalyticsSdk::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collectionEnabled_;
}

std::vector<AnalyticsEvent> AnalyticsSdk::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// Restores the switch and empties the event list. The scripted dependency status carries over.
void AnalyticsSdk::NewLaunch() {
    SdkService::NewLaunch();
    std::lock_guard lock(mutex_);
    collectionEnabled_ = true;
    events_.clear();
}

}  // namespace engine
