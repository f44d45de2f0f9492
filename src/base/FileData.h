#pragma once
// The framework's file store: one ".gd" file per store name in the player's data folder, in the
// typed format of GdFormat.h. A save replaces the file atomically (the old content or the new,
// never a torn file). A file that cannot be read as the expected type is kept aside under a new
// name and never overwritten; when it cannot be moved, later saves of that store are refused.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/GdFormat.h"

class FileData {
public:
    using ErrorCallback = std::function<void(const std::string&)>;
    static constexpr const char* kExtension = ".gd";
    // Larger files are refused unread.
    static constexpr std::uintmax_t kMaxFileSize = 64u << 20;

    // The data folder joined with the store name plus ".gd"; empty for a name that would
    // leave the folder (a path, "..", a NUL).
    static std::filesystem::path PathOf(std::string_view storeName);

    template <class T>
    static void Save(std::string_view storeName, const T& data, ErrorCallback onError = {}, bool log = false) {
        std::string bytes;
        try {
            bytes = gd::Encode(data);
        } catch (const std::exception& e) {
            return Failed(storeName, std::string("cannot encode: ") + e.what(), onError);
        }
        WriteBytes(storeName, bytes, onError, log);
    }

    // The stored value; nothing without a file, or when the file is refused (then kept aside).
    template <class T>
    static std::optional<T> Load(std::string_view storeName, bool log = false) {
        std::optional<std::string> bytes = ReadBytes(storeName, log);
        if (!bytes) return std::nullopt;
        std::string why;
        std::optional<T> value = gd::Decode<T>(*bytes, why);
        if (!value) {
            KeepAside(storeName, why);
            return std::nullopt;
        }
        if (log) LogDone(storeName);
        return value;
    }

    static void Delete(std::string_view storeName);
    // The name an unreadable file was last kept under (empty if none), for tests and support.
    static std::string KeptAsideName(std::string_view storeName);

private:
    static void WriteBytes(std::string_view storeName, const std::string& bytes, const ErrorCallback& onError, bool log);
    static std::optional<std::string> ReadBytes(std::string_view storeName, bool log);
    static void KeepAside(std::string_view storeName, const std::string& why);
    static void Failed(std::string_view storeName, const std::string& why, const ErrorCallback& onError);
    static void LogDone(std::string_view storeName);
};
