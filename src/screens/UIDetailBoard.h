#pragma once
// The detail board of the shown bike: name, tier, stars and the four upgrade rows.
#include <vector>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ChildUpgrade;

class UIDetailBoard : public engine::Component {
public:
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Image> curTier;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Sprite onStar, offStar;
    std::vector<engine::Sprite> tiers;  // "C", "B", "A", "S", "S+", "SS"
    std::vector<engine::Ref<ChildUpgrade>> childUpgrades;
    // Points into the catalogue held by GameDataManager and is not owned here; null until Init
    // finds a bike.
    const CarItemData* carItemData = nullptr;

    void Init(int id);
    // Every row re-checks its button.
    void CheckConditions();
};

class ChildUpgrade : public engine::Component {
public:
    // Levels run 0..5, so a track takes five upgrades.
    static constexpr int kMaxLevel = 5;
    UpgradeType upgradeType = UpgradeType::None;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Image> fillPlus;
    engine::Ref<engine::GameObject> ads;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::Text> txtUpgradeNumber;
    engine::Ref<engine::Text> txtNumber;
    engine::Ref<engine::Text> txtStage;
    engine::Ref<engine::Text> txtPrice;
    // The cost of the next level, set by Init and read by CheckCondition and ClickUpgrade.
    int price = 0;
    engine::Ref<engine::GameObject> btnUpgrade;
    engine::Ref<engine::GameObject> max;
    engine::Ref<UIDetailBoard> board;

    struct Values {
        // Both bars are fractions of a full image, while value and bonus are in the units of the
        // stat.
        float value = 0.0f, bar = 0.0f, nextBar = 0.0f, bonus = 0.0f;
    };
    static Values Compute(UpgradeType type, const CarItemData& bike, int level);
    // From the current level to the next: 2000 at level 0, 3000 at level 2, 4000 at level 4.
    static int PriceAt(int level) { return 2000 + 500 * level; }

    void Init(const CarItemData* bike);
    void CheckCondition();
    void ClickUpgrade();
    // The garage's upgrade effect and the level-up sound, for a level raised.
    static void LevelRaised();
    void OnDisable() override;

private:
    const CarItemData* Bike() const;
    void RefreshBoard();
};
