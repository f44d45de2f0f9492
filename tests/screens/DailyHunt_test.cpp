// The daily hub: the 16-hour goal cycle, goal claims, the big-gift bar and bike 18, the levelled
// daily achievements, the tab buttons and the hub's ways in and out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/GameStateManager.h"
#include "city/UIGamePlayManager.h"
#include "content/ui/GameUiHooks.h"
#include "data/DateText.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/Counters.h"
#include "screens/Panels.h"
#include "screens/UIChooseCar.h"
#include "screens/UIDailyHunt.h"
#include "screens/UIGaraManager.h"
#include "ScreensFixture.h"

using namespace std::chrono;
using testing_support::ScreensTest;

namespace {

// Scene paths into the hub. They end in a slash so that a child's name can be appended directly,
// as in kGift + "btnClaim".
const std::string kHub = "UIInstance/uIDailyHunt/";
const std::string kGoals = kHub + "uIDailyGoals/";
const std::string kGift = kGoals + "bigGift/";
const std::string kAch = kHub + "uIDailyAchievements/";
std::string Row(int i) { return kGoals + "childGoals/row_" + std::to_string(i) + "/"; }
std::string AchRow(int i) { return kAch + "childDailyAchievements/row_" + std::to_string(i) + "/"; }

// 1 December 2026, 08:00 UTC. The times in these tests are offsets from this instant, so time left
// can be worked out by hand.
const DateText::Instant kStart = sys_days{2026y / December / 1} + 8h;

// Fixture that drives the hub through stored player values and a replaceable clock. A test writes
// PlayerPreb values or moves now_, calls OpenHub so that the hub reads them, then checks texts,
// sprites and stored results. Text and the helpers below are public because the check lambdas in
// the table of bad stored values reach them through a DailyHuntTest reference, where protected
// access from the derived test class would not compile.
class DailyHuntTest : public ScreensTest {
public:
    using ScreensTest::Text;

protected:
    // The lambda reads now_ at every call, so assigning now_ is enough to move time.
    DailyHuntTest() { DateText::SetClock([this] { return now_; }); }
    // The installed clock captures this fixture, so it has to be removed before now_ is destroyed.
    ~DailyHuntTest() override { DateText::SetClock({}); }

