#pragma once
#include <string>
#include <string_view>

class StringExtend {
public:
    // Lower case (a capital I is always i), spaces and '-' become '_'; "" for an empty value.
    static std::string RegexToId(std::string_view value);
};
