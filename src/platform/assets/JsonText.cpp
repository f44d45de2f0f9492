/*
 * Parses JSON text in two passes: a flat scan of the brackets first, then the real parser. The
 * scan uses a counter, not recursion, so its own stack use does not grow with the nesting.
 */
#include "platform/assets/JsonText.h"

namespace engine {

bool JsonText::NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote does not end the string, so a bracket after it is still text.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With limit 1, "[[1]]" stops at the second bracket, where depth reaches 2.
                if (++depth > limit) return true;
                break;
            case ']':
            case '}':
                // Stray closers stop at zero, so they cannot offset openers that follow.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return false;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* error) {
    if (NestsDeeperThan(text, kMaxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return doc;
}

}  // namespace engine
