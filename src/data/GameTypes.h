/*
 * Gives the enums listed in the macro calls a table of names, from which text, JSON and range
 * checks are derived. One macro specialises EnumInfo, the other defines the from_json and to_json
 * pair that the JSON library finds for the type. Name and FromJson treat an enumerator's number as
 * its index in the table, so a new value goes at the end of both the enum and its name list.
 */
#pragma once
// The game's shared enums, and their JSON form: the value's name ("Car"), or its number.
// MissionType and CollectItemType belong to the city; they live here so the save record can
// be addressed by them without the city's components.
#include <iterator>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Glasses to HairColor are the outfit kinds GetCharItemArray answers for; Girl and the bike parts
// give null there.
enum class ItemType {
    None = 0, Car = 1, DishBrake = 2, Brake = 3, Tire = 4, Rim = 5, Smoke = 6, Light = 7, Color = 8, Skin = 9,
    Glasses = 10, Hair = 11, Set = 12, Shirt = 13, Mask = 14, Pants = 15, Shoes = 16, HairColor = 17, Girl = 18
};
enum class UnlockType { None = 0, Coins = 1, Ads = 2, Km = 3, DailyLogin = 4, Gems = 5 };
enum class UpgradeType { None = 0, Speed = 1, Accel = 2, Handling = 3, Nitro = 4 };
enum class MotorType { None = 0, Sport = 1, King = 2, Scooter = 3, X = 4, Popular = 5 };
// Numbered apart from ItemType: Car is 3 here and 1 there, so a cast between them picks the wrong
// kind.
enum class RewardType { None = 0, Coin = 1, Gem = 2, Car = 3, Skin = 4 };
enum class GoalType { UpgradeCar = 0, UseNitro = 1, CustomizeCar = 2, UnlockCar = 3, AirTime = 4, PassKM = 5,
                      PlayMission = 6, WatchAds = 7 };
// The upgrade entries run Speed, Handling, Accel, Nitro, unlike UpgradeType. Adding 4 to an
// UpgradeType would fit Speed (1 to 5) but turn Accel (2) into 6, UpgradeHandling; map by case
// instead.
enum class AchievementType { UseNitro = 0, UnlockCar = 1, AirTime = 2, FinishMission = 3, WatchAds = 4,
                             UpgradeSpeed = 5, UpgradeHandling = 6, UpgradeAccel = 7, UpgradeNitro = 8,
                             CrashObstacles = 9, CollectCoin = 10, RepairCar = 11 };
enum class LetterType { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z };
enum class CusItemType { None = 0, Color = 1, Texture = 2 };
enum class MissionType { None = 0, CatchRob = 1, RopeBank = 2, Shipper = 3, Rada = 4, MegaRamp = 5, ZigZag = 6 };
enum class CollectItemType { Nitro = 0, MoutainMoney = 1, Gem = 2, Mission = 3, FixCar = 4 };
// Why a mission was lost: its fail screen's analytics reason.
enum class LoseReason { None = 0, TimeOut = 1, DeadZone = 2, CarBroke = 3 };

