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

std::string JsonText::ReplaceInvalidUtf8(std::string_view text, size_t& replaced) {
    replaced = 0;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (b < 0x80) len = 1;
        else if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;       // no overlong forms
            else if (b == 0xED) hi = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            else if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
        }
        bool ok = len > 0 && i + len <= text.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
        }
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            ++replaced;
            ++i;
        }
    }
    return out;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* error) {
    if (NestsDeeperThan(text, kMaxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // The parser takes a NUL byte for the end of the text and would accept whatever follows it;
    // JSON has no raw NUL anywhere (inside a string it must be escaped), so the text is refused.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error) *error = "not valid JSON (a NUL byte at offset " + std::to_string(nul) + ")";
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
