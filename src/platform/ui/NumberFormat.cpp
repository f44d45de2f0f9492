/*
 * Turns numbers into text from standard codes such as F2, digit patterns such as #,##0.00 and
 * templates with {0} placeholders. Format tries the standard codes first and treats what they
 * reject as a pattern; Build does the rounding, padding and grouping for both. Composite formats
 * one argument per placeholder, while FormatTextRenderer passes a single value straight to Build.
 */
#include "platform/ui/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

std::string Digits(double roundedAbs, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, roundedAbs);
    return buf;
}

// Expects bare digits without a sign. In 1234567 a comma goes in where 6 and 3 digits are left,
// giving 1,234,567.
std::string Group(const std::string& intPart) {
    std::string out;
    const int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        out += intPart[static_cast<size_t>(i)];
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Sign, integer digits padded to minInt, grouping, decimals: fixed then optional.
std::string Build(double value, int minInt, int fixedDec, int optDec, bool grouping) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Optional decimals are printed too, then their trailing zeros are dropped: one fixed and two
    // optional turn 1.5 into 1.500 and then 1.5.
    const int decimals = fixedDec + optDec;
    const double r = NumberFormat::RoundHalfAway(value, decimals);
    const bool negative = r < 0.0 || (r == 0.0 && std::signbit(r) && false);
    std::string s = Digits(std::fabs(r), decimals);
    std::string ip = s, fp;
    if (auto dot = s.find('.'); dot != std::string::npos) {
        ip = s.substr(0, dot);
        fp = s.substr(dot + 1);
    }
    while (fp.size() > static_cast<size_t>(fixedDec) && !fp.empty() && fp.back() == '0') fp.pop_back();
    // A pattern with no 0 before the point drops a lone zero, so #.# shows 0.5 as .5.
    if (ip == "0" && minInt == 0) ip.clear();
    // Pads before grouping so that added zeros are grouped too: 12 under 0,000 gives 0,012.
    if (static_cast<int>(ip.size()) < minInt) ip.insert(0, static_cast<size_t>(minInt) - ip.size(), '0');
    if (grouping) ip = Group(ip);
    std::string out = ip;
    if (!fp.empty()) {
        out.push_back('.');
        out.append(fp);
    }
    if (out.empty()) out.push_back('0');
    const bool allZero = out.find_first_not_of("0.,") == std::string::npos;
    if (negative && !allZero) out.insert(out.begin(), '-');
    return out;
}

// Returns the fallback for no digits and -1 on meeting another character, so callers can tell a
// missing count from a malformed one. Stopping at 99 keeps n from overflowing.
int ParseCount(std::string_view digits, int fallback) {
    if (digits.empty()) return fallback;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        if (n > 99) return 99;
    }
    return n;
}

bool Standard(double value, std::string_view f, std::string& out) {
    if (f.empty()) return false;
    const char k = f[0];
    // -2 marks a code without digits, which gets its own default: F means two decimals, F0 none.
    // With -1 the text is no standard code, so D 0 goes on to Custom.
    const int n = ParseCount(f.substr(1), -2);
    if (n == -1) return false;
    switch (k) {
        case 'F': case 'f': out = Build(value, 1, n == -2 ? 2 : n, 0, false); return true;
        case 'N': case 'n': out = Build(value, 1, n == -2 ? 2 : n, 0, true); return true;
        case 'D': case 'd': out = Build(std::trunc(value), n == -2 ? 1 : n, 0, 0, false); return true;
        case 'G': case 'g': if (f.size() == 1) { out = NumberFormat::Shortest(value); return true; } return false;
        default: return false;
    }
}

// Text before the first and after the last 0 or # is copied as is; a pattern with neither is
// returned without the value. #,##0.00 asks for one integer digit, two fixed decimals and
// grouping, so 1234.5 gives 1,234.50.
std::string Custom(double value, std::string_view f) {
    const size_t first = f.find_first_of("0#");
    if (first == std::string_view::npos) return std::string(f);
    size_t last = f.find_last_of("0#");
    const std::string_view prefix = f.substr(0, first);
    const std::string_view body = f.substr(first, last - first + 1);
    const std::string_view suffix = f.substr(last + 1);
    const size_t dot = body.find('.');
    const std::string_view ip = body.substr(0, dot);
    const std::string_view dp = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
    int minInt = 0, fixedDec = 0, optDec = 0;
    bool seenZero = false;
    for (char c : ip) {
        if (c == '0') seenZero = true;
        // Once a 0 has been seen, a later # also demands a digit: 0## needs three.
        if (seenZero && (c == '0' || c == '#')) ++minInt;
    }
    for (char c : dp) {
        // A 0 after a # makes the earlier places fixed too, so 0.#0 has two fixed decimals.
        if (c == '0') fixedDec = fixedDec + optDec + 1, optDec = 0;
        else if (c == '#') ++optDec;
    }
    const bool grouping = ip.find(',') != std::string_view::npos;
    return std::string(prefix) + Build(value, minInt, fixedDec, optDec, grouping) + std::string(suffix);
}

