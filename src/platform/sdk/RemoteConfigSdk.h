#pragma once
// Stand-in for the remote-configuration SDK. Defaults are set per launch; a fetch reads the
// "server", remote_config.json in the data folder (key -> value), unless the last successful
// fetch is younger than the cache expiry; activation makes the fetched values the active ones.
// Fetched and active values, fetch time and status persist in the save store under
// kSaveKey, so the cache and the active values survive a restart.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/SdkService.h"

namespace engine {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
const char* ToString(LastFetchStatus status);

enum class ConfigValueSource { StaticValue, DefaultValue, RemoteValue };

// A remote value as text, with the SDK's typed views. A view that does not fit the text
// throws std::invalid_argument (std::out_of_range for an integer beyond 64 bits).
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ConfigValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    std::int64_t LongValue() const;
    // True for 1/true/t/yes/y/on, false for 0/false/f/no/n/off or empty, any case.
    bool BooleanValue() const;
    // The text as a number with '.' as the decimal point, whatever the locale.
    double DoubleValue() const;
    ConfigValueSource Source() const { return source_; }

    // Surrounding blanks, a leading sign, a decimal point and an exponent; nothing else.
    static bool ParseInvariant(std::string_view text, double& out);

private:
    std::string text_;
    ConfigValueSource source_ = ConfigValueSource::StaticValue;
};

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::int64_t fetchTimeMs = 0;  // Unix milliseconds of the last successful fetch; 0 = never
};

using RemoteDefaultValue = std::variant<bool, std::int64_t, double, std::string>;

class RemoteConfigSdk : public SdkService {
public:
    static constexpr const char* kServerFile = "remote_config.json";
    static constexpr const char* kSaveKey = "sdk_remote_config";

    RemoteConfigSdk();
    ~RemoteConfigSdk() override;
    static RemoteConfigSdk& Get() { return Of<RemoteConfigSdk>(); }

    SdkTask<> SetDefaultsAsync(const std::map<std::string, RemoteDefaultValue>& defaults);
    SdkTask<> FetchAsync(double cacheExpirationSeconds);
    // Answers true when newer fetched values became active.
    SdkTask<bool> ActivateAsync();
    ConfigInfo Info() const;
    // The keys of the defaults and of the active values; none when the script says NullTask.
    std::optional<std::vector<std::string>> Keys();
    ConfigValue GetValue(std::string_view key);

    // For tests: the wall clock in Unix milliseconds (the system clock unless set).
    void SetWallClock(std::function<std::int64_t()> nowMs);
    void NewLaunch() override;

    static std::string ToText(const RemoteDefaultValue& value);
    // remote_config.json's content as published values (nulls skipped, numbers and nested values
    // as their JSON text); throws SdkException (logged) when it is not a JSON object.
    static std::map<std::string, std::string> ParseServerValues(std::string_view text);

private:
    struct Persisted {
        std::map<std::string, std::string> fetched, active;
        std::int64_t fetchTimeMs = 0, activeFetchTimeMs = 0;
        LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    };
    void Load();
    void Save();  // under mutex_
    std::int64_t Now() const;
    std::map<std::string, std::string> ReadServer() const;

    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    Persisted state_;
    std::function<std::int64_t()> wallClock_;
    std::filesystem::path serverFile_;
};

}  // namespace engine
