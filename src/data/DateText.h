#pragma once
// The one form of every stored date text: ISO-8601 UTC ("2024-05-01T12:30:00Z"). Text that
// does not parse counts as long ago, and so does a year the system clock cannot hold (before
// 1678 or after 2261); an instant later than now counts as now.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class DateText {
public:
    using Instant = std::chrono::sys_seconds;

    static Instant Now();
    // Where Now() reads the wall clock: tests set a manual one; an empty function restores the
    // system clock.
    static void SetClock(std::function<Instant()> clock);
    // The Unix epoch: earlier than any instant the game writes.
    static constexpr Instant LongAgo() { return Instant{}; }

    static std::string Format(Instant t);
    // Accepts "YYYY-MM-DDTHH:MM:SS" with optional fractional seconds, then "Z" or "+HH:MM"/"-HH:MM".
    static std::optional<Instant> TryParse(std::string_view text);
    // Whether the system clock can hold the instant (its nanoseconds span 1678 to 2261).
    static bool Representable(Instant t);
    // What a stored text means, seen from `now`.
    static Instant Read(std::string_view text, Instant now);
    static Instant Read(std::string_view text) { return Read(text, Now()); }

    // The device's local calendar date of an instant, for day tests.
    static std::chrono::year_month_day LocalDate(Instant t);
};
