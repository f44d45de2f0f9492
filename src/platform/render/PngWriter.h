#pragma once
// A minimal PNG encoder: 8-bit RGB or RGBA, no compression (stored deflate blocks), which every
// reader accepts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // rgba: width x height pixels of 4 bytes; bottomUp when the first row is the bottom one (GL).
    // The alpha channel is written only when keepAlpha. Encoding fails (empty) on a size mismatch.
    static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp,
                                       bool keepAlpha = false);
    // False, with an error line, when encoding or writing fails; the folder is created if needed.
    static bool Write(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool bottomUp, bool keepAlpha = false);
    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
};

}  // namespace engine
