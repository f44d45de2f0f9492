/*
 * Keeps three maps of text: defaults, fetched values and active values. FetchAsync refills the
 * fetched map from the server file, ActivateAsync copies it over the active one, and GetValue
 * looks in the active map and then in the defaults, so a fetched value stays unseen until it is
 * activated. ConfigValue parses its text when a typed view is asked for. mutex_ guards the maps,
 * times, status and clock. It is not recursive, so Now and Load, which lock it themselves, must be
 * called without it, while Save expects it to be held.
 */
#include "platform/sdk/RemoteConfigSdk.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"
#include "platform/storage/Storage.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for bytes of UTF-8 text.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string DoubleText(double v) {
    // to_chars gives the shortest text that reads back as the same double, whatever the locale:
    // 0.5 becomes "0.5", and 2.0 becomes "2", which LongValue can read too.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

const char* ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Pending";
}

// Takes the sign off by hand because from_chars refuses a leading plus, then requires the rest to
// be consumed whole: "1.5x" stops at the x and fails. On failure out keeps its value.
bool ConfigValue::ParseInvariant(std::string_view text, double& out) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars accepts a minus of its own, so without this test "+-5" would pass as -5.
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (end != s.data() + s.size()) return false;
    if (ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
    else if (ec != std::errc()) return false;
    out = negative ? -v : v;
    return true;
}

std::int64_t ConfigValue::LongValue() const {
    std::string_view s = Trim(text_);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Leftover text is tested before the range, so "12x" is an invalid argument, while
    // "9223372036854775808", one above the maximum, is read to its end and reported as out of
    // range below.
    if (s.empty() || end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw std::invalid_argument("'" + text_ + "' is not a 64-bit integer");
    if (ec == std::errc::result_out_of_range) throw std::out_of_range("'" + text_ + "' is outside the 64-bit range");
    return v;
}

bool ConfigValue::BooleanValue() const {
    static const std::set<std::string, std::less<>> truths{"1", "true", "t", "yes", "y", "on"};
    static const std::set<std::string, std::less<>> falsities{"", "0", "false", "f", "no", "n", "off"};
    // Case is ignored but blanks are not trimmed, so "TRUE" is accepted and " true" throws.
    const std::string s = Lower(text_);
    if (truths.count(s)) return true;
    if (falsities.count(s)) return false;
    throw std::invalid_argument("'" + text_ + "' is not a boolean");
}

double ConfigValue::DoubleValue() const {
    double v = 0.0;
    if (!ParseInvariant(text_, v)) throw std::invalid_argument("'" + text_ + "' is not a number");
    return v;
}

std::string RemoteConfigSdk::ToText(const RemoteDefaultValue& value) {
    struct V {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return DoubleText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, value);
}

RemoteConfigSdk::RemoteConfigSdk() {
    // Without a data folder serverFile_ stays empty, and ReadServer then answers an empty map
    // instead of throwing.
    if (!World::Get().dataDir().empty()) serverFile_ = World::Get().dataDir() / kServerFile;
    Load();
}

// The answer closures capture this and use mutex_ and the maps, so the worker is shut down here,
// before those members are destroyed.
RemoteConfigSdk::~RemoteConfigSdk() { worker().Shutdown(); }

// Converts the values to text up front, so the closure does not depend on the caller's map. The
// new set replaces the old one whole: a key left out loses its default. A failed outcome leaves
// the old defaults in place.
SdkTask<> RemoteConfigSdk::SetDefaultsAsync(const std::map<std::string, RemoteDefaultValue>& defaults) {
    std::map<std::string, std::string> texts;
    for (const auto& [k, v] : defaults) texts[k] = ToText(v);
    return Answer<SdkNone>("SetDefaultsAsync", std::to_string(texts.size()) + " keys",
                           [this, texts = std::move(texts)](bool failed) {
                               if (!failed) {
                                   std::lock_guard lock(mutex_);
                                   defaults_ = texts;
                               }
                               return SdkNone{};
                           });
}

SdkTask<> RemoteConfigSdk::FetchAsync(double cacheExpirationSeconds) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "cache %.0f s", cacheExpirationSeconds);
    return Answer<SdkNone>("FetchAsync", detail, [this, cacheExpirationSeconds](bool failed) {
        // Read before the lock is taken, because Now locks mutex_ too.
        const std::int64_t now = Now();
        std::lock_guard lock(mutex_);
        const double age = static_cast<double>(now - state_.fetchTimeMs) / 1000.0;
        // With a fetch at 1000000 ms and now at 1030000 ms the age is 30 s: an expiry of 60 keeps
        // the cached values, an expiry of 30 reads the server again. A negative age, from a clock
        // set back, also reads again.
        if (!failed && state_.lastFetchStatus == LastFetchStatus::Success && state_.fetchTimeMs > 0 &&
            cacheExpirationSeconds > 0 && age >= 0 && age < cacheExpirationSeconds)
            return SdkNone{};  // the cached values are young enough
        std::map<std::string, std::string> values;
        try {
            if (failed) throw SdkException("fetch failed");
            values = ReadServer();
        } catch (...) {
            // The last good values and their time are kept. The Failure status also disables the
            // cache test above, so the next fetch reads the server however young those values are.
            state_.lastFetchStatus = LastFetchStatus::Failure;
            Save();
            throw;
        }
        // The map is replaced, not merged, so a key that is no longer published also leaves the
        // active values at the next activation.
        state_.fetched = std::move(values);
        state_.fetchTimeMs = now;
        state_.lastFetchStatus = LastFetchStatus::Success;
        Save();
        return SdkNone{};
    });
}

