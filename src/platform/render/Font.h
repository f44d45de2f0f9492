#pragma once
// Text from a TrueType font (DejaVu Sans and its bold face): glyphs are rasterised on first
// use into one coverage atlas that the canvas pass uploads when it changed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

struct Glyph {
    int atlasX = 0, atlasY = 0;  // top-left corner in the atlas
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;  // from the pen position on the baseline to the bitmap's top-left
    float advance = 0.0f;
};

class Font {
public:
    static constexpr int kAtlasSize = 1024;

    // Null, with an error line, when FreeType or the font files are missing.
    static std::unique_ptr<Font> Load(const std::string& regularPath, const std::string& boldPath);
    static std::string DefaultRegularPath();
    static std::string DefaultBoldPath();
    ~Font();

    // The glyph of a code point at a pixel size (an empty glyph when the font lacks it).
    const Glyph& Get(uint32_t codePoint, int pixelSize, bool bold);
    float LineHeight(int pixelSize) const { return pixelSize * 1.17f; }
    float Ascent(int pixelSize) const { return pixelSize * 0.93f; }
    // Width of a line of plain text (no tags) at a pixel size.
    float Width(const std::string& text, int pixelSize, bool bold);
    // Width of the widest line and the height of all lines.
    Vector2 Measure(const std::string& text, int pixelSize);

    // Coverage, 8 bits a pixel, top row first; dirty after new glyphs until MarkClean().
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    bool atlasDirty() const { return dirty_; }
    void MarkClean() { dirty_ = false; }
    // Changes whenever a full atlas starts again, moving every glyph.
    uint64_t generation() const { return generation_; }

    // Decodes one UTF-8 code point at i and moves i past it (U+FFFD for bad bytes).
    static uint32_t NextCodePoint(const std::string& s, size_t& i);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = true;
    uint64_t generation_ = 0;
};

}  // namespace engine
