/*
 * Starts the analytics SDK and opens event logging and remote configuration once that start has
 * ended. DoInit is a coroutine that moves the status from Initializing to Available, through
 * Fetching and Fetched if defaults are given, and on to Initialized. The SDK's answers arrive in
 * main-thread continuations that set the status, while the coroutine checks it every frame until a
 * deadline. LogEvent, FetchRemoteData and the RemoteGetValue methods only warn, or return the
 * caller's default, unless the status is Initialized.
 */
#include "analytics/FirebaseManager.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/time/Time.h"

namespace Vantorix::Base::Firebase {
namespace {

using engine::Debug;

const std::string kTag = FirebaseManager::TAG;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// std::to_chars writes the shortest text that reads back as the same value and ignores the locale,
// so the decimal separator is always a point.
std::string FloatText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
// A separate overload because widening first would show the rounding error: 0.1f gives "0.1" here
// but "0.10000000149011612" as a double.
std::string FloatText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// C++ keeps no stack trace; the exception's type stands in for it.
std::string Trace(const std::exception& e) {
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    return std::string("  at ") + (status == 0 && name ? name.get() : typeid(e).name());
}

std::string IsoUtc(std::int64_t ms) {
    // Whole seconds only: 1500 ms becomes 1970-01-01T00:00:01Z.
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Tells the waiting loops to go on. The handle is tested first because the manager can be
// destroyed while the coroutine is suspended, and Status() needs a live object.
bool StillStarting(const engine::Ref<FirebaseManager>& self, FirebaseStatus waiting, double deadline) {
    return self && self->Status() == waiting && engine::Time::realtimeSinceStartup() < deadline;
}

}  // namespace

const char* ToString(FirebaseStatus status) {
    // Without a default label the compiler can warn about an enumerator that has no case; a value
    // matching none reads as "None".
    switch (status) {
        case FirebaseStatus::None: return "None";
        case FirebaseStatus::Available: return "Available";
        case FirebaseStatus::Initializing: return "Initializing";
        case FirebaseStatus::Initialized: return "Initialized";
        case FirebaseStatus::InitializeFailed: return "InitializeFailed";
        case FirebaseStatus::Fetching: return "Fetching";
        case FirebaseStatus::Fetched: return "Fetched";
    }
    return "None";
}

void FirebaseManager::SetStatus(FirebaseStatus status) {
    // Setting the same status again is silent, so the log shows transitions only.
    if (status == _status) return;
    _status = status;
    Debug::Log(std::string("Firebase Status: ") + ToString(status));
}

void FirebaseManager::Init() { StartRoutine(DoInit()); }

engine::Routine FirebaseManager::DoInit(std::optional<RemoteDefaults> defaults) {
    // Only Initializing turns a second call away. After a failure, a new call makes a fresh
    // attempt.
    if (Status() == FirebaseStatus::Initializing) co_return;
    engine::Ref<FirebaseManager> self(this);
    const int attempt = ++initAttempt_;
    SetStatus(FirebaseStatus::Initializing);
    // An answer counts only for the attempt that asked for it. If attempt 1 times out, the counter
    // goes to 2, and the late callback compares 1 with 2 and does nothing.
    auto answered = [self, attempt] { return self && self->initAttempt_ == attempt; };

    try {
        engine::AnalyticsSdk::Get().CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
            [self, answered](engine::SdkTask<engine::DependencyStatus> task) {
                if (!answered() || self->Status() != FirebaseStatus::Initializing) return;
                // The empty task is tested first, as the checks after it query the task. Every
                // failure sets InitializeFailed, which ends the waiting loop on the next frame.
                if (!task) {
                    self->SetStatus(FirebaseStatus::InitializeFailed);
                    Debug::LogError(kTag + " CheckDependencies: task NULL");
                    return;
                }
                if (!task.IsCompletedSuccessfully()) {
                    self->SetStatus(FirebaseStatus::InitializeFailed);
                    Debug::LogError(kTag + " CheckDependencies: " + task.Error());
                    return;
                }
                const auto result = task.Result();
                if (result != engine::DependencyStatus::Available) {
                    self->SetStatus(FirebaseStatus::InitializeFailed);
                    Debug::LogError(kTag + " CheckDependencies: " + engine::ToString(result));
                } else {
                    self->SetStatus(FirebaseStatus::Available);
                    Debug::Log(kTag + " CheckDependencies: " + engine::ToString(result));
                }
            });
    } catch (const std::exception& e) {
        SetStatus(FirebaseStatus::InitializeFailed);
        Debug::LogError(kTag + " CheckDependencies: " + e.what());
    }

