#pragma once
// Typed key-value preferences (int, float, string) in the "prefs" table. Every set is
// committed at once as its own transaction. A read of an absent key, or of a key stored
// with another kind, answers the given default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Database;

class PreferencesStore {
public:
    explicit PreferencesStore(Database& db) : db_(db) {}

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // False (logged) when the write did not commit.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    enum class Kind { Int, Float, String };
    struct Stored {
        std::int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };
    // True when the key holds a value of that kind.
    bool Read(std::string_view key, Kind kind, Stored& out);
    bool Write(std::string_view key, Kind kind, const Stored& value);
    bool Run(const char* sql, std::optional<std::string_view> key, const char* what);

    Database& db_;
};

}  // namespace engine