    // The garage of a returning player whose goal cycle started at kStart.
    void SetUp() override {
        StartData();
        // The cycle start is stored before the garage opens. With now_ one hour later, 15 of the
        // 16 hours are left and opening the hub does not turn the cycle.
        PlayerPreb::SetTimeDailyGoal(DateText::Format(kStart));
        PlayerPreb::SetStartCountTimeDailyGoal(1);
        // The hub's events reach the analytics stand-in once the manager has started.
        auto* fm = FirebaseManager::Instance();
        fm->StartRoutine(fm->DoInit());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with events
        // that would not be recorded.
        ASSERT_TRUE(tw.StepUntil([fm] { return fm->Status() == Vantorix::Base::Firebase::FirebaseStatus::Initialized; }, 600));
        ASSERT_TRUE(OpenGarage());
    }
    void OpenHub() {
        // A hub that is already showing is hidden first, so that every call is a real opening and
        // the rows take up values stored since the last one.
        if (Panels::IsShown(ui().uIDailyHunt.Get())) {
            Panels::Hide(ui().uIDailyHunt.Get());
            tw.StepSeconds(0.5);
        }
        UIDailyHunt::Open();
        tw.StepSeconds(0.8);
    }
public:
    UIDailyGoals& Goals() { return *ui().uIDailyHunt->uIDailyGoals.Get(); }
    // The index is not checked, and the row may be one that the current combo does not use.
    // FinishCombo tests activeSelf for that reason.
    ChildGoal& GoalRow(int i) { return *Goals().childGoals[static_cast<size_t>(i)].Get(); }
    UIDailyAchievements& Achievements() { return *ui().uIDailyHunt->uIDailyAchievements.Get(); }
    ChildDailyAchievements& AchievementRow(int i) {
        return *Achievements().childDailyAchievements[static_cast<size_t>(i)].Get();
    }
    float GoalValue(GoalType g) { return PlayerPreb::GetDailyGoal(static_cast<int>(g)); }
    void SetGoal(GoalType g, float v) { PlayerPreb::SetDailyGoal(static_cast<int>(g), v); }
    // The last analytics event of a name as "key=value" pairs.
    std::string LastEvent(const std::string& name) {
        std::string out = "<none>";
        for (const auto& e : engine::AnalyticsSdk::Get().Events())
            if (e.name == name) {
                out.clear();
                for (const auto& p : e.params) {
                    out += p.name + "=";
                    if (auto* i = std::get_if<std::int64_t>(&p.value)) out += std::to_string(*i);
                    if (auto* s = std::get_if<std::string>(&p.value)) out += *s;
                    // Every pair is followed by a space, which is why the expected texts end in
                    // one.
                    out += " ";
                }
            }
        return out;
    }
    // Claims every goal of the current combo after meeting its target; false if one would not pay.
    bool FinishCombo() {
        // The hub is opened twice. This first opening binds the rows to the goals of the stored
        // combo, so that their conditions can be read below.
        OpenHub();
        for (size_t i = 0; i < Goals().childGoals.size(); ++i) {
            ChildGoal& row = GoalRow(static_cast<int>(i));
            // Combos differ in length, and rows without a goal are inactive.
            if (!row.gameObject()->activeSelf()) continue;
            const Goal& g = row.goal;
            // Progress lives in three places: deliveries are counted by mission type, distance is
            // the player's lifetime total, and the other goals have a counter per goal type.
            // Writing to the wrong one would leave the row unclaimable.
            if (g.goalType == GoalType::PlayMission)
                PlayerPreb::SetGoalMission(static_cast<int>(g.missionType), static_cast<int>(g.condition));
            else if (g.goalType == GoalType::PassKM)
                data().SetUserKm(g.condition);
            else
                SetGoal(g.goalType, g.condition);
        }
        // The second opening makes the rows see the targets just met; before it they still hold
        // the old progress.
        OpenHub();
        for (size_t i = 0; i < Goals().childGoals.size(); ++i) {
            if (!GoalRow(static_cast<int>(i)).gameObject()->activeSelf()) continue;
            if (!Press(Row(static_cast<int>(i)) + "btnClaim")) return false;
        }
        return true;
    }

