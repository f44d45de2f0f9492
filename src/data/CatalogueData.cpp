/*
 * Fills the nine catalogue records from their JSON files, each load standing alone, so one bad
 * file costs only its own record.
 */
#include "data/CatalogueData.h"

#include "platform/assets/Resources.h"

namespace {

template <class T>
bool LoadAsset(const std::string& folder, const char* name, T& out) {
    auto asset = engine::Resources::Load<T>(folder + "/" + name);
    // A failed load overwrites the record with an empty one, so loading again leaves no stale
    // data.
    out = asset ? std::move(*asset) : T{};
    return asset != nullptr;
}

}  // namespace

bool CatalogueData::Load(const std::string& folder) {
    bool ok = true;
    // &= does not short-circuit, so the later assets still load after a failure.
    ok &= LoadAsset(folder, "CarGameData", carGameData);
    ok &= LoadAsset(folder, "GaraCustomData", garaCustomData);
    ok &= LoadAsset(folder, "GameLevelData", gameLevelData);
    ok &= LoadAsset(folder, "AchievementDatas", achievementDatas);
    ok &= LoadAsset(folder, "DailyGoalData", DailyGoalData);
    ok &= LoadAsset(folder, "DailyAchievementData", dailyAchievementData);
    ok &= LoadAsset(folder, "LetterData", letterData);
    ok &= LoadAsset(folder, "CharacterCustomData", characterCustomData);
    ok &= LoadAsset(folder, "GirlData", girlData);
    return ok;
}
