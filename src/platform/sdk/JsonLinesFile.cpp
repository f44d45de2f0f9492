/*
 * Turns each JSON value into text before taking the lock, then appends it with its newline in one
 * Write under mutex_, so threads sharing the object cannot mix their lines. An empty path drops
 * the text silently. After a failed append, warned_ mutes further errors until SetPath clears it.
 */
#include "platform/sdk/JsonLinesFile.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"

namespace engine {

void JsonLinesFile::SetPath(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    warned_ = false;
}

void JsonLinesFile::Touch() {
    std::lock_guard lock(mutex_);
    Write({});
}

void JsonLinesFile::Append(const nlohmann::json& line) {
    // Replacement of invalid UTF-8 keeps one bad text from losing the whole line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    Write(text);
}

bool JsonLinesFile::Write(const std::string& text) {
    if (path_.empty()) return false;
    std::string why;
    if (AppendDataFile(path_, text, why)) return true;
    if (!warned_) Debug::LogError("SDK: cannot write " + path_.string() + " (" + why + "); its lines are dropped");
    warned_ = true;
    return false;
}

double JsonLinesFile::WallTime() {
    using namespace std::chrono;
    // The time is cut to whole milliseconds before the division, so 1.2349 s becomes 1234 and then
    // 1.234.
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(ms) / 1000.0;
}

}  // namespace engine