    DateText::Instant now_ = kStart + 1h;
};

// Checks both sides of the 16-hour boundary, then a long absence, then the rounding of the time
// left.
TEST_F(DailyHuntTest, TheCycleTurnsAtSixteenHoursOnceAndClearsEveryGoal) {
    PlayerPreb::SetDaiLyGoals(6);
    SetGoal(GoalType::UseNitro, 2.0f);
    // A claim is stored as -1 in the goal's own counter, so clearing the counter at the turn also
    // makes the goal claimable again.
    SetGoal(GoalType::WatchAds, -1.0f);  // claimed
    PlayerPreb::SetGoalMission(static_cast<int>(MissionType::Shipper), 1);
    // One minute short of the boundary: the text shows that minute and neither the combo nor the
    // counters may change.
    now_ = kStart + 15h + 59min;
    OpenHub();
    EXPECT_EQ(Text(kGoals + "txtTime"), "0H 1M");
    EXPECT_EQ(PlayerPreb::DaiLyGoals(), 6);
    EXPECT_FLOAT_EQ(GoalValue(GoalType::UseNitro), 2.0f);
    EXPECT_FLOAT_EQ(GoalValue(GoalType::WatchAds), -1.0f);

    // Exactly 16 hours already counts as a finished cycle.
    now_ = kStart + 16h;
    OpenHub();
    EXPECT_EQ(PlayerPreb::DaiLyGoals(), 0);  // 6 wraps to 0
    EXPECT_FLOAT_EQ(GoalValue(GoalType::UseNitro), 0.0f);
    EXPECT_FLOAT_EQ(GoalValue(GoalType::WatchAds), 0.0f);
    EXPECT_EQ(PlayerPreb::GetGoalMission(static_cast<int>(MissionType::Shipper)), 0);
    EXPECT_EQ(PlayerPreb::TimeDailyGoal(), DateText::Format(now_));
    EXPECT_EQ(Text(kGoals + "txtTime"), "16H 0M");
    EXPECT_EQ(Text(Row(0) + "txtName"), "Upgrade Moto ");

    // Three days away still advance the combo once, and the new cycle starts at the opening.
    now_ += 72h + 5min;
    OpenHub();
    EXPECT_EQ(PlayerPreb::DaiLyGoals(), 1);
    EXPECT_EQ(PlayerPreb::TimeDailyGoal(), DateText::Format(now_));
    // 16 hours less 2:30:59 leaves 13:29:01, and the seconds are dropped, giving 13H 29M.
    now_ += 2h + 30min + 59s;
    OpenHub();
    EXPECT_EQ(Text(kGoals + "txtTime"), "13H 29M");
}

TEST_F(DailyHuntTest, RowsShowTheirKindAndProgressAndAGoalPaysOnce) {
    PlayerPreb::SetDaiLyGoals(1);  // custom 1, air time 10, 5 km, one delivery
    // Goal rows round to two decimals, so 3.456 is shown as 3.46.
    SetGoal(GoalType::AirTime, 3.456f);
    // More than the 5 km goal, to show that the text is capped at the target: 5/5 and not 7.5/5.
    data().SetUserKm(7.5f);
    OpenHub();
    EXPECT_EQ(Text(Row(0) + "txtName"), "Customize Moto ");
    EXPECT_EQ(Text(Row(1) + "txtName"), "Air Time ");
    EXPECT_EQ(Text(Row(1) + "txtProgress"), "3.46/10");
    EXPECT_EQ(engine::UiDriver::SpriteNameOf(Row(1) + "avatar"), "star");
    EXPECT_EQ(Text(Row(3) + "txtName"), "Finish Delivery ");
    EXPECT_EQ(Text(Row(3) + "txtProgress"), "0/1");
    EXPECT_TRUE(Active(Row(3) + "btnGo"));
    EXPECT_FALSE(Active(Row(3) + "get"));
    EXPECT_FALSE(Active(Row(3) + "gem"));
    EXPECT_TRUE(Active(Row(3) + "coin"));
    // The distance row reads the lifetime distance: claimable at once.
    EXPECT_EQ(Text(Row(2) + "txtName"), "Pass Km ");
    EXPECT_EQ(Text(Row(2) + "txtProgress"), "5/5");
    EXPECT_TRUE(GoalRow(2).claimable());
    EXPECT_TRUE(Active(Row(2) + "get"));
    EXPECT_FALSE(Active(Row(2) + "btnGo"));

    // A row not yet met refuses the press.
    const int coins = data().GetUserCoin(), gems = data().GetUserGem();
    // Called directly and not through the button, so that the refusal tested is the method's own.
    GoalRow(1).Click_Claim();
    EXPECT_EQ(data().GetUserCoin(), coins);

    // 12 against a target of 10 is again shown capped, as 10/10.
    SetGoal(GoalType::AirTime, 12.0f);
    OpenHub();
    EXPECT_EQ(Text(Row(1) + "txtProgress"), "10/10");
    ASSERT_TRUE(GoalRow(1).claimable());
    // No frame passes between the two calls, so the second must be refused by state that the first
    // one has already changed.
    GoalRow(1).Click_Claim();
    GoalRow(1).Click_Claim();  // the second click of a double click
    tw.StepSeconds(0.5);
    EXPECT_EQ(data().GetUserCoin(), coins + 400);
    // The -1 replaces the 12 in the counter; no separate flag is needed to remember the claim.
    EXPECT_FLOAT_EQ(GoalValue(GoalType::AirTime), -1.0f);
    EXPECT_EQ(LastEvent("x_daily_goal"), "goal_combo_1=air_time ");
    EXPECT_TRUE(Active(Row(1) + "tick"));
    EXPECT_FALSE(Active(Row(1) + "btnClaim"));
    ASSERT_TRUE(Press(Row(2) + "btnClaim"));
    EXPECT_EQ(data().GetUserGem(), gems + 5);

    // Claimed rows stay claimed: later counting is ignored, reopening pays nothing.
    Counters::Goal(GoalType::AirTime);
    OpenHub();
    EXPECT_TRUE(GoalRow(1).isClaimed);
    // A claimed row shows its full target, not the stored -1.
    EXPECT_EQ(Text(Row(1) + "txtProgress"), "10/10");
    EXPECT_FALSE(Active(Row(1) + "btnClaim"));
    EXPECT_EQ(data().GetUserCoin(), coins + 400);
    EXPECT_EQ(PlayerPreb::GoalComboDone(), 0);  // two rows are still open
}

TEST_F(DailyHuntTest, FiveWholeCombosGiveBikeEighteenOnceAndTheBarStopsAtItsEnd) {
    // Four finished combos fill the bar. The button must stay off through the first three and come
    // on with the fourth.
    for (int combo = 0; combo < 4; ++combo) {
        SCOPED_TRACE(combo);
        PlayerPreb::SetDaiLyGoals(combo);
        ASSERT_TRUE(FinishCombo());
        EXPECT_EQ(PlayerPreb::GoalComboDone(), combo + 1);
        EXPECT_EQ(Goals().btnClaim->interactable, combo == 3);
        OpenHub();
        // The bar shows one more than the number of finished combos: after combo 0 one is stored
        // and it reads 2/5, after combo 3 four are stored and it reads 5/5.
        EXPECT_EQ(Text(kGift + "txtnumber"), std::to_string(combo + 2) + "/5");
        // The next combo, as the next cycle would bring it; the counters start again.
        PlayerPreb::ResetDailyGoal();
    }
    EXPECT_EQ(engine::UiDriver::SpriteNameOf(kGift + "btnClaim"), "round_300x96_22_33BD5C");
    // A fifth combo finished before the claim still leaves the bike to claim.
    PlayerPreb::SetDaiLyGoals(4);
    ASSERT_TRUE(FinishCombo());
    // The count is held at 4 instead of growing to 5, so the text and the fill stay at their end.
    EXPECT_EQ(PlayerPreb::GoalComboDone(), 4);
    OpenHub();
    EXPECT_EQ(Text(kGift + "txtnumber"), "5/5");
    EXPECT_FLOAT_EQ(Goals().fill->value(), 1.0f);
    // Makes sure that the unlock checked below comes from the claim and not from an earlier step.
    ASSERT_FALSE(data().IsItemUnlocked(ItemType::Car, 18));
    ASSERT_TRUE(Press(kGift + "btnClaim"));
    Goals().Click_ClaimMainReward();  // a second press pays nothing
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, 18));
    EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Car), 18);
    // The analytics layer lowercases parameter names.
    EXPECT_EQ(LastEvent("x_daily_goal_biggift"), "unlock_=1 ");
    // The value -1 marks the gift as taken. It lies below the normal range of 0 to 4, so later
    // combos can be told not to count.
    EXPECT_EQ(PlayerPreb::GoalComboDone(), -1);
    EXPECT_TRUE(Active(kGift + "claimed"));
    // This flag carries the unlock from the hub to the garage, which plays the reveal; going back
    // must clear it or the reveal would be due again.
    EXPECT_TRUE(ui().uIDailyHunt->isUnlockcar);
    // Back in the garage the new bike is revealed.
    ASSERT_TRUE(Press(kHub + "btnBack"));
    EXPECT_TRUE(GaraManager::Instance()->revealPlaying());
    EXPECT_FALSE(ui().uIDailyHunt->isUnlockcar);
    ASSERT_TRUE(tw.StepUntil([] { return !GaraManager::Instance()->revealPlaying(); }));
    // The bar is spent: it reads 0 of 5 and counts no more combos.
    PlayerPreb::ResetDailyGoal();
    PlayerPreb::SetDaiLyGoals(5);
    // With the mark at -1 a whole combo still pays its rows, but it must not raise the mark to 0,
    // which would start the bar afresh.
    ASSERT_TRUE(FinishCombo());
    OpenHub();
    EXPECT_EQ(PlayerPreb::GoalComboDone(), -1);
    EXPECT_EQ(Text(kGift + "txtnumber"), "0/5");
    EXPECT_FALSE(Goals().btnClaim->interactable);
}