std::string FormatArgText(const FormatArg& a, std::string_view f) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<long long>(&a)) return NumberFormat::Format(*i, f);
    // A float without a format keeps its own overload: widened to double, 0.1f would print as
    // 0.10000000149011612.
    if (auto* fl = std::get_if<float>(&a)) return f.empty() ? NumberFormat::Shortest(*fl) : NumberFormat::Format(*fl, f);
    return NumberFormat::Format(std::get<double>(a), f);
}

}  // namespace

double NumberFormat::RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double p = std::pow(10.0, decimals);
    const double scaled = value * p;
    // A finite scaled value this large has no fraction left to round, and an infinite one could
    // not be scaled back.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15) return value;
    const double fl = std::floor(std::fabs(scaled));
    const double frac = std::fabs(scaled) - fl;
    // Values a hair below a half in binary (2.675) still count as the half they were written as.
    double mag = frac >= 0.5 - 1e-9 * std::max(1.0, std::fabs(scaled)) ? fl + 1.0 : fl;
    // The sign returns only now, so -2.5 gives -3 just as 2.5 gives 3.
    return std::copysign(mag, value) / p;
}

std::string NumberFormat::Shortest(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string NumberFormat::Shortest(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string NumberFormat::Format(double value, std::string_view format) {
    if (format.empty()) return Shortest(value);
    std::string out;
    if (Standard(value, format, out)) return out;
    return Custom(value, format);
}

std::string NumberFormat::Format(long long value, std::string_view format) {
    if (format.empty()) return std::to_string(value);
    // Stays in integers because a double cannot hold every value above 2^53.
    if ((format[0] == 'D' || format[0] == 'd')) {
        const int n = ParseCount(format.substr(1), 1);
        if (n >= 0) {
            // Negating the smallest long long would overflow, so 1 is added before negating and
            // again, unsigned, after.
            std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
            if (static_cast<int>(digits.size()) < n) digits.insert(0, static_cast<size_t>(n) - digits.size(), '0');
            if (value < 0) digits.insert(digits.begin(), '-');
            return digits;
        }
    }
    return Format(static_cast<double>(value), format);
}

std::string NumberFormat::Composite(std::string_view p, const std::vector<FormatArg>& args) {
    std::string out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        // Doubled braces stand for one literal brace and must be tested before a placeholder is
        // looked for.
        if (c == '{' && i + 1 < p.size() && p[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < p.size() && p[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c != '{') { out += c; continue; }
        const size_t close = p.find('}', i);
        if (close == std::string_view::npos) { out += p.substr(i); break; }
        const std::string_view spec = p.substr(i + 1, close - i - 1);
        const size_t colon = spec.find(':');
        const int index = ParseCount(spec.substr(0, colon), -1);
        if (index < 0 || static_cast<size_t>(index) >= args.size()) {
            out += p.substr(i, close - i + 1);  // left as written rather than guessed
        } else {
            out += FormatArgText(args[static_cast<size_t>(index)],
                                 colon == std::string_view::npos ? std::string_view{} : spec.substr(colon + 1));
        }
        i = close;
    }
    return out;
}

// Every placeholder receives the same value, whatever its index, and the digits after the colon
// count decimals: 2.25 through {0:1} gives 2.3. A missing or malformed count means none.
std::string NumberFormat::FormatTextRenderer(std::string_view p, double value) {
    std::string out;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '{') { out += p[i]; continue; }
        const size_t close = p.find('}', i);
        if (close == std::string_view::npos) { out += p.substr(i); break; }
        const std::string_view spec = p.substr(i + 1, close - i - 1);
        const size_t colon = spec.find(':');
        int decimals = 0;
        if (colon != std::string_view::npos) {
            decimals = ParseCount(spec.substr(colon + 1), 0);
            if (decimals < 0) decimals = 0;
        }
        out += Build(value, 1, decimals, 0, false);
        i = close;
    }
    return out;
}

}  // namespace engine
