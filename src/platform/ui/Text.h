#pragma once
// A line (or lines) of text with rich-text tags <b>…</b> and <color=#RRGGBB[AA]>…</color>
// (or a colour name). Layout size is measured with a monospace estimate until a font measure
// is installed (the executable installs the TrueType one, windowed or headless).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

struct TextRun {
    std::string text;
    bool bold = false;
    Color color;
    int size = 0;  // a <size=N> run's font size; 0 = the text's own
};

class Text : public Graphic {
public:
    using Measure = std::function<Vector2(const std::string& plain, int fontSize)>;

    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    // The text without tags.
    std::string PlainText() const;
    // Runs of equal style, tags applied over the base colour.
    std::vector<TextRun> Runs() const;

    // Told whenever the text or its size changes (layout refreshers listen).
    uint64_t RegisterDirtyLayoutCallback(std::function<void()> fn);
    void UnregisterDirtyLayoutCallback(uint64_t id);

    float PreferredSize(int axis) const override;
    static void SetMeasure(Measure measure);

private:
    void LayoutChanged();
    std::string text_;
    int fontSize_ = 36;
    struct Listener {
        uint64_t id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    uint64_t nextListener_ = 0;
};

}  // namespace engine