TEST_F(DailyHuntTest, AchievementTargetsAndRewardsRiseByLevel) {
    using A = AchievementType;
    // Most of these targets are the base times the level plus one: 10 * 4 = 40, 5 * 3 = 15, 1 * 5
    // = 5 and 2 * 4 = 8. Air time grows more slowly: the same rule would give 30 at level 2, where
    // 26 is expected.
    EXPECT_FLOAT_EQ(ChildDailyAchievements::Target(A::UseNitro, 10.0f, 3), 40.0f);
    EXPECT_FLOAT_EQ(ChildDailyAchievements::Target(A::CrashObstacles, 5.0f, 2), 15.0f);
    EXPECT_FLOAT_EQ(ChildDailyAchievements::Target(A::UnlockCar, 1.0f, 4), 5.0f);
    EXPECT_FLOAT_EQ(ChildDailyAchievements::Target(A::AirTime, 10.0f, 2), 26.0f);
    EXPECT_FLOAT_EQ(ChildDailyAchievements::Target(A::RepairCar, 2.0f, 3), 8.0f);
    // Unlocking a bike adds 2 per level, 5 + 2 * 4 = 13. Watching videos keeps the base of 5
    // through level 5 and pays 7 from level 6.
    EXPECT_EQ(ChildDailyAchievements::Reward(A::UnlockCar, 5, 4), 13);
    EXPECT_EQ(ChildDailyAchievements::Reward(A::WatchAds, 5, 5), 5);
    EXPECT_EQ(ChildDailyAchievements::Reward(A::WatchAds, 5, 6), 7);
}

