#pragma once
// A payment and the mark that says it was paid (claimed flag, day, date, cooldown, level) reach
// the save together or not at all, so a game killed at any write pays once. Every preference and
// save written while a Claim is alive commits as one transaction when the outermost ends, and the
// save record is written once there instead of at each change.
//
//     Claim::Commit([&] { data->SetUserCoin(100); PlayerPreb::SetDailyReward(day + 1); });
#include <utility>

class Claim {
public:
    Claim();
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    template <class F>
    static decltype(auto) Commit(F&& payAndMark) {
        Claim claim;
        return std::forward<F>(payAndMark)();
    }

    // Whether a claim is being made on this thread.
    static bool IsOpen();
};
