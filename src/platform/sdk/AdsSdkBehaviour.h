#pragma once
// What the ads SDK stand-in does per unit id: how a load ends and what a show runs. Read from
// ads.json in the data folder when present, else every load fills after 0.5 s and every show
// runs opened, impression, paid, reward (rewarded only) and closed. Tests script per-unit queues
// of one-shot outcomes on top. Thread-safe.
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/AdsSdkTypes.h"

namespace engine {

struct AdLoadOutcome {
    bool fill = true;
    std::string error = "No fill.";
    int errorCode = 3;
    double latency = 0.5;     // seconds of real time until the completion
    double expiry = 3600.0;   // seconds a loaded ad can be shown
    bool hold = false;        // parked until a test completes it (AdsSdk::CompleteHeld)

    static AdLoadOutcome Fill(double latency = 0.5) { return {true, "No fill.", 3, latency, 3600.0, false}; }
    static AdLoadOutcome Error(std::string message, double latency = 0.5) {
        return {false, std::move(message), 3, latency, 3600.0, false};
    }
    static AdLoadOutcome Held() { return {true, "No fill.", 3, 0.0, 3600.0, true}; }
    AdLoadOutcome ExpiringAfter(double seconds) const {
        AdLoadOutcome o = *this;
        o.expiry = seconds;
        return o;
    }
};

enum class AdShowStep { Opened, Impression, Paid, Clicked, Reward, Closed, Failed };
const char* ToString(AdShowStep step);

struct AdShowOutcome {
    std::vector<AdShowStep> steps{AdShowStep::Opened, AdShowStep::Impression, AdShowStep::Paid,
                                  AdShowStep::Reward, AdShowStep::Closed};
    double duration = 2.0;  // seconds on screen: a click comes half-way, reward and close at the end
    std::string failMessage = "The ad could not be shown.";
    AdValue paid{12000, "USD", AdValue::PrecisionType::Precise};

    static AdShowOutcome Failure(std::string message) {
        AdShowOutcome o;
        o.steps = {AdShowStep::Failed};
        o.failMessage = std::move(message);
        return o;
    }
    static AdShowOutcome Steps(std::vector<AdShowStep> steps, double duration = 2.0) {
        AdShowOutcome o;
        o.steps = std::move(steps);
        o.duration = duration;
        return o;
    }
};

struct AdUnitBehaviour {
    AdLoadOutcome load;
    AdShowOutcome show;
};

struct AdsInitOutcome {
    bool succeed = true;  // false: the completion receives no status
    bool answer = true;   // false: the completion never comes
    double latency = 0.1;
    std::map<std::string, AdapterStatus::State> adapters{{"GADMobileAds", AdapterStatus::State::Ready}};
};

class AdsSdkBehaviour {
public:
    static constexpr const char* kFileName = "ads.json";

    // Reads the file if it exists; bad content logs an error and keeps the defaults.
    void LoadFile(const std::filesystem::path& file);
    // The file's content: not JSON, nested too deep or not an object logs and keeps the defaults.
    bool LoadText(std::string_view text, const std::string& source);
    // Parses one document (the file's content); false when it is not usable at all.
    bool LoadJson(const nlohmann::json& doc, const std::string& source);

    void SetDefault(AdUnitBehaviour behaviour);
    void SetUnit(const std::string& unitId, AdUnitBehaviour behaviour);
    void QueueLoad(const std::string& unitId, AdLoadOutcome outcome);
    void QueueShow(const std::string& unitId, AdShowOutcome outcome);
    void SetInit(AdsInitOutcome outcome);

    AdLoadOutcome NextLoad(const std::string& unitId);
    AdShowOutcome NextShow(const std::string& unitId);
    AdsInitOutcome Init() const;
    void Clear();

private:
    AdUnitBehaviour Standing(const std::string& unitId) const;  // under mutex_

    mutable std::mutex mutex_;
    AdUnitBehaviour default_;
    std::map<std::string, AdUnitBehaviour> units_;
    std::map<std::string, std::deque<AdLoadOutcome>> loads_;
    std::map<std::string, std::deque<AdShowOutcome>> shows_;
    AdsInitOutcome init_;
};

}  // namespace engine