TEST_F(DailyHuntTest, AnAchievementPaysEachLevelOnceAndLocksAfterTheEleventh) {
    // Use nitro: target 5 at LV 0, 10 at LV 1, 15 at LV 2.
    PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::UseNitro), 12.0f);
    PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::AirTime), 3.26f);
    OpenHub();
    ASSERT_TRUE(Press(kHub + "btnAchiment"));
    EXPECT_TRUE(Active(kAch));
    EXPECT_FALSE(Active(kGoals));
    EXPECT_EQ(Text(AchRow(0) + "txtName"), "Use Nitro ");
    // Unlike a goal row, an achievement shows progress beyond its target uncapped.
    EXPECT_EQ(Text(AchRow(0) + "fill/txtScore"), "12/5");
    // Air time has one decimal here, so 3.26 becomes 3.3, where the goal rows use two.
    EXPECT_EQ(Text(AchRow(2) + "fill/txtScore"), "3.3/10");
    // The line counts rows and not levels: the nitro row has two levels met but adds one.
    EXPECT_EQ(Text(kAch + "txtClaim"), "1 ACHIEVENMENT(S) TO CLAIM");
    EXPECT_EQ(engine::UiDriver::SpriteNameOf(AchRow(0) + "fill/fillArea"), "round_360x30_15_33BD5C");
    const int gems = data().GetUserGem();
    ASSERT_TRUE(Press(AchRow(0) + "btnClaim"));
    EXPECT_EQ(data().GetUserGem(), gems + 5);
    // The event carries the level that was claimed, 0, and not the level reached by the claim.
    EXPECT_EQ(LastEvent("x_daily_achievement"), "use_nitro=0 ");
    EXPECT_EQ(Text(AchRow(0) + "txtlevel"), "LV.1");
    // The claim raises the level and the target but leaves the progress at 12, so the next level
    // can be claimed at once.
    EXPECT_EQ(Text(AchRow(0) + "fill/txtScore"), "12/10");
    EXPECT_EQ(Text(kAch + "txtClaim"), "1 ACHIEVENMENT(S) TO CLAIM");
    ASSERT_TRUE(Press(AchRow(0) + "btnClaim"));
    EXPECT_EQ(data().GetUserGem(), gems + 10);
    EXPECT_EQ(Text(kAch + "txtClaim"), "0 ACHIEVENMENT(S) TO CLAIM");
    // Not met: the press is refused.
    AchievementRow(0).Click_Claim();
    EXPECT_EQ(data().GetUserGem(), gems + 10);
    // A refused press must not raise the level either.
    EXPECT_EQ(PlayerPreb::GetDailyAchievementLV(static_cast<int>(AchievementType::UseNitro)), 2);

    // The eleventh claim, at LV 10, pays the raised reward; then the row is maxed.
    PlayerPreb::SetDailyAchievementLV(static_cast<int>(AchievementType::UseNitro), 10);
    PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::UseNitro), 500.0f);
    // Changing tabs and coming back makes the rows read the values just stored.
    ASSERT_TRUE(Press(kHub + "btnDailyGoal"));
    ASSERT_TRUE(Press(kHub + "btnAchiment"));
    ASSERT_TRUE(Press(AchRow(0) + "btnClaim"));
    // 7 more than the 10 gems paid so far: at LV 10 the reward is 7 instead of 5.
    EXPECT_EQ(data().GetUserGem(), gems + 17);
    EXPECT_EQ(Text(AchRow(0) + "txtlevel"), "LV.10");
    // Progress of 500 would meet a further target, so it is the level limit that refuses here.
    EXPECT_FALSE(AchievementRow(0).claimable());
    EXPECT_EQ(engine::UiDriver::SpriteNameOf(AchRow(0) + "fill/fillArea"), "round_360x30_15_2985F5");
    AchievementRow(0).Click_Claim();
    EXPECT_EQ(data().GetUserGem(), gems + 17);
}

