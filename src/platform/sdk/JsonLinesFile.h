#pragma once
// Appends one JSON document per line to a file, from any thread. A file that cannot be
// written (not a regular file, a failed write) logs one error and the lines are dropped.
#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLinesFile {
public:
    JsonLinesFile() = default;
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

    void SetPath(std::filesystem::path path);
    const std::filesystem::path& path() const { return path_; }
    // Creates the file (empty) when it does not exist yet.
    void Touch();
    void Append(const nlohmann::json& line);

    // Seconds since the Unix epoch, with milliseconds: the "t" of every line.
    static double WallTime();

private:
    bool Write(const std::string& text);

    std::mutex mutex_;
    std::filesystem::path path_;
    bool warned_ = false;
};

}  // namespace engine
