#pragma once
// The nine catalogue assets (data/catalogue/<AssetName>.json) and their nested records.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/CatalogueItems.h"

struct CarGameData {
    std::vector<CarItemData> playerCar;  // the player's bikes in display order; id = position
    std::vector<CarItemData> robBankCar;
    std::vector<CarItemData> policeCar;
};

struct RimItemList {
    std::vector<RimItemData> rimX;
    std::vector<RimItemData> rimSport;
    std::vector<RimItemData> rimScooter;
    std::vector<RimItemData> rimPopular;
    std::vector<RimItemData> rimKing;
};

// Disc id 0 is the family default: `defaultX` on X bikes, `defaultSport` on all others.
struct DishBrakeList {
    DishBrakeItemData defaultX;
    DishBrakeItemData defaultSport;
    std::vector<DishBrakeItemData> list;
};

struct GaraCustomData {
    std::vector<TireItemData> tire;
    RimItemList rim;
    DishBrakeList dishBrake;
    std::vector<SkinItemData> skin;
    std::vector<ColorItemData> color;  // also the colours of the tyre smokes, by smoke id
    std::vector<BaseItemData> light;
    std::vector<BaseItemData> smoke;
};

struct CharacterCustomData {
    std::vector<CharacterItem> glasses, hair, set, shirt, clothes, mask, pants, shoes, hairColor, skinColor;
};

struct GirlData {
    std::vector<Girl> girl;  // id = position
};

struct Gift {
    RewardType rewardType = RewardType::None;
    int reward = 0;
};

struct Word {
    std::vector<LetterType> letter;  // each letter at most once
    Gift gift;
};

struct LetterData {
    std::vector<Word> words;
};

// `level` is the template address of the level's layout.
struct Level {
    int id = 0;
    std::string level;
};

struct GameLevelData {
    std::vector<Level> radaLevel, shipperLevel, megaRampLevel, zigzagLevel, ropeBankLevel;
};

// One distance milestone: `unlockPrice` holds the km to reach; `value` is the coins or gems
// paid, or the bike id of a Car reward.
struct AchievementData {
    int id = 0;
    std::string name;
    std::string tier;
    RewardType rewardType = RewardType::None;
    std::string avatar;
    int value = 0;
    UnlockPrice unlockPrice;
};

struct AchievementDatas {
    std::vector<AchievementData> achievementData;
};

struct Goal {
    GoalType goalType = GoalType::UpgradeCar;
    MissionType missionType = MissionType::None;  // for PlayMission goals
    float condition = 0.0f;
    Gift gift;
};

struct GoalCombo {
    int id = 0;
    std::vector<Goal> goals;
};

struct DailyGoalData {
    std::vector<GoalCombo> goalCombos;
};

struct Achievement {
    int id = 0;
    std::string avatar;
    AchievementType achievementType = AchievementType::UseNitro;
    float condition = 0.0f;
    Gift gift;
};

struct DailyAchievementData {
    std::vector<Achievement> achievements;
};

void from_json(const nlohmann::json& j, CarGameData& v);
void from_json(const nlohmann::json& j, RimItemList& v);
void from_json(const nlohmann::json& j, DishBrakeList& v);
void from_json(const nlohmann::json& j, GaraCustomData& v);
void from_json(const nlohmann::json& j, CharacterCustomData& v);
void from_json(const nlohmann::json& j, GirlData& v);
void from_json(const nlohmann::json& j, Gift& v);
void from_json(const nlohmann::json& j, Word& v);
void from_json(const nlohmann::json& j, LetterData& v);
void from_json(const nlohmann::json& j, Level& v);
void from_json(const nlohmann::json& j, GameLevelData& v);
void from_json(const nlohmann::json& j, AchievementData& v);
void from_json(const nlohmann::json& j, AchievementDatas& v);
void from_json(const nlohmann::json& j, Goal& v);
void from_json(const nlohmann::json& j, GoalCombo& v);
void from_json(const nlohmann::json& j, DailyGoalData& v);
void from_json(const nlohmann::json& j, Achievement& v);
void from_json(const nlohmann::json& j, DailyAchievementData& v);