TEST_F(DailyHuntTest, BadStoredValuesAreLoggedAndReadSafely) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void(DailyHuntTest&)> check;
        const char* log;
    };
    // Every case damages stored values in set, opens the hub, and checks both the value shown and
    // the message logged; a null log means that no message is checked. Combo indexes wrap modulo 7
    // into 0 to 6: 12 becomes 5 and -3 becomes 4, where the plain C++ remainder would stay
    // negative. Finished combos are clamped instead: -7 becomes 0 and shows 1/5, 9 becomes 4 and
    // shows 5/5.
    const Case rows[] = {
        {"a combo index past the table wraps", [] { PlayerPreb::SetDaiLyGoals(12); },
         [](DailyHuntTest& t) { EXPECT_EQ(t.GoalRow(0).goal.goalType, GoalType::UpgradeCar); EXPECT_FLOAT_EQ(t.GoalRow(0).goal.condition, 3.0f); },
         "the stored combo 12 is outside the 7 combos; combo 5 is shown"},
        {"a negative combo index wraps", [] { PlayerPreb::SetDaiLyGoals(-3); },
         [](DailyHuntTest& t) { EXPECT_EQ(t.GoalRow(0).goal.goalType, GoalType::CustomizeCar); EXPECT_FLOAT_EQ(t.GoalRow(0).goal.condition, 2.0f); },
         "combo 4 is shown"},
        {"a negative goal counter reads 0", [] { PlayerPreb::SetDaiLyGoals(0); PlayerPreb::SetDailyGoal(0, -5.0f); },
         [](DailyHuntTest& t) { EXPECT_EQ(t.Text(Row(0) + "txtProgress"), "0/1"); EXPECT_FALSE(t.GoalRow(0).isClaimed); },
         "DailyGoal0 holds -5; it counts as 0"},
        {"a negative mission counter reads 0", [] { PlayerPreb::SetDaiLyGoals(0); PlayerPreb::SetGoalMission(4, -9); },
         [](DailyHuntTest& t) { EXPECT_EQ(t.Text(Row(2) + "txtProgress"), "0/1"); },
         "GoalMission4 holds -9"},
        {"finished combos below the claimed mark start again", [] { PlayerPreb::SetGoalComboDone(-7); },
         [](DailyHuntTest& t) { EXPECT_EQ(t.Text(kGift + "txtnumber"), "1/5"); EXPECT_EQ(PlayerPreb::GoalComboDone(), 0); },
         "finished combos -7 are out of range; 0 is used"},
        {"finished combos past the bar still owe the bike", [] { PlayerPreb::SetGoalComboDone(9); },
         [](DailyHuntTest& t) { EXPECT_EQ(t.Text(kGift + "txtnumber"), "5/5"); EXPECT_TRUE(t.Goals().btnClaim->interactable); },
         "finished combos 9 are out of range; 4 is used"},
        {"a corrupt cycle start begins a new cycle",
         [] { PlayerPreb::SetDaiLyGoals(2); PlayerPreb::SetTimeDailyGoal("01/12/2026 08:00"); },
         [](DailyHuntTest& t) { EXPECT_EQ(PlayerPreb::DaiLyGoals(), 3); EXPECT_EQ(t.Text(kGoals + "txtTime"), "16H 0M"); },
         "the cycle start '01/12/2026 08:00' does not parse"},
        {"a cycle start in the future counts as now",
         [] { PlayerPreb::SetDaiLyGoals(2); PlayerPreb::SetTimeDailyGoal("2030-01-01T00:00:00Z"); PlayerPreb::SetDailyGoal(1, 2.0f); },
         [](DailyHuntTest& t) { EXPECT_EQ(PlayerPreb::DaiLyGoals(), 2); EXPECT_FLOAT_EQ(t.GoalValue(GoalType::UseNitro), 2.0f);
                                // No time counts as passed, so the full 16 hours are shown, and
                                // the combo and the nitro counter stay as stored.
                                EXPECT_EQ(t.Text(kGoals + "txtTime"), "16H 0M"); },
         nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Puts back a valid start, clean counters and an empty bar, so that one case's damage does
        // not reach the next. Cases whose check depends on the combo index set it themselves.
        PlayerPreb::SetTimeDailyGoal(DateText::Format(kStart));
        PlayerPreb::ResetDailyGoal();
        PlayerPreb::SetGoalComboDone(0);
        r.set();
        OpenHub();
        r.check(*this);
        if (r.log) {
            EXPECT_TRUE(tw.log().Contains(r.log));
        }
    }
}

