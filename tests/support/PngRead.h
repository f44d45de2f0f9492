#pragma once
// Reads the PNG files the renderer writes (8-bit RGB/RGBA, stored deflate blocks), checking
// every CRC and the zlib checksum, so tests can look at screenshots.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;  // top row first
    std::string error;            // empty when read
    // RGB of a pixel, (0, 0) at the top left.
    void Rgb(int x, int y, int& r, int& g, int& b) const;
};

PngImage ReadPng(const std::vector<uint8_t>& bytes);
PngImage ReadPngFile(const std::filesystem::path& path);

}  // namespace testing_support
