#pragma once
// Keys and file names in log lines, quoted so an empty or spaced name reads clearly.
#include <string>
#include <string_view>

namespace engine::storage_detail {

inline std::string Quoted(std::string_view name) {
    std::string out(1, '"');
    out.append(name);
    out.push_back('"');
    return out;
}

}  // namespace engine::storage_detail
