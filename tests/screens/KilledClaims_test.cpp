// Claims killed at each of their writes, on the real "Garage": the next start finds the reward
// paid exactly once, either kept with its mark or not paid and offered again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/ui/GameUiHooks.h"
#include "data/DateText.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "screens/UIDailyHunt.h"
#include "screens/UIInstance.h"
#include "support/KilledRuns.h"

using namespace std::chrono;
using testing_support::KilledRuns;

namespace {

const std::string kWeek = "UIInstance/uIDailyRewardFirstWeek/";
const std::string kHub = "UIInstance/uIDailyHunt/";
const std::string kGoals = kHub + "uIDailyGoals/";

class KilledClaimTest : public ::testing::Test {
protected:
    KilledClaimTest() {
        RegisterAllContent();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        engine::Screen::SetResolution(1280, 720);
        DateText::SetClock([this] { return now_; });
    }
    ~KilledClaimTest() override {
        if (runs_.running()) runs_.Kill();
        DateText::SetClock({});
        engine::Resources::SetRoot(previousRoot_);
        engine::Screen::SetResolution(1080, 1920);
    }

    // A start of the game into the garage; `prefs` is written first, as an earlier session left it.
    void StartGarage(const std::function<void()>& prefs = {}) {
        runs_.Start();
        if (prefs) prefs();
        UserDataManager::Instance();
        GameDataManager::Instance();
        ASSERT_TRUE(runs_.tw().LoadScene("Garage"));
        runs_.tw().StepSeconds(0.5);
    }
    static void ReturningPlayerWithTheRewardDue() {
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetShowDaily(0);
    }
    // The reward claimed today, and a goal cycle started an hour ago.
    void ReturningPlayerWithTheRewardClaimed() {
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetShowDaily(1);
        PlayerPreb::SetLastDailyClaim(DateText::Format(now_));
        PlayerPreb::SetTimeDailyGoal(DateText::Format(now_ - 1h));
        PlayerPreb::SetStartCountTimeDailyGoal(1);
    }
    bool Press(const std::string& path) {
        const bool ok = engine::UiDriver::Press(path);
        runs_.tw().StepFrames(2);
        return ok;
    }
    static int Coins() { return UserDataManager::Instance()->GetUserCoin(); }

    KilledRuns runs_;
    DateText::Instant now_ = sys_days{2026y / December / 1} + 10h;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(KilledClaimTest, TheDailyRewardKilledAtAnyWriteIsPaidOnceOnTheNextStart) {
    // A run that is not killed: how many writes the claim makes, and what it pays.
    StartGarage(ReturningPlayerWithTheRewardDue);
    ASSERT_EQ(TopmostScreen(), "uIDailyRewardFirstWeek");
    const int before = Coins();
    const long long start = engine::Storage::WriteCount();
    ASSERT_TRUE(Press(kWeek + "btnClaim"));
    const long long writes = engine::Storage::WriteCount() - start;
    const int reward = Coins() - before;
    ASSERT_EQ(reward, 100);
    ASSERT_GT(writes, 0);
    runs_.Kill();

    for (long long kill = 1; kill <= writes + 1; ++kill) {
        SCOPED_TRACE("killed before write " + std::to_string(kill) + " of " + std::to_string(writes));
        runs_.Uninstall();
        StartGarage(ReturningPlayerWithTheRewardDue);
        ASSERT_EQ(TopmostScreen(), "uIDailyRewardFirstWeek");
        engine::Storage::CutBeforeWrite(kill);
        engine::UiDriver::Press(kWeek + "btnClaim");
        runs_.tw().StepFrames(2);
        runs_.Kill();

        StartGarage();
        const int paid = Coins() - before;
        if (paid == 0) {
            // Nothing reached the save: the same day is offered again and pays once.
            ASSERT_EQ(TopmostScreen(), "uIDailyRewardFirstWeek");
            EXPECT_EQ(PlayerPreb::DailyReward(), 0);
            ASSERT_TRUE(Press(kWeek + "btnClaim"));
        } else {
            EXPECT_EQ(paid, reward);
            EXPECT_EQ(PlayerPreb::DailyReward(), 1);
            EXPECT_EQ(PlayerPreb::LastDailyClaim(), "2026-12-01T10:00:00Z");
            EXPECT_NE(TopmostScreen(), "uIDailyRewardFirstWeek");
        }
        runs_.Kill();
        // And once more, the same day: nothing further.
        StartGarage();
        EXPECT_EQ(Coins() - before, reward);
        EXPECT_NE(TopmostScreen(), "uIDailyRewardFirstWeek");
    }
}

// The hub's claims, each killed before every one of its writes.
struct HubClaim {
    const char* name;
    std::function<void()> prefs;  // the progress that makes the claim due
    std::vector<std::string> presses;  // the last one claims
    std::function<int()> worth;  // what the player holds of the reward
    int reward;
};

std::vector<HubClaim> HubClaims() {
    auto data = [] { return UserDataManager::Instance(); };
    return {
        {"a daily goal row", [] { PlayerPreb::SetDaiLyGoals(1); PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::AirTime), 12.0f); },
         {kGoals + "childGoals/row_1/btnClaim"}, [data] { return data()->GetUserCoin(); }, 400},
        {"a daily achievement level",
         [] { PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::UseNitro), 7.0f); },
         {kHub + "btnAchiment", kHub + "uIDailyAchievements/childDailyAchievements/row_0/btnClaim"},
         [data] { return data()->GetUserGem(); }, 5},
        {"the big gift of five combos", [] { PlayerPreb::SetGoalComboDone(4); },
         {kGoals + "bigGift/btnClaim"}, [data] { return data()->IsItemUnlocked(ItemType::Car, 18) ? 1 : 0; }, 1},
    };
}

TEST_F(KilledClaimTest, TheHubsClaimsKilledAtAnyWritePayOnce) {
    for (const HubClaim& c : HubClaims()) {
        SCOPED_TRACE(c.name);
        auto prefs = [&] {
            ReturningPlayerWithTheRewardClaimed();
            c.prefs();
        };
        auto claim = [&](bool pressAll) {
            UIDailyHunt::Open();
            runs_.tw().StepSeconds(0.8);
            for (size_t i = 0; i + 1 < c.presses.size(); ++i) EXPECT_TRUE(Press(c.presses[i]));
            if (pressAll) Press(c.presses.back());
        };
        runs_.Uninstall();
        StartGarage(prefs);
        claim(false);
        const int before = c.worth();
        const long long start = engine::Storage::WriteCount();
        ASSERT_TRUE(Press(c.presses.back()));
        const long long writes = engine::Storage::WriteCount() - start;
        ASSERT_EQ(c.worth() - before, c.reward);

        for (long long kill = 1; kill <= writes + 1; ++kill) {
            SCOPED_TRACE("killed before write " + std::to_string(kill) + " of " + std::to_string(writes));
            runs_.Uninstall();
            StartGarage(prefs);
            claim(false);
            engine::Storage::CutBeforeWrite(kill);
            Press(c.presses.back());
            runs_.Kill();
            // Kept with its mark, or not paid and offered again: either way a second claim
            // leaves exactly one reward.
            StartGarage();
            const int kept = c.worth() - before;
            EXPECT_TRUE(kept == 0 || kept == c.reward) << kept;
            claim(true);
            EXPECT_EQ(c.worth() - before, c.reward);
            runs_.Kill();
            StartGarage();
            claim(true);
            EXPECT_EQ(c.worth() - before, c.reward);
        }
    }
}

}  // namespace
