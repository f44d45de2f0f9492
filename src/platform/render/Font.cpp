/*
 * Turns UTF-8 text into glyph bitmaps, packed in rows into one shared atlas, and into text sizes.
 * Load has to succeed first, since it opens the faces and allocates the atlas that Get writes to.
 * Measure splits text into lines for Width, which decodes the code points and asks Get for their
 * advances, so measuring alone can rasterise glyphs and mark the atlas dirty. When the atlas is
 * full, Get empties it and raises the generation, after which earlier atlas positions no longer
 * hold.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/Log.h"

namespace engine {

struct Font::Impl {
    FT_Library lib = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    // Faces belong to the library, so they go first; FT_Done_FreeType would destroy them and leave
    // FT_Done_Face with dead pointers.
    ~Impl() {
        for (auto f : faces)
            if (f) FT_Done_Face(f);
        if (lib) FT_Done_FreeType(lib);
    }
};

std::string Font::DefaultRegularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
std::string Font::DefaultBoldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

std::unique_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath) {
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    auto& im = *font->impl_;
    if (FT_Init_FreeType(&im.lib)) {
        Debug::LogError("Font: FreeType does not start");
        return nullptr;
    }
    if (FT_New_Face(im.lib, regularPath.c_str(), 0, &im.faces[0])) {
        Debug::LogError("Font: cannot open " + regularPath);
        return nullptr;
    }
    // Without the bold face, bold text uses the regular one.
    if (FT_New_Face(im.lib, boldPath.c_str(), 0, &im.faces[1])) {
        Debug::LogWarning("Font: cannot open " + boldPath + "; bold text drawn regular");
        im.faces[1] = nullptr;
    }
    font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    return font;
}

Font::~Font() = default;

// i must be below s.size(). The lead byte gives the number of continuation bytes, each adding six
// bits: for C3 A9 the lead leaves 3, then (3 << 6) | 0x29 gives 0xE9.
uint32_t Font::NextCodePoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, as it may begin the next
            // character.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// The reference points into glyphs_, so a later call that restarts the atlas invalidates it.
const Glyph& Font::Get(uint32_t codePoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 256);
    FT_Face face = impl_->faces[bold && impl_->faces[1] ? 1 : 0];
    bold = face == impl_->faces[1];
    // Size takes nine bits (up to 256) and bold one, hence the shift by ten: code point 65 at size
    // 16, regular, gives 66560 + 32 = 66592.
    uint64_t key = (static_cast<uint64_t>(codePoint) << 10) | (static_cast<uint64_t>(pixelSize) << 1) | (bold ? 1 : 0);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph g;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (penX_ + g.width + 1 >= kAtlasSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + g.height + 1 >= kAtlasSize) {
            // The atlas is full: start again; glyphs are rasterised anew as they are needed.
            glyphs_.clear();
            ++generation_;
            std::fill(atlas_.begin(), atlas_.end(), 0);
            penX_ = penY_ = 1;
            rowHeight_ = 0;
        }
        g.atlasX = penX_;
        g.atlasY = penY_;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                atlas_[static_cast<size_t>(penY_ + y) * kAtlasSize + penX_ + x] = bm.buffer[y * bm.pitch + x];
        penX_ += g.width + 1;
        rowHeight_ = std::max(rowHeight_, g.height);
        dirty_ = true;
    }
    // A glyph that failed to load is stored too, empty and with zero advance, so it is not tried
    // again until the atlas restarts.
    return glyphs_.emplace(key, g).first->second;
}

float Font::Width(const std::string& text, int pixelSize, bool bold) {
    float w = 0.0f;
    for (size_t i = 0; i < text.size();) w += Get(NextCodePoint(text, i), pixelSize, bold).advance;
    return w;
}

Vector2 Font::Measure(const std::string& text, int pixelSize) {
    float widest = 0.0f;
    int lines = 1;
    size_t start = 0;
    // Runs one step past the text to close the last line; empty text or a trailing newline still
    // counts an empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            widest = std::max(widest, Width(text.substr(start, i - start), pixelSize, false));
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    }
    return {std::ceil(widest), std::ceil(LineHeight(pixelSize) * lines)};
}

}  // namespace engine
