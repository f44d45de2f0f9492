/*
 * Reports one currency movement as up to two analytics events. The two full methods first call
 * their InSession counterpart, which sends an event named after the session number during the
 * early sessions, and then send the SDK's standard event. Each send has its own guard, so a
 * std::exception from the first does not prevent the second.
 */
#include "analytics/FirebaseLog.h"

#include <cstdint>
#include <exception>
#include <string>

#include "analytics/FirebaseEvent.h"
#include "data/PlayerPreb.h"
#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace {

using engine::AnalyticsParameter;
using engine::AnalyticsSdk;

// A payout never stops because the SDK failed: the failure is logged and the event is lost.
template <class F>
void Guarded(const char* what, F&& send) {
    // The SDK object is fetched inside the callable, so a failure to get it is caught here as
    // well. Exceptions not derived from std::exception pass through.
    try {
        send();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("FirebaseLog ") + what + " Exception: " + e.what());
    }
}

void LogSession(int amount, std::string_view name, const char* amountParam, const char* nameParam, const char* what) {
    const int session = PlayerPreb::PlayerSession();
    // The limit is inclusive: session 9 sends "x_play_start_count_9", session 10 sends nothing.
    if (session > FirebaseLog::kLastLoggedSession) return;
    Guarded(what, [&] {
        // The amount is widened to 64 bits and the name copied into a string, since a view does
        // not own its text.
        AnalyticsSdk::Get().LogEvent(std::string(FirebaseEvent::PLAY_START_COUNT) + std::to_string(session),
                                     {AnalyticsParameter(amountParam, static_cast<std::int64_t>(amount)),
                                      AnalyticsParameter(nameParam, std::string(name))});
    });
}

void LogStandard(const char* event, int amount, std::string_view name, const char* what) {
    Guarded(what, [&] {
        AnalyticsSdk::Get().LogEvent(
            event, {AnalyticsParameter(AnalyticsSdk::kParameterValue, static_cast<std::int64_t>(amount)),
                    AnalyticsParameter(AnalyticsSdk::kParameterVirtualCurrencyName, std::string(name))});
    });
}

}  // namespace

void FirebaseLog::LogEarnVirtualCurrency(int amount, std::string_view sourceName) {
    // The InSession method can also be called alone, which leaves out the standard event.
    LogEarnVirtualCurrencyInSession(amount, sourceName);
    LogStandard(AnalyticsSdk::kEventEarnVirtualCurrency, amount, sourceName, "LogEarnVirtualCurrency");
}

void FirebaseLog::LogEarnVirtualCurrencyInSession(int amount, std::string_view sourceName) {
    LogSession(amount, sourceName, FirebaseEvent::PARAM_EARN_MONEY, FirebaseEvent::PARAM_EARN_MONEY_POSITON,
               "LogEarnVirtualCurrencyInSession");
}

void FirebaseLog::LogSpendVirtualCurrency(int amount, std::string_view useName) {
    LogSpendVirtualCurrencyInSession(amount, useName);
    LogStandard(AnalyticsSdk::kEventSpendVirtualCurrency, amount, useName, "LogSpendVirtualCurrency");
}

void FirebaseLog::LogSpendVirtualCurrencyInSession(int amount, std::string_view useName) {
    LogSession(amount, useName, FirebaseEvent::PARAM_SPEND_MONEY, FirebaseEvent::PARAM_SPEND_MONEY_POSITON,
               "LogSpendVirtualCurrencyInSession");
}
