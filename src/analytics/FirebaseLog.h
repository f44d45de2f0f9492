#pragma once
// Earning and spending of coins and gems, sent with the analytics SDK's standard currency
// events, plus a per-session event during the player's first ten sessions. These go straight to
// the SDK: they are sent even before the analytics manager has started.
#include <string_view>

class FirebaseLog {
public:
    FirebaseLog() = default;

    static void LogEarnVirtualCurrency(int amount, std::string_view sourceName);
    static void LogEarnVirtualCurrencyInSession(int amount, std::string_view sourceName);
    static void LogSpendVirtualCurrency(int amount, std::string_view useName);
    static void LogSpendVirtualCurrencyInSession(int amount, std::string_view useName);

    // Sessions numbered up to this one send the session event.
    static constexpr int kLastLoggedSession = 9;
};
