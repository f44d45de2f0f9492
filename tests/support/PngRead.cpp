/*
 * Decodes a PNG held in memory into plain pixel rows, and reports the first problem found through
 * the image's error text. ReadPng walks the chunks, joins the IDAT data, unpacks its stored
 * blocks, verifies the checksum and strips the filter byte from each row. Compressed blocks and
 * filtered rows are refused. Width and height may already be set when an error is returned, so
 * check error before using the pixels.
 */
#include "support/PngRead.h"

#include <fstream>
#include <iterator>

#include "platform/render/PngWriter.h"

namespace testing_support {
namespace {
// Big-endian; the caller must ensure four bytes exist from `at`.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
}  // namespace

void PngImage::Rgb(int x, int y, int& r, int& g, int& b) const {
    // No bounds check. With width 10 and 3 channels, pixel (2, 1) starts at (10 + 2) * 3 = 36.
    size_t i = (static_cast<size_t>(y) * width + x) * channels;
    r = pixels[i];
    g = pixels[i + 1];
    b = pixels[i + 2];
}

PngImage ReadPng(const std::vector<uint8_t>& bytes) {
    PngImage img;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(sig, sig + 8, bytes.begin())) {
        img.error = "no PNG signature";
        return img;
    }
    std::vector<uint8_t> z;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        uint32_t len = Get32(bytes, at);
        // A cut-off chunk ends the walk without an error of its own; the checks after the loop
        // judge what was gathered.
        if (at + 12 + len > bytes.size()) break;
        std::string type(bytes.begin() + static_cast<long>(at) + 4, bytes.begin() + static_cast<long>(at) + 8);
        uint32_t crc = Get32(bytes, at + 8 + len);
        // The CRC covers the type and the data but not the length field, hence len + 4.
        if (engine::PngWriter::Crc32(bytes.data() + at + 4, len + 4) != crc) {
            img.error = "bad CRC in " + type;
            return img;
        }
        const uint8_t* d = bytes.data() + at + 8;
        if (type == "IHDR") {
            img.width = static_cast<int>(Get32(bytes, at + 8));
            img.height = static_cast<int>(Get32(bytes, at + 12));
            img.channels = d[9] == 6 ? 4 : d[9] == 2 ? 3 : 0;
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks that form one zlib stream.
            z.insert(z.end(), d, d + len);
        }
        at += 12 + len;
    }
    if (img.width <= 0 || img.height <= 0 || img.channels == 0 || z.size() < 6) {
        img.error = "missing header or data";
        return img;
    }
    std::vector<uint8_t> raw;
    size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > z.size() || (z[p] & 0x06) != 0) {
            img.error = "not a stored block";
            return img;
        }
        last = z[p] & 1;
        size_t n = z[p + 1] | (z[p + 2] << 8);
        // The length is followed by its complement: 5 is stored as 05 00 FA FF.
        if (static_cast<size_t>((z[p + 3] | (z[p + 4] << 8)) ^ 0xFFFF) != n || p + 5 + n > z.size()) {
            img.error = "bad block length";
            return img;
        }
        raw.insert(raw.end(), z.begin() + static_cast<long>(p) + 5, z.begin() + static_cast<long>(p + 5 + n));
        p += 5 + n;
    }
    // Adler-32, starting from a = 1; a single byte of 1 gives a = 2 and b = 2.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    if (p + 4 > z.size() || Get32(z, p) != ((b << 16) | a)) {
        img.error = "bad zlib checksum";
        return img;
    }
    const size_t stride = static_cast<size_t>(img.width) * img.channels;
    // Each row has one filter byte in front, so a 2x2 RGB image needs (6 + 1) * 2 = 14 bytes.
    if (raw.size() != (stride + 1) * img.height) {
        img.error = "wrong data size";
        return img;
    }
    for (int y = 0; y < img.height; ++y) {
        if (raw[y * (stride + 1)] != 0) {
            img.error = "unexpected filter";
            return img;
        }
        img.pixels.insert(img.pixels.end(), raw.begin() + static_cast<long>(y * (stride + 1) + 1),
                          raw.begin() + static_cast<long>((y + 1) * (stride + 1)));
    }
    return img;
}

PngImage ReadPngFile(const std::filesystem::path& path) {
    // A file that can't be opened yields no bytes and so the signature error.
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return ReadPng(bytes);
}

}  // namespace testing_support
