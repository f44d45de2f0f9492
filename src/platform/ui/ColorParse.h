#pragma once
// Colour texts as rich text writes them: "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name.
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace engine {

bool ParseColorText(std::string_view text, Color& out);
// Eight upper-case hex digits, RRGGBBAA, channels clamped.
std::string ColorToHex(const Color& c);

}  // namespace engine
