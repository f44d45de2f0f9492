#pragma once
// Every JSON document from outside the game (assets, the data folder's scripts, stored records)
// is parsed here, under one nesting limit checked before anything is built: copying, printing
// and comparing a document recurse once per level, so a deep one would overflow the stack.
#include <optional>
#include <string>
#include <string_view>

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
};

}  // namespace engine
