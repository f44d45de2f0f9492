#pragma once
// Reads and appends the plain files of the data folder that outsiders may replace. Only regular
// files are used: a FIFO, a device or a folder in their place is refused with a log line, and
// nothing ever waits on one (opened non-blocking, checked before use). A file larger than the cap
// is refused unread, so a huge or endless file cannot flood memory.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class DataFileStatus { Ok, Missing, Refused };

struct DataFileRead {
    DataFileStatus status = DataFileStatus::Missing;
    std::string text;  // when Ok
};

// Far above any file the game ships (the city is about 100 KB).
inline constexpr std::size_t kMaxDataFileBytes = 64u << 20;

// Refused (logged under `who`) when the path is not a regular file, is larger than `maxBytes`
// or cannot be read.
DataFileRead ReadDataFile(const std::filesystem::path& path, std::string_view who,
                          std::size_t maxBytes = kMaxDataFileBytes);
// The same without the log line: `why` says what was refused ("is a FIFO, not a regular file").
DataFileRead ReadDataFileQuietly(const std::filesystem::path& path, std::string& why,
                                 std::size_t maxBytes = kMaxDataFileBytes);

// Appends to a regular file, creating it. False with `why` set when the path is not a regular
// file or the bytes could not all be written; the caller logs (once).
bool AppendDataFile(const std::filesystem::path& path, std::string_view text, std::string& why);

// "a FIFO", "a device", "a folder", ... for log lines; empty for a regular file or a missing path.
std::string NonRegularKind(const std::filesystem::path& path);

}  // namespace engine
