#pragma once
// Data assets by name: JSON files under the resource root (the repository's data folder
// unless the app points elsewhere). Load<T> parses with T's from_json; a missing or
// malformed file logs one error line naming the asset and answers null. Look-ups are keyed by
// type: a type that declares `static constexpr const char* kResourceFolder` finds its assets in
// that folder, so two asset types may use the same name without reading each other's file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace engine {

class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // The file behind an asset name ("catalogue/CarGameData" or "catalogue/CarGameData.json").
    // Empty when the name could reach outside the root (absolute, "..", empty parts).
    static std::filesystem::path PathFor(std::string_view name);
    static bool Exists(std::string_view name);

    // The bytes of an asset; nullopt (logged) when missing, not a regular file, too large or
    // unreadable. Nothing waits on a FIFO or reads a device without end.
    static std::optional<std::string> LoadText(std::string_view name);
    // The parsed document; nullopt (logged) when LoadText fails or the text is not JSON.
    static std::optional<nlohmann::json> LoadJson(std::string_view name);

    // The name under which an asset of type T is stored.
    template <class T>
    static std::string NameFor(std::string_view name) {
        if constexpr (requires { T::kResourceFolder; }) return std::string(T::kResourceFolder) + "/" + std::string(name);
        else return std::string(name);
    }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        auto doc = LoadJson(NameFor<T>(name));
        if (!doc) return nullptr;
        try {
            auto asset = std::make_shared<T>();
            doc->get_to(*asset);
            return asset;
        } catch (const std::exception& e) {
            Debug::LogError("Resources: asset '" + std::string(name) + "' is not a valid " + ShortTypeName<T>() +
                            ": " + e.what());
            return nullptr;
        }
    }
};

}  // namespace engine
