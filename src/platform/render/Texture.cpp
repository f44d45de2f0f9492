/*
 * Stores a picture as rows of four bytes per pixel and converts between those bytes and float
 * colours. Single-pixel writes leave the version alone, so a run of them needs one Apply at the
 * end; Fill does that itself.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {
// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Sizes below 1 become 1, and the pixels start opaque white.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 255) {}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
    Apply();
}

}  // namespace engine