    double deadline = engine::Time::realtimeSinceStartup() + kAnswerTimeout;
    while (StillStarting(self, FirebaseStatus::Initializing, deadline)) co_await engine::NextFrame{};
    // The loop also ends when the manager is gone; members must not be touched before this check.
    if (!self) co_return;
    // Still Initializing here means that the deadline passed without an answer.
    if (Status() == FirebaseStatus::Initializing) {
        ++initAttempt_;  // a late answer no longer counts
        SetStatus(FirebaseStatus::InitializeFailed);
        Debug::LogError(kTag + " CheckDependencies: no answer within " + FloatText(kAnswerTimeout) + " s");
    }
    if (Status() != FirebaseStatus::Available) co_return;

    try {
        Debug::Log(kTag + " Analytics Initialing");
        engine::AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
        Debug::Log(kTag + " Analytics Initialized");
    } catch (const std::exception& e) {
        // Not fatal: the start goes on and can still reach Initialized.
        Debug::LogError(kTag + " Analytics Initialized " + e.what() + "\n" + Trace(e));
    }

    // Without defaults the Fetching and Fetched steps are skipped altogether.
    if (defaults && !defaults->empty()) {
        SetStatus(FirebaseStatus::Fetching);
        bool waiting = true;
        try {
            Debug::Log(kTag + " Remote Config Initialing");
            engine::RemoteConfigSdk::Get().SetDefaultsAsync(*defaults).ContinueWithOnMainThread(
                [self, answered](engine::SdkTask<> /*task*/) {
                    if (!answered()) return;
                    Debug::Log(kTag + " RemoteConfig Initialized");
                    self->SetStatus(FirebaseStatus::Fetched);
                });
        } catch (const std::exception& e) {
            Debug::LogError(kTag + " RemoteConfig Initialized " + e.what() + "\n" + Trace(e));
            // The request itself threw, so there is no answer to wait for and the timeout is
            // skipped.
            waiting = false;
        }
        if (waiting) {
            deadline = engine::Time::realtimeSinceStartup() + kAnswerTimeout;
            while (StillStarting(self, FirebaseStatus::Fetching, deadline)) co_await engine::NextFrame{};
            if (!self) co_return;
            if (Status() == FirebaseStatus::Fetching) {
                // A timeout here does not fail the start. Raising the counter matters because a
                // late answer would otherwise set Fetched after Initialized and close LogEvent and
                // the remote reads again.
                ++initAttempt_;
                Debug::LogError(kTag + " RemoteConfig Initialized: no answer within " + FloatText(kAnswerTimeout) +
                                " s");
            }
        }
    }
    SetStatus(FirebaseStatus::Initialized);
}

std::string FirebaseManager::EventNameForSdk(std::string_view eventName) {
    // Names of 32 characters or more are cut to 32 and lowercased; shorter ones keep their case,
    // so "Unlock_Car" is sent unchanged. Two long names with the same first 32 characters become
    // one event.
    if (eventName.size() >= 32) return Lower(eventName.substr(0, 32));
    return std::string(eventName);
}

// Produces text for the log lines; LogEvent hands the SDK typed values instead. An empty value
// gives an empty string.
std::string FirebaseManager::ValueText(const EventValue& value) {
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(double d) const { return FloatText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, value);
}

void FirebaseManager::LogEvent(std::string_view eventName, const std::optional<EventParameters>& params) {
    if (Status() != FirebaseStatus::Initialized) {
        Debug::LogWarning("Firebase not initialized");
        return;
    }
    if (eventName.empty()) {
        Debug::LogWarning("eventName IsNullOrEmpty");
        return;
    }
    const std::string name = EventNameForSdk(eventName);
    try {
        Debug::Log(kTag + " Log Event " + name);
        auto& sdk = engine::AnalyticsSdk::Get();
        // Absent parameters use the overload without a list; a present but empty set still goes
        // through the loop and sends an empty list.
        if (!params) {
            sdk.LogEvent(name);
            return;
        }
        std::vector<engine::AnalyticsParameter> sent;
        std::string line;
        for (const auto& [key, value] : *params) {
            // Keys are sent in lower case, while the log line shows them as the caller wrote them.
            const std::string k = Lower(key);
            // Floats are widened to double and 32-bit integers to 64 bits before they are sent.
            if (auto* f = std::get_if<float>(&value)) sent.emplace_back(k, static_cast<double>(*f));
            else if (auto* d = std::get_if<double>(&value)) sent.emplace_back(k, *d);
            else if (auto* l = std::get_if<std::int64_t>(&value)) sent.emplace_back(k, *l);
            else if (auto* i = std::get_if<std::int32_t>(&value)) sent.emplace_back(k, static_cast<std::int64_t>(*i));
            else if (auto* s = std::get_if<std::string>(&value)) sent.emplace_back(k, *s);
            line += key + " " + ValueText(value) + " | ";
        }
        sdk.LogEvent(name, sent);
        // Logged after the send, so this line is missing when the SDK threw.
        Debug::Log(kTag + " Param " + line);
    } catch (const engine::SdkException& e) {
        Debug::LogError(kTag + "LogEvent FirebaseException: " + e.what());
    } catch (const std::exception& e) {
        Debug::LogError(kTag + "LogEvent Exception: " + e.what());
    }
}

// Runs fetch, status check and activation as a chain of main-thread continuations and returns
// before they finish. The callback is called only after a successful activation; on each failure
// the code logs and does not call it, so a caller must not wait for it without a limit.
void FirebaseManager::FetchRemoteData(std::function<void()> OnFetchCompleted, int cacheExpiryHours) {
    if (Status() != FirebaseStatus::Initialized) {
        Debug::LogWarning("Firebase not initialized");
        return;
    }
    engine::Ref<FirebaseManager> self(this);
    try {
        auto& sdk = engine::RemoteConfigSdk::Get();
        // The SDK takes seconds: 12 hours become 43200. The factor 3600.0 makes this a
        // floating-point product, which avoids integer overflow.
        sdk.FetchAsync(cacheExpiryHours * 3600.0)
            .ContinueWithOnMainThread([self, OnFetchCompleted](engine::SdkTask<> task) {
                if (!self) return;
                if (!task || !task.IsCompleted()) {
                    Debug::LogError("Retrieval hasn't finished.");
                    return;
                }
                auto& remote = engine::RemoteConfigSdk::Get();
                const auto info = remote.Info();
                // A completed task does not mean that the fetch succeeded; the result is in
                // lastFetchStatus.
                if (info.lastFetchStatus != engine::LastFetchStatus::Success) {
                    Debug::LogError(task.ToString() + " was unsuccessful\nLastFetchStatus: " +
                                    engine::ToString(info.lastFetchStatus));
                    return;
                }
                // This continuation can run after the outer try block has been left, so it needs
                // its own.
                try {
                    remote.ActivateAsync().ContinueWithOnMainThread([self, OnFetchCompleted](engine::SdkTask<bool> t) {
                        if (self) self->OnActivated(t, OnFetchCompleted);
                    });
                } catch (const std::exception& e) {
                    Debug::LogError(kTag + "DoFetchRemoteData Exception: " + e.what());
                }
            });
    } catch (const engine::SdkException& e) {
        Debug::LogError(kTag + "DoFetchRemoteData FirebaseException: " + e.what());
    } catch (const std::exception& e) {
        Debug::LogError(kTag + "DoFetchRemoteData Exception: " + e.what());
    }
}

void FirebaseManager::OnActivated(engine::SdkTask<bool> task, std::function<void()> onFetchCompleted) {
    // A failed activation is not reported as "ready": the values in force stay, as after a failed fetch.
    if (!task || task.IsFaulted() || task.IsCanceled()) {
        Debug::LogError("Remote data activation failed: " + (task ? task.Error() : std::string("task NULL")));
        return;
    }
    // Calling an empty std::function throws, hence the test. The callback runs before the message
    // below is logged.
    if (onFetchCompleted) onFetchCompleted();
    Debug::Log("Remote data loaded and ready for use. Last fetch time " +
               IsoUtc(engine::RemoteConfigSdk::Get().Info().fetchTimeMs) + ".");
}

// Shared path of the typed getters. The default is returned when the start is not complete, the
// key is not listed, or reading or converting throws a std::exception; convert can therefore
// reject a value by throwing.
template <class T>
T FirebaseManager::RemoteGetValue(std::string_view key, T defaultValue,
                                  const std::function<T(const engine::ConfigValue&)>& convert) {
    if (Status() != FirebaseStatus::Initialized) {
        Debug::LogWarning("Firebase not initialized");
        return defaultValue;
    }
    const std::string k(key);
    try {
        auto& sdk = engine::RemoteConfigSdk::Get();
        auto keys = sdk.Keys();
        // The list is tested before it is searched; no list counts as key not found.
        if (!keys || std::find(keys->begin(), keys->end(), k) == keys->end()) {
            Debug::LogWarning("-------> " + kTag + " Remote: " + k + " NOT FOUND");
            return defaultValue;
        }
        T value = convert(sdk.GetValue(k));
        Debug::Log("-------> " + kTag + " Remote: " + k + " | " + ValueText(EventValue(value)));
        return value;
    } catch (const std::exception& e) {
        Debug::LogError("-------> " + kTag + " Remote: " + k + " Exception: " + e.what());
        Debug::LogException(e);
        return defaultValue;
    }
}

std::string FirebaseManager::RemoteGetValueString(std::string_view key, std::string defaultValue) {
    // The template argument is written out because T cannot be deduced from a lambda passed as a
    // std::function.
    return RemoteGetValue<std::string>(key, std::move(defaultValue),
                                       [](const engine::ConfigValue& v) { return v.StringValue(); });
}

// Values outside the int range wrap instead of giving the default: 4294967301 reads as 5 and
// 3000000000 as -1294967296.
int FirebaseManager::RemoteGetValueInt(std::string_view key, int defaultValue) {
    return RemoteGetValue<int>(key, defaultValue, [](const engine::ConfigValue& v) {
        // The low 32 bits, as a cast of the 64-bit value gives them.
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v.LongValue())));
    });
}

bool FirebaseManager::RemoteGetValueBoolean(std::string_view key, bool defaultValue) {
    return RemoteGetValue<bool>(key, defaultValue, [](const engine::ConfigValue& v) { return v.BooleanValue(); });
}

float FirebaseManager::RemoteGetValueFloat(std::string_view key, float defaultValue) {
    return RemoteGetValue<float>(key, defaultValue, [](const engine::ConfigValue& v) {
        double parsed = 0.0;
        // The text is parsed first; the SDK's own conversion is used only if that parse is
        // refused.
        if (!engine::ConfigValue::ParseInvariant(v.StringValue(), parsed)) parsed = v.DoubleValue();
        // Beyond the float range the value would read as infinite: a failed read, like NaN.
        if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<float>::max())
            throw std::domain_error("'" + v.StringValue() + "' is not a finite float");
        // In range by now, which the cast needs: narrowing a double beyond the float range is
        // undefined. A value of 1e39 has already thrown above, and RemoteGetValue has turned that
        // into the default.
        return static_cast<float>(parsed);
    });
}

}  // namespace Vantorix::Base::Firebase
