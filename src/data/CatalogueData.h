#pragma once
// The nine catalogue assets together, as the catalogue manager holds them.
#include <string>

#include "data/CatalogueAssets.h"

struct CatalogueData {
    static constexpr const char* kFolder = "catalogue";

    CarGameData carGameData;
    GaraCustomData garaCustomData;
    GameLevelData gameLevelData;
    AchievementDatas achievementDatas;
    ::DailyGoalData DailyGoalData;
    DailyAchievementData dailyAchievementData;
    LetterData letterData;
    CharacterCustomData characterCustomData;
    GirlData girlData;

    // Loads every asset from <resource root>/<folder>/<AssetName>.json. An asset that fails
    // (logged) stays empty; answers whether all nine loaded.
    bool Load(const std::string& folder = kFolder);
};
