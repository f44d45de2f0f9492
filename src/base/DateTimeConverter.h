#pragma once
// Date texts and countdowns on the local clock.
#include <chrono>
#include <string>
#include <string_view>

class DateTimeConverter {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    // Local "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "MM/dd/yyyy HH:mm:ss" or a date alone;
    // 1 January 1999 00:00 when it does not parse or names a year the clock cannot hold.
    static TimePoint ToDateTime(std::string_view text);
    // "mm:ss" or "HH:mm:ss" (days not shown) until pointTime; "" when not in the future.
    static std::string ToCountDown(TimePoint pointTime);
    static std::string ToCountDown(TimePoint pointTime, TimePoint now);
};
