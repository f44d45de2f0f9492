/*
 * Turns text into an identifier one byte at a time.
 */
#include "base/StringExtend.h"

#include <cctype>

std::string StringExtend::RegexToId(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // "Big Bike-2" gives "big_bike_2".
        if (c == ' ' || c == '-') out += '_';
        else out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}
