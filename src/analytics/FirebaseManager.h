#pragma once
// The game's gateway to the analytics and remote-configuration SDK: start-up with the remote
// defaults, event logging under fixed name and parameter rules, fetch/activate on request and
// typed reads of remote values with a fallback.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/MonoSingleton.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/time/Routine.h"

namespace Vantorix::Base::Firebase {

enum class FirebaseStatus { None = 0, Available = 1, Initializing = 2, Initialized = 3, InitializeFailed = 4, Fetching = 5, Fetched = 6 };
const char* ToString(FirebaseStatus status);

using RemoteValue = engine::RemoteDefaultValue;
using RemoteDefaults = std::map<std::string, RemoteValue>;
// An event parameter as callers hand it over; monostate is a null value.
using EventValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

class FirebaseManager : public PersistentMonoSingleton<FirebaseManager> {
public:
    static constexpr const char* TAG = "Firebase";
    // How long start-up waits for each SDK answer, in real seconds.
    static constexpr float kAnswerTimeout = 15.0f;

    FirebaseStatus Status() const { return _status; }
    void SetStatus(FirebaseStatus status);

    void Init();
    engine::Routine DoInit(std::optional<RemoteDefaults> defaults = std::nullopt);
    void LogEvent(std::string_view eventName, const std::optional<EventParameters>& params = std::nullopt);
    void FetchRemoteData(std::function<void()> OnFetchCompleted, int cacheExpiryHours);

    std::string RemoteGetValueString(std::string_view key, std::string defaultValue);
    int RemoteGetValueInt(std::string_view key, int defaultValue);
    bool RemoteGetValueBoolean(std::string_view key, bool defaultValue);
    float RemoteGetValueFloat(std::string_view key, float defaultValue);

    // A name as it is sent: 32 characters or more are cut to 32 and lower-cased.
    static std::string EventNameForSdk(std::string_view eventName);
    // The text of a value in log lines.
    static std::string ValueText(const EventValue& value);

private:
    template <class T>
    T RemoteGetValue(std::string_view key, T defaultValue, const std::function<T(const engine::ConfigValue&)>& convert);
    void OnActivated(engine::SdkTask<bool> task, std::function<void()> onFetchCompleted);

    FirebaseStatus _status = FirebaseStatus::None;
    // Each start-up attempt; an answer for an older attempt (after a time-out) is ignored.
    int initAttempt_ = 0;
};

}  // namespace Vantorix::Base::Firebase
