#pragma once
// The daily hub: one popup with two tabs. Daily goals are a combo of small tasks that changes
// every 16 hours; each task pays once, and whole combos fill a five-step bar whose prize is
// bike 18. Daily achievements are levelled lifetime counters that pay gems at rising targets.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "data/CatalogueAssets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine
class UIDailyGoals;
class UIDailyAchievements;

class UIDailyHunt : public engine::Component {
public:
    engine::Ref<UIDailyAchievements> uIDailyAchievements;
    engine::Ref<UIDailyGoals> uIDailyGoals;
    engine::Sprite btnOn, btnOff;
    engine::Ref<engine::Button> btnAchiment, btnDailyGoal;
    engine::Ref<engine::Text> txtAchiment, txtDailyGoal;
    bool isUnlockcar = false;  // the big gift was claimed; the garage reveals it when the hub closes
    engine::Sprite ramp, rada, robber, shipper, zigzag, watchAds, upgradeCar, useNitro, airTime, passKm, unlockCar,
        customCar;

    void Click_DailyGoal();
    void Click_Achievements();
    void Back();

    // Shows the hub of the UI root on its goals tab.
    static void Open();

private:
    void SelectTab(bool goals);
};

class ChildGoal;

class UIDailyGoals : public engine::Component {
public:
    static constexpr int kBigGiftBike = 18;
    static constexpr int kComboSteps = 5;  // "GoalComboDone" 0..4 fills the bar; 4 makes the bike claimable
    static constexpr std::chrono::hours kCycle{16};

    engine::Ref<engine::Text> txtTime;
    std::vector<engine::Ref<ChildGoal>> childGoals;
    engine::Ref<engine::Slider> fill;
    engine::Ref<engine::Text> txtnumber;
    engine::Ref<engine::Button> btnClaim;  // the big gift
    engine::Sprite onBtn;
    engine::Ref<engine::GameObject> claimed;  // the stamp once bike 18 is owned
    engine::Ref<UIDailyHunt> hunt;

    void Init();
    // Starts a new cycle when 16 hours have passed since the stored start, then shows the time left.
    void CheckTime();
    void SetData();
    void CheckMainReward();
    void CheckDoneAll();
    void Click_ClaimMainReward();

    // The stored combo index wrapped into a table of `combos` entries (0 for an empty table).
    static int ComboIndex(size_t combos);
    // "GoalComboDone" as far as the bar may read it: -1 after the big gift, else 0..4.
    static int ComboDone();
    // "{0}H {1}M": whole hours of the total, then the minutes left over; never negative.
    static std::string RemainingText(std::chrono::seconds remaining);
    const GoalCombo* CurrentCombo() const;
};

class ChildGoal : public engine::Component {
public:
    engine::Ref<engine::Text> txtName, txtProgress, txtScore;
    engine::Ref<engine::Slider> fill;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Image> layer;  // the flash
    engine::Ref<engine::GameObject> backFill, coin, gem, tick, btnClaim, btnGo, get;
    Goal goal;
    engine::Sprite claim, offClaim;
    bool isClaimed = false;
    std::string value;  // the row's analytics value
    engine::Ref<UIDailyGoals> goals;

    void Init(const Goal& g);
    void SetChild(float progress, float score, const std::string& name);
    void Claimed();
    void Click_Claim();
    void Click_Go();
    bool claimable() const { return claimable_; }

    // The counter the row reads: a negative value other than the claimed mark reads as 0.
    static float Progress(const Goal& g);

    void OnDisable() override;

private:
    void Flash();
    bool claimable_ = false;
};

class ChildDailyAchievements;

class UIDailyAchievements : public engine::Component {
public:
    engine::Ref<engine::Text> txtClaim;
    std::vector<engine::Ref<ChildDailyAchievements>> childDailyAchievements;
    int canClaim = 0;

    void Init();
    void ShowClaimNumber();
};

class ChildDailyAchievements : public engine::Component {
public:
    static constexpr int kMaxLevel = 10;  // claims at LV 0..10, then the row is maxed
    // The picture of an achievement's avatar name; set by the hub's builder.
    static inline std::function<engine::Sprite(const Achievement&)> avatarOf;

    engine::Ref<engine::Text> txtName, txtlevel, txtScore, txtReward;
    engine::Ref<engine::Image> imgFill;
    engine::Ref<engine::Slider> fill;
    engine::Ref<engine::Image> main;
    engine::Sprite red, green, blue;
    engine::Sprite claimOn, claimOff;
    engine::Ref<engine::Image> btnClaim;
    engine::Ref<engine::Image> layer;
    Achievement currentAchievement;
    std::string param;  // the row's analytics key
    engine::Ref<UIDailyAchievements> owner;

    void Init(const Achievement& a);
    void Click_Claim();
    bool claimable() const { return claimable_; }

    // The target at level `lv`; 0 for a kind without one (never claimable).
    static float Target(AchievementType kind, float condition, int lv);
    // The gems of the claim made at level `lv`.
    static int Reward(AchievementType kind, int gift, int lv);
    // The stored level and progress, a negative one read as 0.
    static int Level(AchievementType kind);
    static float Progress(AchievementType kind);

    void OnDisable() override;

private:
    bool claimable_ = false;
};