TEST_F(DailyHuntTest, BrokenAchievementValuesNeverPayAndReadSafely) {
    // A reference to the game's own list, changed before the hub opens so that the rows are built
    // from the broken conditions.
    auto& list = GameDataManager::Instance()->dailyAchievementData.achievements;
    // A target of 0 is met by any progress and stays 0 as the level rises, so without a guard
    // every press would pay.
    list[0].condition = 0.0f;    // use nitro: a target of 0 at every level
    list[9].condition = -5.0f;   // crash obstacles: a negative one
    // Progress is far above both targets, which leaves the bad target as the reason for the
    // refusal.
    PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::UseNitro), 50.0f);
    PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::CrashObstacles), 50.0f);
    PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::AirTime), -3.0f);
    PlayerPreb::SetDailyAchievementLV(static_cast<int>(AchievementType::UnlockCar), -2);
    OpenHub();
    ASSERT_TRUE(Press(kHub + "btnAchiment"));
    const int gems = data().GetUserGem();
    for (int i : {0, 9}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(AchievementRow(i).claimable());
        AchievementRow(i).Click_Claim();
    }
    EXPECT_EQ(data().GetUserGem(), gems);
    EXPECT_TRUE(tw.log().Contains("Daily achievements: UseNitro has the target 0; it cannot be claimed"));
    EXPECT_TRUE(tw.log().Contains("Daily achievements: CrashObstacles has the target -5; it cannot be claimed"));
    // The stored -3 is shown as 0.0, and the level of -2 below as LV.0.
    EXPECT_EQ(Text(AchRow(2) + "fill/txtScore"), "0.0/10");
    EXPECT_EQ(Text(AchRow(1) + "txtlevel"), "LV.0");
    EXPECT_TRUE(tw.log().Contains("the level -2 of UnlockCar is negative"));
}

