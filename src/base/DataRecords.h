#pragma once
// Two small records of the framework's data templates.
#include <cstdint>
#include <string>

struct PlayerDataBase {
    static constexpr const char* kGdType = "PlayerDataBase";
    static constexpr std::uint32_t kGdVersion = 1;
    std::string id;
    std::string name;
    std::string countryCode;
    template <class A>
    void GdFields(A& a) {
        a.Field("id", id);
        a.Field("name", name);
        a.Field("countryCode", countryCode);
    }
};

// An item id and the name of the template object that shows it.
struct SpecialItem {
    static constexpr const char* kGdType = "SpecialItem";
    static constexpr std::uint32_t kGdVersion = 1;
    std::string id;
    std::string prefab;
    template <class A>
    void GdFields(A& a) {
        a.Field("id", id);
        a.Field("prefab", prefab);
    }
};
