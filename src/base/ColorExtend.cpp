/*
 * Reads and writes colours on graphics, materials and mesh renderers, with null checks in the
 * getters and setters. With nothing to act on, a getter or an alpha setter returns a default
 * colour, while SetColor still returns the colour passed in. The overloads for plain colours
 * change a copy, and the two string functions turn a colour into hex text.
 */
#include "base/ColorExtend.h"

#include "platform/math/Gradient.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/RenderTweens.h"
#include "platform/ui/ColorParse.h"
#include "platform/ui/Graphic.h"

engine::Color ColorExtend::GetColor(const engine::Graphic* g) { return g ? g->color : engine::Color{}; }

engine::Color ColorExtend::SetColor(engine::Graphic* g, const engine::Color& c) {
    if (g) g->color = c;
    return c;
}

engine::Color ColorExtend::SetAlpha(engine::Graphic* g, float alpha) {
    if (!g) return {};
    g->color.a = alpha;
    return g->color;
}

engine::Color ColorExtend::GetColor(const engine::Material* m) { return m ? m->color : engine::Color{}; }

engine::Color ColorExtend::SetColor(engine::Material* m, const engine::Color& c) {
    if (m) m->color = c;
    return c;
}

engine::Color ColorExtend::SetAlpha(engine::Material* m, float alpha) {
    if (!m) return {};
    m->color.a = alpha;
    return m->color;
}

engine::Color ColorExtend::SetColor(engine::MeshRenderer* r, const engine::Color& c) {
    if (r && r->sharedMaterial) r->sharedMaterial->color = c;
    return c;
}

engine::Color ColorExtend::SetAlpha(engine::MeshRenderer* r, float alpha) {
    return r ? SetAlpha(r->material(), alpha) : engine::Color{};
}

engine::Color ColorExtend::DOColor(engine::MeshRenderer* r, const engine::Gradient& gradient, float duration,
                                   float from, float to) {
    engine::DOGradientColor(r, gradient, from, to, duration);
    // Computed from the gradient, not read back from the material.
    return gradient.Evaluate(from);
}

engine::Color ColorExtend::SetAlpha(const engine::Color& c, int alpha) {
    engine::Color out = c;
    // The integer overload counts in 255ths: SetAlpha(c, 1) gives about 0.004, while SetAlpha(c,
    // 1.0f) gives an opaque colour. Values above 255 are not clamped, so 510 gives 2.
    out.a = alpha < 0 ? 1.0f : static_cast<float>(alpha) / 255.0f;
    return out;
}

engine::Color ColorExtend::SetAlpha(const engine::Color& c, float alpha) {
    engine::Color out = c;
    out.a = alpha < 0.0f ? 1.0f : alpha;
    return out;
}

std::string ColorExtend::ConvertStringColor(const std::string& text, const engine::Color& c) {
    // 255 forces the tag opaque, whatever alpha `c` has.
    return "<color=#" + ConverterColor(c, 255) + ">" + text + "</color>";
}

std::string ColorExtend::ConverterColor(const engine::Color& c, int alpha) {
    engine::Color out = c;
    out.a = static_cast<float>(alpha) / 255.0f;
    return engine::ColorToHex(out);
}