TEST_F(DailyHuntTest, TheFirstBikeOpensTheGoalsTabAndBackReturnsToTheGarage) {
    // With the flag at 0 the chooser treats the card as the player's first bike, the path that
    // leads on to the hub.
    PlayerPreb::SetFirstTimeTryCar(0);
    Panels::Hide(ui().uiGara.Get());
    Panels::Show(ui().uIChooseCar.Get());
    tw.StepSeconds(0.5);
    ASSERT_TRUE(Press("UIInstance/uIChooseCar/card_0/btnFree"));
    tw.StepSeconds(0.5);
    EXPECT_EQ(TopmostScreen(), "uIDailyHunt");
    EXPECT_TRUE(Active(kGoals));
    EXPECT_FALSE(Active(kAch));
    UIDailyHunt& hub = *ui().uIDailyHunt.Get();
    // The open tab's button is disabled and its label dark; the other tab's button can be pressed
    // and its label is white.
    EXPECT_FALSE(hub.btnDailyGoal->interactable);
    EXPECT_TRUE(hub.btnAchiment->interactable);
    EXPECT_EQ(hub.txtDailyGoal->color, (engine::Color{0.1529412f, 0.2235294f, 0.2862745f, 1.0f}));
    EXPECT_EQ(hub.txtAchiment->color, engine::Color::white());
    EXPECT_EQ(LastEvent("x_daily_goal"), "open=1 ");
    ASSERT_TRUE(Press(kHub + "btnBack"));
    tw.StepSeconds(0.5);
    EXPECT_EQ(TopmostScreen(), "uiGara");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(DailyHuntTest, GoButtonsLeadToTheirTask) {
    struct Case {
        int combo, row;
        int cursor;        // the garage cursor shown, -1 for none
        int mission;       // the suggested mission, -1 for none
        bool city;         // the city is being loaded
        bool nitro = false;  // the HUD's nitro cursor is asked for
    } cases[] = {
        {0, 0, 0, -1, false},  // upgrade
        {1, 0, 2, -1, false},  // customise
        {0, 3, 3, -1, false},  // watch a video
        {2, 0, 1, -1, false},  // unlock a bike
        {0, 1, -1, -1, true, true},  // use nitro: in the city
        {0, 2, -1, static_cast<int>(MissionType::Rada), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.combo) + "/" + std::to_string(c.row));
        // Clears all five cursors, so that any seen afterwards was put there by this case's
        // button.
        for (int s = 0; s < 5; ++s) ui().HideCursor(s);
        PlayerPreb::SetDaiLyGoals(c.combo);
        OpenHub();
        ASSERT_TRUE(Press(Row(c.row) + "btnGo"));
        EXPECT_EQ(ui().missionSuggest, c.mission);
        EXPECT_EQ(ui().nitroCursor, c.nitro);
        // City goals leave the garage through the loading screen, so the garage checks below do
        // not apply to them.
        if (c.city) {
            EXPECT_EQ(TopmostScreen(), "uiLoading");
            // Back to the garage for the next case.
            ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "BigCity" || TopmostScreen() != "uiLoading"; }));
            ASSERT_TRUE(tw.LoadScene("Garage"));
            tw.StepSeconds(0.5);
            // The flag outlives the scene change here; left on, it would fail the next case, which
            // expects it off.
            ui().nitroCursor = false;
            continue;
        }
        tw.StepSeconds(0.5);
        EXPECT_FALSE(Panels::IsShown(ui().uIDailyHunt.Get()));
        // Checks all five, so a second cursor left showing fails as well. A cursor of -1 would
        // match none.
        for (int s = 0; s < 5; ++s) EXPECT_EQ(ui().IsCursorShown(s), s == c.cursor) << s;
        EXPECT_EQ(TopmostScreen(), "uiGara");
    }
}

TEST_F(DailyHuntTest, TheCityHudOpensTheHubFrozenAndBackResumesTheRide) {
    // The ride has to be the current state before the hub opens, since it decides whether the go
    // buttons are shown.
    GameStateManager::Play();
    engine::GameObject* canvas = engine::UiFactory::Canvas("HUD");
    auto* hud = canvas->AddComponent<UIGamePlayManager>();
    hud->gameUi = engine::UiFactory::Node("gameUi", canvas)->AddComponent<engine::CanvasGroup>();
    tw.Step();
    hud->OpenDailyHunt();
    tw.StepFrames(30);
    // The hub stops game time, so its opening must work while the time scale is 0.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(TopmostScreen(), "uIDailyHunt");
    EXPECT_TRUE(Active(kGoals));
    // In a ride the go buttons are hidden: the task is right there.
    EXPECT_FALSE(Active(Row(0) + "btnGo"));
    ASSERT_TRUE(Press(kHub + "btnBack"));
    // Back must undo both effects of opening: the stopped time and the hidden ride interface.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud->gameUi->gameObject()->activeSelf());
}

}  // namespace
