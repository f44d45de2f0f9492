#pragma once
// The player's whole persistent progress, stored as one JSON document under "user_data".
// The JSON field names are the field names below.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/UserCarData.h"
#include "data/UserCharacterData.h"
#include "data/UserItemBaseData.h"

struct UserData {
    static constexpr int kBikeCount = 20;

    int coin = 2000;
    int gem = 0;
    float km = 0.0f;
    int currentCar = 0;
    int currentGirl = 0;
    int radaLevelID = 0;
    int shipperLevelID = 0;
    int bankRopLevelID = 0;
    int catchRopLevelID = 0;
    int megaRampLevelID = 0;
    int zigzagLevelID = 0;
    std::vector<CollectItemData> moutainMoneys;
    std::vector<CollectItemData> nitros;
    std::vector<CollectItemData> gems;
    std::vector<CollectItemData> mission;
    std::vector<UserAchievementData> achievements;
    std::vector<UserCarData> cars;
    std::vector<UserItemBaseData> girls;
    UserCharacterData character;

    // A new player: 2000 coins, girl 0 owned, twenty bikes (none owned) in their colours.
    UserData();

    // The new-player record of bike `id` (0..19).
    static UserCarData NewBike(int id);

    void AddGirl();
    // Five more bike records (15..19), whether or not they exist; kept for old saves.
    void AddCarForOldVersion();

    // The stored record as the game loads it: a field that cannot be read (wrong type, a number
    // out of range) takes its default and a list entry that cannot be read is left out, each
    // noted in `mended`; the rest is kept. Throws only when the document is not a record at all.
    static UserData FromStored(const nlohmann::json& j, std::vector<std::string>& mended);

    // After a load: keeps one record per bike id (an unlocked one where there is one), appends
    // new-player records for missing bikes 0..19 and points a current bike that names no
    // record at bike 0. Answers what it mended, for the log.
    std::vector<std::string> Normalise();

    // The first record with that id, or null.
    UserCarData* FindCar(int id);
    const UserCarData* FindCar(int id) const;

    bool operator==(const UserData&) const = default;
};

void to_json(nlohmann::json& j, const UserItemBaseData& v);
void from_json(const nlohmann::json& j, UserItemBaseData& v);
void to_json(nlohmann::json& j, const UserAchievementData& v);
void from_json(const nlohmann::json& j, UserAchievementData& v);
void to_json(nlohmann::json& j, const CollectItemData& v);
void from_json(const nlohmann::json& j, CollectItemData& v);
void to_json(nlohmann::json& j, const UserCarData& v);
// A stored bike without a list owns nothing of that kind.
void from_json(const nlohmann::json& j, UserCarData& v);
void to_json(nlohmann::json& j, const UserCharacterData& v);
// A stored rider without a list owns nothing of that kind.
void from_json(const nlohmann::json& j, UserCharacterData& v);
void to_json(nlohmann::json& j, const UserData& v);
// Absent lists read as empty (no girl list: no girl owned), an absent rider as the defaults.
void from_json(const nlohmann::json& j, UserData& v);
