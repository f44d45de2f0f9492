#pragma once
// Every JSON document from outside the game (assets, the data folder's scripts, stored records)
// is parsed here, under one nesting limit checked before anything is built: copying, printing
// and comparing a document recurse once per level, so a deep one would overflow the stack.
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
public:
    // Arrays and objects inside one another; the game's own files use fewer than ten.
    static constexpr int kMaxDepth = 64;

    // The document; nullopt with `error` set ("not valid JSON", "nested deeper than 64 levels").
    // A NUL byte anywhere makes the text invalid.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);
    // The text with every byte sequence that is not UTF-8 replaced by U+FFFD; `replaced` counts
    // the sequences. Valid text comes back unchanged.
    static std::string ReplaceInvalidUtf8(std::string_view text, size_t& replaced);
    // Whether arrays and objects nest deeper than `limit` (strings are skipped, as JSON reads them).
    static bool NestsDeeperThan(std::string_view text, int limit);
    // The value as T, as nlohmann reads it, except that a whole number the type cannot hold
    // (1e30, 2.5e9 for an int) throws std::out_of_range naming `key` rather than converting:
    // the conversion of an out-of-range float is undefined.
    template <class T>
    static T Number(const nlohmann::json& v, const char* key) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (v.is_number()) {
                const double d = v.get<double>();
                if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      d <= static_cast<double>(std::numeric_limits<T>::max())))
                    throw std::out_of_range(std::string(key) + " is out of range: " + v.dump());
            }
        }
        return v.get<T>();
    }
};

}  // namespace engine
