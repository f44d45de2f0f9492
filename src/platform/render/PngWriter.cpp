/*
 * Builds a PNG in memory and saves it. Encode lays out the scanlines, wraps them in a zlib stream
 * of stored blocks and frames header, pixels and end marker as chunks, each with its length and
 * checksum. Write encodes before it touches the disk, so a size mismatch neither creates a folder
 * nor truncates an existing file.
 */
#include "platform/render/PngWriter.h"

#include <array>
#include <fstream>

#include "platform/core/Log.h"

namespace engine {
namespace {

// PNG numbers are big-endian, so the highest byte goes first.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, PngWriter::Crc32(out.data() + start, out.size() - start));
}

}  // namespace

uint32_t PngWriter::Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    // Built once, on the first call: each entry is the remainder of one byte value, so the loop
    // below handles a byte per step instead of a bit.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // This undoes the inversion at the end of an earlier call, so a result passed back in as crc
    // continues the checksum over the next piece of data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<uint8_t> PngWriter::Encode(int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp,
                                       bool keepAlpha) {
    // The cast comes first so that the product is computed in size_t and not in int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
    const int channels = keepAlpha ? 4 : 3;
    // Raw scanlines, each led by filter type 0.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (width * channels + 1));
    for (int y = 0; y < height; ++y) {
        // PNG stores the top row first: with bottomUp and a height of 3, output row 0 comes from
        // source row 2.
        int src = bottomUp ? height - 1 - y : y;
        raw.push_back(0);
        const uint8_t* row = &rgba[static_cast<size_t>(src) * width * 4];
        for (int x = 0; x < width; ++x) raw.insert(raw.end(), row + x * 4, row + x * 4 + channels);
    }
    // zlib stream of stored blocks.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block's length field has 16 bits, so 70000 raw bytes become one block of 65535
        // and a last one of 4465.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // Deflate wants the length followed by its complement, both low byte first, unlike the
        // big-endian numbers elsewhere in the file.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, which ends the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    // 8 bits per channel, colour type 6 for RGBA or 2 for RGB, then the standard compression and
    // filter methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(keepAlpha ? 6 : 2), 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool bottomUp, bool keepAlpha) {
    auto png = Encode(width, height, rgba, bottomUp, keepAlpha);
    if (png.empty()) {
        Debug::LogError("PngWriter: bad image size for " + path.string());
        return false;
    }
    // The error code keeps create_directories from throwing; if the folder is still missing, the
    // open fails and the check after close reports it.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so the check that follows also sees errors that appear only
    // then, such as a full disk.
    f.close();
    if (!f) {
        Debug::LogError("PngWriter: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine
