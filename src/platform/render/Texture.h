#pragma once
// Pictures for materials: CPU pixels (RGBA, 8 bits a channel, first row at the bottom) that the
// renderer uploads when version() changes. A RenderTexture is a camera target that lives on
// the GPU; its pixels are read back on request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

class Texture {
public:
    enum class Filter { Point, Bilinear };
    std::string name;
    Filter filterMode = Filter::Bilinear;
    bool repeat = true;

    Texture(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Out-of-range coordinates are ignored (reads give clear).
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& c);
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    // Marks the pixels changed so the renderer uploads them again.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24) : width_(width), height_(height), depth_(depthBits) {}
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }

private:
    int width_;
    int height_;
    int depth_;
};

}  // namespace engine
