/*
 * Maps asset names to JSON files under one process-wide root and reads them as text or parsed
 * documents. Lookups and loads go through PathFor, where an empty path means the name was refused.
 * LoadJson builds on LoadText, and both log a failure and return nullopt.
 */
#include "platform/assets/Resources.h"

#include "platform/assets/JsonText.h"
#include "platform/storage/DataFile.h"

namespace engine {
namespace {

std::filesystem::path DefaultRoot() {
#ifdef MOTOMETRO_SOURCE_DATA_DIR
    return std::filesystem::path(MOTOMETRO_SOURCE_DATA_DIR);
#else
    // Relative, so it resolves against the process's working directory.
    return std::filesystem::path("data");
#endif
}

std::filesystem::path& RootPath() {
    // Built on first use, so static initialisers elsewhere can already call it.
    static std::filesystem::path root = DefaultRoot();
    return root;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { RootPath() = root; }

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::filesystem::path Resources::PathFor(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return {};
    std::filesystem::path rel(std::string{name});
    // Joining a rooted path with operator/ would discard Root() and leave the asset folder.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return {};
    for (const auto& part : rel) {
        const auto s = part.string();
        if (s.empty() || s == "." || s == "..") return {};
    }
    // Appends rather than replaces: "cars/a" gives "cars/a.json", "a.v2" gives "a.v2.json", and
    // "a.json" stays as it is.
    if (rel.extension() != ".json") rel += ".json";
    return Root() / rel;
}

bool Resources::Exists(std::string_view name) {
    auto path = PathFor(name);
    // With an error code, a failed file query answers false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const std::string label(name);
    auto path = PathFor(name);
    if (path.empty()) {
        Debug::LogError("Resources: '" + label + "' is not a valid asset name");
        return std::nullopt;
    }
    std::string why;
    DataFileRead read = ReadDataFileQuietly(path, why);
    if (read.status == DataFileStatus::Missing)
        Debug::LogError("Resources: asset '" + label + "' not found at " + path.string());
    if (read.status == DataFileStatus::Refused)
        Debug::LogError("Resources: asset '" + label + "' " + why + "; it is ignored (" + path.string() + ")");
    if (read.status != DataFileStatus::Ok) return std::nullopt;
    return std::move(read.text);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) {
    const std::string label(name);
    std::optional<std::string> text = LoadText(name);
    if (!text) return std::nullopt;
    std::string error;
    auto doc = JsonText::Parse(*text, &error);
    // Reports parse failures only; LoadText has already logged its own.
    if (!doc) Debug::LogError("Resources: asset '" + label + "' is " + error + " (" + PathFor(name).string() + ")");
    return doc;
}

}  // namespace engine
