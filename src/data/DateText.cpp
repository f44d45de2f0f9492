/*
 * Converts between whole-second UTC instants and ISO 8601 text, and supplies the current time from
 * a replaceable clock. Reading goes through the strict parser, then a range check, then a cap at
 * the caller's present, so bad text becomes a fallback instant instead of an error.
 */
#include "data/DateText.h"

#include <cstdio>
#include <ctime>

namespace {

// Checks the bounds before reading and sets `out` only on success; signs and spaces fail, unlike
// with the library's number parsers.
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

namespace {
// Built on first use, so it is ready even for a call made during static initialisation.
std::function<DateText::Instant()>& Clock() {
    static std::function<DateText::Instant()> clock;
    return clock;
}
}  // namespace

DateText::Instant DateText::Now() {
    if (const auto& clock = Clock()) return clock();
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// An empty function brings the system clock back, since Now tests for one before calling it.
void DateText::SetClock(std::function<Instant()> clock) { Clock() = std::move(clock); }

std::string DateText::Format(Instant t) {
    using namespace std::chrono;
    // Floor rounds down before 1970 too, keeping the time of day non-negative: one second before
    // the epoch gives 1969-12-31 and 23:59:59.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<DateText::Instant> DateText::TryParse(std::string_view s) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // The length test must precede the direct indexing: Digits guards its own reads, but s[4] to
    // s[16] rely on at least 19 characters.
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != 't') || !Digits(s, 11, 2, h) || s[13] != ':' ||
        !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, se))
        return std::nullopt;
    size_t pos = 19;
    // A fraction needs at least one digit and is then dropped, so 12:00:00.999Z reads as 12:00:00.
    if (pos < s.size() && s[pos] == '.') {
        size_t start = ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        if (pos == start) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int oh = 0, om = 0;
        if (!Digits(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !Digits(s, pos + 4, 2, om) ||
            oh > 23 || om > 59)
            return std::nullopt;
        // Minutes ahead of UTC, subtracted at the end: +02:30 gives 150, so 10:00+02:30 becomes
        // 07:30 UTC.
        offsetMinutes = (s[pos] == '-' ? -1 : 1) * (oh * 60 + om);
        pos += 6;
    } else {
        return std::nullopt;  // a time without its zone is ambiguous
    }
    if (pos != s.size() || h > 23 || mi > 59 || se > 59) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Rejects days the month lacks, such as 30 February, which the digit checks let through.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{se} - minutes{offsetMinutes};
}

bool DateText::Representable(Instant t) {
    using namespace std::chrono;
    // Truncation toward zero stays inside the range; floor and ceil would compare in
    // nanoseconds and overflow at the ends.
    constexpr auto earliest = time_point_cast<seconds>(system_clock::time_point::min());
    constexpr auto latest = time_point_cast<seconds>(system_clock::time_point::max());
    return t.time_since_epoch() >= earliest.time_since_epoch() && t.time_since_epoch() <= latest.time_since_epoch();
}

DateText::Instant DateText::Read(std::string_view text, Instant now) {
    auto t = TryParse(text);
    if (!t || !Representable(*t)) return LongAgo();
    // A stored time ahead of the clock counts as the present: 12:00 read at 11:00 gives 11:00.
    return *t > now ? now : *t;
}

// Uses the process's time zone, so the day can differ from the UTC one Format writes.
std::chrono::year_month_day DateText::LocalDate(Instant t) {
    // Straight from seconds: the system clock's nanoseconds would overflow outside 1678..2261.
    const std::time_t raw = static_cast<std::time_t>(t.time_since_epoch().count());
    std::tm local{};
    // A year beyond the calendar's int reads as long ago, like every year the clock cannot hold.
    if (!localtime_r(&raw, &local)) return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(LongAgo())};
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}
