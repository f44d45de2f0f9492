/*
 * Counts the holders of one shared text measure: the first successful Install loads a font and
 * registers it, and the last Uninstall removes it. The registered function owns the font through
 * its capture. A failed Install adds no holder, so only successful ones should be paired with
 * Uninstall.
 */
#include "platform/render/TextMeasure.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {
int g_holders = 0;
}

bool TextMeasure::Install() {
    if (g_holders > 0) {
        ++g_holders;
        return true;
    }
    // Its own font: measuring at layout sizes leaves the drawing atlas alone.
    std::shared_ptr<Font> font = Font::Load(Font::DefaultRegularPath(), Font::DefaultBoldPath());
    if (!font) {
        Debug::LogWarning("Text: no font to measure with; text is laid out with the monospace estimate");
        return false;
    }
    Text::SetMeasure([font](const std::string& plain, int size) { return font->Measure(plain, size); });
    g_holders = 1;
    return true;
}

void TextMeasure::Uninstall() {
    if (g_holders == 0) return;
    if (--g_holders == 0) Text::SetMeasure(nullptr);
}

bool TextMeasure::installed() { return g_holders > 0; }

}  // namespace engine
