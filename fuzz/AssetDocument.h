#pragma once
// For the targets whose input is one of several JSON assets: the first byte picks which, the
// rest is its file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

#include "FuzzSupport.h"
#include "platform/assets/JsonText.h"

namespace fuzz_support {

struct AssetDocument {
    uint8_t which = 0;
    std::optional<nlohmann::json> doc;  // nullopt when the file does not parse
};

inline AssetDocument ReadAssetDocument(const uint8_t* data, size_t size) {
    Quiet();
    Bytes in(data, size);
    AssetDocument out;
    out.which = in.U8();
    out.doc = engine::JsonText::Parse(in.Rest());
    return out;
}

// As Resources::Load: a from_json that throws is an invalid asset, and `out` is left as it was.
template <class T>
bool LoadAsset(const nlohmann::json& doc, T& out) {
    try {
        out = doc.get<T>();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace fuzz_support
