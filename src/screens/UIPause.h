#pragma once
// The pause screen: the ride frozen, the player's totals, and the distance achievements: the
// main card with the one to claim next and rows with those not yet reached. Its buttons go
// back to the ride, to the garage or, in a mission, back to free ride.
#include <functional>
#include <vector>

#include "data/CatalogueAssets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace engine
class AnimCollect;

// The reward pictures of an achievement, shared by the card, the rows and the HUD banner.
struct AchievementLooks {
    // The bike's picture (an achievement's `avatar`) and its tier picture (`tier`).
    static inline std::function<engine::Sprite(const AchievementData&)> avatarOf;
    static inline std::function<engine::Sprite(const AchievementData&)> tierOf;
};

class MainAchievement : public engine::Component {
public:
    const AchievementData* achievement = nullptr;
    engine::Ref<AnimCollect> animCollect;
    engine::Ref<engine::Image> car, coin, diamon, tier;
    engine::Ref<engine::Slider> fill;
    engine::Ref<engine::GameObject> btnclaim, btnclaimOff;
    engine::Ref<engine::Text> txtCar, txtCoin, txtGem, txtDes, txtDis;
    engine::Sprite green, yellow;

    // A reached achievement, with the claim button.
    void Init(const AchievementData& data);
    // A locked one, without it.
    void Init2(const AchievementData& data);
    // Nothing left to claim or reach: a full bar, no button.
    void InitAllClaimed();
    void ClickClaimAchievement();

    void OnDestroy() override;

private:
    void Fill(const AchievementData& data);
    bool claiming_ = false;
};

class ChildAchievement : public engine::Component {
public:
    const AchievementData* achievement = nullptr;
    engine::Ref<engine::Text> txtDis, txtDes;
    engine::Ref<engine::Slider> fill;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::Image> imgCar, coin, diamon, tier;
    engine::Ref<engine::Text> txtCar, txtCoin, txtGem;

    void Init(const AchievementData& data);

    void OnDestroy() override;
};

class UIPause : public engine::Component {
public:
    // Where the buttons stand before they slide in (anchored at the top left) and where they end.
    static constexpr float kButtonStartX = 645.0f;
    static constexpr float kButtonEndX = 215.0f;

    std::vector<const AchievementData*> unlockAchievements;
    std::vector<const AchievementData*> lockAchievements;
    engine::Ref<MainAchievement> mainAchievement;
    std::vector<engine::Ref<ChildAchievement>> childAchievements;
    engine::Ref<engine::Text> txtCarCollection, txtChallengesComplete, txtDistance, txtDisProgress, txtgoldCollect;
    engine::Ref<engine::GameObject> btnLeaveMission;
    engine::Ref<engine::RectTransform> btnSetting, btnGarage, btnContinue;
    engine::Ref<engine::GameObject> verticalLayout;
    int carCollection = 0;

    void Init();
    void ShowDetail();
    void ShowEffect();
    void ClickGara();
    void ClickLeaveMission();
    void ClickContinue();
    void NextMainAchievement();

    // The ride's distance (saved km plus this ride's), as the HUD counts it; 0 without a HUD.
    static float DisRecord();
    static float TargetKm(const AchievementData& data) { return static_cast<float>(data.unlockPrice.unlockPrice); }

    void OnDestroy() override;

private:
    void FillRows();
    void KillButtonTweens();
};
