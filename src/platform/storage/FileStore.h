#pragma once
// Plain files directly in the data folder. A write replaces the file atomically: the
// old content or the new, never a torn file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileStore {
public:
    explicit FileStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }

    // Names are single file names: no folders, no "..", so a name never leaves the folder.
    static bool IsValidName(std::string_view name);

    // Nothing when the file is absent; nothing and an error line when it cannot be read.
    std::optional<std::string> ReadText(std::string_view name) const;
    bool WriteText(std::string_view name, std::string_view text) const;
    bool Exists(std::string_view name) const;
    // True when no file is left under the name.
    bool Delete(std::string_view name) const;

private:
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;

    std::filesystem::path folder_;
};

}  // namespace engine