namespace game_types {

// Names by value; every enum above runs from 0 without gaps.
template <class E> struct EnumInfo;
// #E stores the enum's own name for error texts. The array takes its length from the arguments,
// and nothing compares that with the enum: with the last name left out, that value would print as
// a number and be refused on reading.
#define MOTOMETRO_ENUM_INFO(E, ...)                                               \
    template <> struct EnumInfo<E> {                                              \
        static constexpr std::string_view type = #E;                             \
        static constexpr std::string_view names[] = {__VA_ARGS__};                        \
    };
MOTOMETRO_ENUM_INFO(ItemType, "None", "Car", "DishBrake", "Brake", "Tire", "Rim", "Smoke",
                    "Light", "Color", "Skin", "Glasses", "Hair", "Set", "Shirt", "Mask", "Pants", "Shoes",
                    "HairColor", "Girl")
MOTOMETRO_ENUM_INFO(UnlockType, "None", "Coins", "Ads", "Km", "DailyLogin", "Gems")
MOTOMETRO_ENUM_INFO(UpgradeType, "None", "Speed", "Accel", "Handling", "Nitro")
MOTOMETRO_ENUM_INFO(MotorType, "None", "Sport", "King", "Scooter", "X", "Popular")
MOTOMETRO_ENUM_INFO(RewardType, "None", "Coin", "Gem", "Car", "Skin")
MOTOMETRO_ENUM_INFO(GoalType, "UpgradeCar", "UseNitro", "CustomizeCar", "UnlockCar", "AirTime",
                    "PassKM", "PlayMission", "WatchAds")
MOTOMETRO_ENUM_INFO(AchievementType, "UseNitro", "UnlockCar", "AirTime", "FinishMission",
                    "WatchAds", "UpgradeSpeed", "UpgradeHandling", "UpgradeAccel", "UpgradeNitro",
                    "CrashObstacles", "CollectCoin", "RepairCar")
MOTOMETRO_ENUM_INFO(LetterType, "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z")
MOTOMETRO_ENUM_INFO(CusItemType, "None", "Color", "Texture")
MOTOMETRO_ENUM_INFO(MissionType, "None", "CatchRob", "RopeBank", "Shipper", "Rada", "MegaRamp",
                    "ZigZag")
MOTOMETRO_ENUM_INFO(CollectItemType, "Nitro", "MoutainMoney", "Gem", "Mission", "FixCar")
#undef MOTOMETRO_ENUM_INFO

template <class E> constexpr std::size_t Count() { return std::size(EnumInfo<E>::names); }

// A number outside the table gives a form such as "MotorType(9)", which FromJson would refuse; a
// negative one becomes a huge index and lands there too.
template <class E> std::string Name(E value) {
    auto i = static_cast<std::size_t>(value);
    if (i < Count<E>()) return std::string(EnumInfo<E>::names[i]);
    return std::string(EnumInfo<E>::type) + "(" + std::to_string(static_cast<int>(value)) + ")";
}

// Throws for a name or number that is not a value of E.
template <class E> E FromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        // The match is exact, case included: "car" throws.
        const auto& s = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < Count<E>(); ++i)
            if (EnumInfo<E>::names[i] == s) return static_cast<E>(i);
        throw std::invalid_argument("'" + s + "' is not a " + std::string(EnumInfo<E>::type));
    }
    // A float-typed number, even 1.0, is not an integer here and falls through to the last throw.
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        if (v >= 0 && static_cast<unsigned long long>(v) < Count<E>()) return static_cast<E>(v);
        throw std::invalid_argument(std::to_string(v) + " is not a " + std::string(EnumInfo<E>::type));
    }
    throw std::invalid_argument("a " + std::string(EnumInfo<E>::type) + " must be a name or a number");
}

}  // namespace game_types

// The pair has to stand in the enums' own namespace, where the library's lookup by argument type
// finds it. Names are written whatever was read: 1 for an ItemType is saved back as "Car".
#define MOTOMETRO_ENUM_JSON(E)                                                               \
    inline void from_json(const nlohmann::json& j, E& e) { e = game_types::FromJson<E>(j); } \
    inline void to_json(nlohmann::json& j, E e) { j = game_types::Name(e); }
MOTOMETRO_ENUM_JSON(ItemType)
MOTOMETRO_ENUM_JSON(UnlockType)
MOTOMETRO_ENUM_JSON(UpgradeType)
MOTOMETRO_ENUM_JSON(MotorType)
MOTOMETRO_ENUM_JSON(RewardType)
MOTOMETRO_ENUM_JSON(GoalType)
MOTOMETRO_ENUM_JSON(AchievementType)
MOTOMETRO_ENUM_JSON(LetterType)
MOTOMETRO_ENUM_JSON(CusItemType)
MOTOMETRO_ENUM_JSON(MissionType)
MOTOMETRO_ENUM_JSON(CollectItemType)
#undef MOTOMETRO_ENUM_JSON
