#include "base/ColorExtend.h"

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

engine::Color ColorExtend::SetAlpha(const engine::Color& c, int alpha) {
    engine::Color out = c;
    out.a = alpha < 0 ? 1.0f : static_cast<float>(alpha) / 255.0f;
    return out;
}

engine::Color ColorExtend::SetAlpha(const engine::Color& c, float alpha) {
    engine::Color out = c;
    out.a = alpha < 0.0f ? 1.0f : alpha;
    return out;
}

std::string ColorExtend::ConvertStringColor(const std::string& text, const engine::Color& c) {
    return "<color=#" + ConverterColor(c, 255) + ">" + text + "</color>";
}

std::string ColorExtend::ConverterColor(const engine::Color& c, int alpha) {
    engine::Color out = c;
    out.a = static_cast<float>(alpha) / 255.0f;
    return engine::ColorToHex(out);
}
