/*
 * Checks the outer layers of a file before any value is decoded. ReadHeader verifies the envelope
 * and checksum and hands out the payload; the Reader constructor then splits a record into named
 * entries, which Field later looks up. Both report the first problem as text, empty meaning
 * success.
 */
#include "base/GdFormat.h"

#include <array>

namespace gd {

// The table is built once, on the first call. Empty input gives 0, since the initial and final
// inversions cancel out.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Entries are views into `record`, so its bytes must outlive the Reader.
Reader::Reader(std::string_view record, std::size_t depth) : depth_(depth) {
    Cursor c(record);
    std::uint32_t count = 0;
    if (!c.Get(count)) {
        error_ = "truncated record";
        return;
    }
    // Each field takes at least seven bytes.
    if (count > record.size() / 7) {
        // Two bytes of name size, one of kind and four of value size: a 20-byte record can claim
        // at most 2 fields. This also keeps a damaged count from reserving huge memory below.
        error_ = "field count past the end";
        return;
    }
    entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t nameSize = 0;
        std::uint8_t kind = 0;
        std::uint32_t size = 0;
        Entry e{};
        if (!c.Get(nameSize) || !c.Take(nameSize, e.name) || !c.Get(kind) || !c.Get(size) || !c.Take(size, e.bytes)) {
            error_ = "truncated field";
            return;
        }
        // Checked before the cast, so an Entry holds only declared kinds.
        if (kind < static_cast<std::uint8_t>(Kind::Bool) || kind > static_cast<std::uint8_t>(Kind::List)) {
            error_ = "field \"" + std::string(e.name) + "\" has an unknown kind";
            return;
        }
        e.kind = static_cast<Kind>(kind);
        entries_.push_back(e);
    }
    if (!c.Done()) error_ = "trailing bytes after the fields";
}

std::string ReadHeader(std::string_view file, Header& out) {
    Cursor c(file);
    std::string_view magic, type;
    std::uint16_t format = 0, typeSize = 0;
    std::uint32_t size = 0, crc = 0;
    if (!c.Take(4, magic) || magic != "MMGD") return "it is not a game data file";
    if (!c.Get(format)) return "it is truncated";
    if (format != kFormatVersion) return "it is in format " + std::to_string(format) + ", not " + std::to_string(kFormatVersion);
    if (!c.Get(typeSize) || !c.Take(typeSize, type) || !c.Get(out.version) || !c.Get(size) || !c.Get(crc) ||
        !c.Take(size, out.payload))
        return "it is truncated";
    if (!c.Done()) return "it has bytes after its payload";
    // Covers the payload alone; the type and version are compared by Decode.
    if (Crc32(out.payload) != crc) return "its checksum does not match";
    // The type is copied, but out.payload still points into `file`. After a refusal, `out` may be
    // partly filled.
    out.type.assign(type);
    return {};
}

}  // namespace gd
