/*
 * Converts between colours and their text form; parsing returns false and leaves the output
 * untouched when the text is not recognised, and names are matched in lower case only.
 */
#include "platform/ui/ColorParse.h"

#include <cstdio>

namespace engine {
namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ParseColorText(std::string_view t, Color& out) {
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) t = t.substr(1, t.size() - 2);
    if (!t.empty() && t[0] == '#') {
        t.remove_prefix(1);
        // All digits are checked first, so the -1 that Hex returns for a bad character never
        // enters the arithmetic below.
        for (char c : t)
            if (Hex(c) < 0) return false;
        auto byte = [&](size_t i) { return (Hex(t[i]) * 16 + Hex(t[i + 1])) / 255.0f; };
        if (t.size() == 3) {
            // One digit spans 0 to 15: F80 gives 1, 8 / 15 or about 0.53, and 0, the same as
            // FF8800.
            out = {Hex(t[0]) / 15.0f, Hex(t[1]) / 15.0f, Hex(t[2]) / 15.0f, 1.0f};
            return true;
        }
        if (t.size() == 6 || t.size() == 8) {
            out = {byte(0), byte(2), byte(4), t.size() == 8 ? byte(6) : 1.0f};
            return true;
        }
        return false;
    }
    struct Named { const char* name; Color c; };
    static const Named names[] = {{"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()},
                                  {"green", Color::green()}, {"blue", Color::blue()}, {"yellow", Color::yellow()},
                                  {"grey", Color::gray()},   {"gray", Color::gray()}};
    for (auto& n : names)
        if (t == n.name) { out = n.c; return true; }
    return false;
}

std::string ColorToHex(const Color& c) {
    const Color32 c32 = Color32::FromColor(c);
    // Eight digits and the terminating zero.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c32.r, c32.g, c32.b, c32.a);
    return buf;
}

}  // namespace engine
