#pragma once
// Reads and appends the plain files of the data folder that outsiders may replace. Only regular
// files are used: a FIFO, a device or a folder in their place is refused with a log line, and
// nothing ever waits on one (opened non-blocking, checked before use).
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class DataFileStatus { Ok, Missing, Refused };

struct DataFileRead {
    DataFileStatus status = DataFileStatus::Missing;
    std::string text;  // when Ok
};

// Refused (logged under `who`) when the path is not a regular file or cannot be read.
DataFileRead ReadDataFile(const std::filesystem::path& path, std::string_view who);

// Appends to a regular file, creating it. False with `why` set when the path is not a regular
// file or the bytes could not all be written; the caller logs (once).
bool AppendDataFile(const std::filesystem::path& path, std::string_view text, std::string& why);

// "a FIFO", "a device", "a folder", ... for log lines; empty for a regular file or a missing path.
std::string NonRegularKind(const std::filesystem::path& path);

}  // namespace engine