SdkTask<bool> RemoteConfigSdk::ActivateAsync() {
    return Answer<bool>("ActivateAsync", {}, [this](bool failed) {
        std::lock_guard lock(mutex_);
        // The fetch time serves as a version: after a fetch at 5000 the first activation stores
        // 5000 and answers true, and a second one finds 5000 <= 5000 and answers false.
        if (failed || state_.fetchTimeMs <= state_.activeFetchTimeMs) return false;
        state_.active = state_.fetched;
        state_.activeFetchTimeMs = state_.fetchTimeMs;
        Save();
        return true;
    });
}

ConfigInfo RemoteConfigSdk::Info() const {
    std::lock_guard lock(mutex_);
    return {state_.lastFetchStatus, state_.fetchTimeMs};
}

std::optional<std::vector<std::string>> RemoteConfigSdk::Keys() {
    journal().Record("Keys", "call");
    // There is no task here, so NullTask is the one scripted outcome with an effect, but a queued
    // outcome of another kind is still used up.
    if (script().Next("Keys").kind == SdkOutcomeKind::NullTask) return std::nullopt;
    std::lock_guard lock(mutex_);
    // The set drops keys present in both maps and gives the result in sorted order.
    std::set<std::string> keys;
    for (const auto& [k, v] : defaults_) keys.insert(k);
    for (const auto& [k, v] : state_.active) keys.insert(k);
    return std::vector<std::string>(keys.begin(), keys.end());
}

ConfigValue RemoteConfigSdk::GetValue(std::string_view key) {
    Call("GetValue", key);
    std::lock_guard lock(mutex_);
    const std::string k(key);
    if (auto it = state_.active.find(k); it != state_.active.end()) return {it->second, ConfigValueSource::RemoteValue};
    if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second, ConfigValueSource::DefaultValue};
    // An unknown key gives empty text with StaticValue, which BooleanValue reads as false and the
    // number views reject by throwing.
    return {};
}

void RemoteConfigSdk::SetWallClock(std::function<std::int64_t()> nowMs) {
    std::lock_guard lock(mutex_);
    wallClock_ = std::move(nowMs);
}

// Acts like a restart: defaults are dropped and the persisted state is read again. The inner scope
// releases mutex_ before Load, which takes it itself.
void RemoteConfigSdk::NewLaunch() {
    SdkService::NewLaunch();
    {
        std::lock_guard lock(mutex_);
        defaults_.clear();
    }
    Load();
}

