#pragma once
// Colour helpers for UI graphics and colour values.
#include <string>

#include "platform/math/Color.h"

namespace engine {
class Graphic;
}

class ColorExtend {
public:
    static engine::Color GetColor(const engine::Graphic* g);
    static engine::Color SetColor(engine::Graphic* g, const engine::Color& c);
    // Keeps red, green and blue.
    static engine::Color SetAlpha(engine::Graphic* g, float alpha);
    // A copy with alpha = alpha / 255 (or 1 when negative).
    static engine::Color SetAlpha(const engine::Color& c, int alpha);
    static engine::Color SetAlpha(const engine::Color& c, float alpha);
    // "<color=#RRGGBBFF>" + text + "</color>"
    static std::string ConvertStringColor(const std::string& text, const engine::Color& c);
    // RRGGBBAA, upper case, with alpha replaced by alpha / 255.
    static std::string ConverterColor(const engine::Color& c, int alpha);
};
