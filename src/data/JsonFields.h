#pragma once
// Reading a record's fields the way the editor's serialiser does: an absent or null field
// keeps the record's default; a field of the wrong type, or a whole number out of range,
// throws (the whole document fails).
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace json_fields {

template <class T>
void Convert(const nlohmann::json& v, T& out, const char* key) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        long double value = 0;
        if (v.is_number_unsigned()) value = static_cast<long double>(v.get<std::uint64_t>());
        else if (v.is_number_integer()) value = static_cast<long double>(v.get<std::int64_t>());
        else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::trunc(v.get<double>()) == v.get<double>())
            value = static_cast<long double>(v.get<double>());
        else throw std::invalid_argument(std::string("'") + key + "' must be a whole number");
        if (value < static_cast<long double>(std::numeric_limits<T>::min()) ||
            value > static_cast<long double>(std::numeric_limits<T>::max()))
            throw std::out_of_range(std::string("'") + key + "' is out of range");
        out = static_cast<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) throw std::invalid_argument(std::string("'") + key + "' must be a number");
        // A number beyond the field's range would read as infinite.
        const T value = v.get<T>();
        if (!std::isfinite(value)) throw std::out_of_range(std::string("'") + key + "' is out of range");
        out = value;
    } else {
        v.get_to(out);
    }
}

template <class T>
bool Read(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object())
        throw std::invalid_argument(std::string("a record must be a JSON object, reading '") + key + "'");
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    Convert(*it, out, key);
    return true;
}

}  // namespace json_fields