std::int64_t RemoteConfigSdk::Now() const {
    std::function<std::int64_t()> clock;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the clock runs outside the lock and may call back into this object.
        clock = wallClock_;
    }
    if (clock) return clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Runs while FetchAsync holds mutex_, so it must not lock it. A missing file makes a successful
// fetch of nothing, while a refused one makes a failed fetch.
std::map<std::string, std::string> RemoteConfigSdk::ReadServer() const {
    if (serverFile_.empty()) return {};
    auto read = ReadDataFile(serverFile_, "RemoteConfigSdk");
    if (read.status == DataFileStatus::Missing) return {};  // nothing published
    if (read.status == DataFileStatus::Refused)
        throw SdkException(std::string(kServerFile) + " is not a readable regular file");
    return ParseServerValues(read.text);
}

std::map<std::string, std::string> RemoteConfigSdk::ParseServerValues(std::string_view text) {
    std::string error;
    auto doc = JsonText::Parse(text, &error);
    if (!doc || !doc->is_object()) {
        // Of the parser's messages, the ones starting with "nested" are kept; other parse errors,
        // and valid JSON that is not an object, get the general text.
        if (doc || error.rfind("nested", 0) != 0) error = "not a JSON object";
        Debug::LogError(std::string("RemoteConfigSdk: ") + kServerFile + " is " + error + "; the fetch fails");
        throw SdkException(std::string(kServerFile) + " is " + error);
    }
    std::map<std::string, std::string> values;
    for (const auto& [k, v] : doc->items()) {
        // A null adds no entry, so once activated the key falls back to its default.
        if (v.is_null()) continue;
        // A string is stored without its JSON quotes. Integers, arrays and objects reach the last
        // branch: 5 becomes "5" and [1, 2] becomes "[1,2]".
        if (v.is_string()) values[k] = v.get<std::string>();
        else if (v.is_boolean()) values[k] = v.get<bool>() ? "true" : "false";
        else if (v.is_number_float()) values[k] = DoubleText(v.get<double>());
        else values[k] = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return values;
}

void RemoteConfigSdk::Load() {
    // Filled without the lock and moved into state_ in one step, so another thread sees the old
    // state or the new one, not a mixture.
    Persisted loaded;
    auto result = Saves().Load(kSaveKey);
    if (result.status == SaveLoadStatus::Unreadable) {
        Debug::LogWarning("RemoteConfigSdk: the stored remote values are unreadable; starting without them");
    } else if (result.status == SaveLoadStatus::Ok) {
        try {
            const auto& j = result.value;
            // value() falls back when a key is absent but throws when its type is wrong. The catch
            // then resets the fields already read.
            loaded.fetched = j.value("fetched", std::map<std::string, std::string>{});
            loaded.active = j.value("active", std::map<std::string, std::string>{});
            loaded.fetchTimeMs = j.value("fetchTimeMs", std::int64_t{0});
            loaded.activeFetchTimeMs = j.value("activeFetchTimeMs", std::int64_t{0});
            // The status is saved as its enum number, so renumbering LastFetchStatus would change
            // the meaning of stored data. A number outside 0 to 2, such as 7, loads as Pending.
            int status = j.value("lastFetchStatus", static_cast<int>(LastFetchStatus::Pending));
            loaded.lastFetchStatus = status >= 0 && status <= 2 ? static_cast<LastFetchStatus>(status)
                                                                 : LastFetchStatus::Pending;
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string("RemoteConfigSdk: the stored remote values are malformed (") + e.what() +
                              "); starting without them");
            loaded = {};
        }
    }
    std::lock_guard lock(mutex_);
    state_ = std::move(loaded);
}

void RemoteConfigSdk::Save() {
    // These key names must match the ones in Load, where an absent key silently becomes its
    // default.
    nlohmann::json j{{"fetched", state_.fetched},
                     {"active", state_.active},
                     {"fetchTimeMs", state_.fetchTimeMs},
                     {"activeFetchTimeMs", state_.activeFetchTimeMs},
                     {"lastFetchStatus", static_cast<int>(state_.lastFetchStatus)}};
    Saves().Save(kSaveKey, j);
}

}  // namespace engine
