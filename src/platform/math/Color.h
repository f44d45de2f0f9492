/*
 * Colour arithmetic runs through all four channels alike, so alpha is added, scaled and blended
 * just as red is. Sums and products are left unclamped and may leave 0..1, which lets intermediate
 * results go beyond the displayable range. The range is enforced when a Color becomes a Color32,
 * whose channels are whole bytes. ToColor goes the other way and loses nothing further.
 */
#pragma once
// Linear RGBA colour with float channels, and its 8-bit form. Named colours are static
// functions (Color::red()); == is approximate, as in the engine.
#include <cstdint>

#include "platform/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The engine's yellow is slightly warm, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Limits t and leaves the channels alone: t = 1.5 gives y, where LerpUnclamped would go half
    // as far again past it.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
};

// Alpha takes part too: red() + blue() has alpha 2, not 1.
constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Fades alpha along with the colour: white() * 0.5f is half transparent, not an opaque gray().
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

// Equal when the squared distance between them is below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
    // One channel off by 1/255 gives about 1.5e-5, far above the limit, so neighbouring byte
    // values stay distinct. A NaN channel makes a colour unequal even to itself.
    const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // Channels are clamped to [0, 1] first.
    static Color32 FromColor(const Color& c) {
        // Clamping comes first because a value above 255 would wrap in the byte cast. 0.5 becomes
        // 127.5 and rounds to the even 128; NaN passes the clamp and RoundToInt turns it into 0.
        auto channel = [](float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Exact, unlike the comparison of Color, since bytes carry no rounding error.
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
