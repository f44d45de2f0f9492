/*
 * Parses local date texts by trying three sscanf layouts in turn, and formats the time left until
 * a moment. A layout counts only if it consumes the whole text and its fields pass the range
 * check; otherwise the next is tried, ending in the fallback date.
 */
#include "base/DateTimeConverter.h"

#include <cstdio>
#include <ctime>

namespace {

DateTimeConverter::TimePoint FromLocal(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative flag lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // The clock's nanoseconds hold 1678 to 2261 only: a year outside reads as the fallback date.
    using namespace std::chrono;
    constexpr auto earliest = time_point_cast<seconds>(system_clock::time_point::min()).time_since_epoch().count();
    constexpr auto latest = time_point_cast<seconds>(system_clock::time_point::max()).time_since_epoch().count();
    // Compared in seconds, before from_time_t could overflow the clock's finer unit; the fallback
    // lies in range, so the recursion stops after one call.
    if (t < earliest || t > latest) return FromLocal(1999, 1, 1, 0, 0, 0);
    return system_clock::from_time_t(t);
}

bool Valid(int y, int mo, int d, int h, int mi, int s) {
    // Day 31 passes for every month; mktime then rolls 31 April over to 1 May.
    return y >= 1 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 &&
           s < 61;
}

}  // namespace

DateTimeConverter::TimePoint DateTimeConverter::ToDateTime(std::string_view text) {
    const std::string t(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
    char sep = 0;
    // sscanf leaves %n out of its result, so trailing text is caught only here.
    auto done = [&](int used) { return used == static_cast<int>(t.size()); };
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s, &n) == 7 && done(n) &&
        (sep == ' ' || sep == 'T') && Valid(y, mo, d, h, mi, s))
        return FromLocal(y, mo, d, h, mi, s);
    h = mi = s = 0;
    if (std::sscanf(t.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &s, &n) == 6 && done(n) &&
        Valid(y, mo, d, h, mi, s))
        return FromLocal(y, mo, d, h, mi, s);
    h = mi = s = 0;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3 && done(n) && Valid(y, mo, d, 0, 0, 0))
        return FromLocal(y, mo, d, 0, 0, 0);
    return FromLocal(1999, 1, 1, 0, 0, 0);
}

std::string DateTimeConverter::ToCountDown(TimePoint pointTime) {
    return ToCountDown(pointTime, std::chrono::system_clock::now());
}

std::string DateTimeConverter::ToCountDown(TimePoint pointTime, TimePoint now) {
    // Truncates towards zero, so less than a full second left yields the empty text.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(pointTime - now).count();
    if (left <= 0) return "";
    // 90,061 seconds is one day, 1 h, 1 min and 1 s, shown as "01:01:01".
    const long long hours = (left / 3600) % 24, minutes = (left / 60) % 60, seconds = left % 60;
    char buf[32];
    if (hours == 0) std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
    else std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, seconds);
    return buf;
}
