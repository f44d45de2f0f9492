#pragma once
// Every constraint the game relies on in the catalogue: counts, required ids, unique ids per
// kind, price kinds and ranges. Each problem is one line; none means the catalogue is sound.
#include <string>
#include <vector>

#include "data/CatalogueData.h"

class CatalogueValidator {
public:
    static constexpr int kBikeCount = 20;
    static constexpr int kGirlCount = 6;
    static constexpr int kGoalCombos = 7;
    static constexpr int kLevelsPerMission = 10;
    static constexpr int kMegaRampLevels = 30;
    static constexpr int kMaxWordLetters = 8;  // cells of the letter bar
    static constexpr int kMinPartsPerKind = 3;
    static constexpr int kMinAchievementAmount = 20;
    // Analytics event names are "Unlock_" + avatar name and must stay under this length.
    static constexpr size_t kMaxEventName = 31;
    // Base stats at which every detail-board bar is still full at upgrade level 5.
    static constexpr float kMaxSpeed = 240.0f, kMaxAccel = 15.0f, kMaxHandling = 75.0f, kMaxNitro = 3.0f;

    static std::vector<std::string> Validate(const CatalogueData& data);
};
