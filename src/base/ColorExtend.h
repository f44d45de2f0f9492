#pragma once
// Colour helpers for UI graphics and colour values.
#include <string>

#include "platform/math/Color.h"

namespace engine {
class Graphic;
class Material;
class MeshRenderer;
class Gradient;
}

class ColorExtend {
public:
    static engine::Color GetColor(const engine::Graphic* g);
    static engine::Color SetColor(engine::Graphic* g, const engine::Color& c);
    // Keeps red, green and blue.
    static engine::Color SetAlpha(engine::Graphic* g, float alpha);
    static engine::Color GetColor(const engine::Material* m);
    static engine::Color SetColor(engine::Material* m, const engine::Color& c);
    static engine::Color SetAlpha(engine::Material* m, float alpha);
    // The shared material's colour: every renderer that shares it changes.
    static engine::Color SetColor(engine::MeshRenderer* r, const engine::Color& c);
    // On the renderer's own material copy, made first.
    static engine::Color SetAlpha(engine::MeshRenderer* r, float alpha);
    // Colours the renderer's own material copy with the gradient at `from`, then animates the
    // gradient position to `to` (scaled time). Returns the colour at `from`.
    static engine::Color DOColor(engine::MeshRenderer* r, const engine::Gradient& gradient, float duration, float from,
                                 float to);
    // A copy with alpha = alpha / 255 (or 1 when negative).
    static engine::Color SetAlpha(const engine::Color& c, int alpha);
    static engine::Color SetAlpha(const engine::Color& c, float alpha);
    // "<color=#RRGGBBFF>" + text + "</color>"
    static std::string ConvertStringColor(const std::string& text, const engine::Color& c);
    // RRGGBBAA, upper case, with alpha replaced by alpha / 255.
    static std::string ConverterColor(const engine::Color& c, int alpha);
};
