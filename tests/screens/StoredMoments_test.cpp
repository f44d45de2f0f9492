// The three stored moments that start a period (the daily reward's last claim, the gift ladder's
// first claim, the daily goals' cycle start) read from hostile clocks: a year the clock cannot
// hold counts as long ago, a moment later than now is stored as now so the next period comes,
// and a clock set back pays nothing again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "content/ui/GameUiHooks.h"
#include "data/DateText.h"
#include "platform/ui/Text.h"
#include "screens/Panels.h"
#include "screens/UIDailyHunt.h"
#include "screens/UIDailyReward.h"
#include "screens/UIShop.h"
#include "GiftsFixture.h"
#include "ScreensFixture.h"

using namespace std::chrono;

namespace {

const std::string kWeek = "UIInstance/uIDailyRewardFirstWeek/";
const std::string kGoals = "UIInstance/uIDailyHunt/uIDailyGoals/";
const DateText::Instant kToday = sys_days{2027y / January / 2} + 10h;

// The day test reads local dates: pin the zone for the test's life.
class UtcZone {
public:
    UtcZone() {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

class GarageMomentsTest : public testing_support::ScreensTest {
protected:
    GarageMomentsTest() { DateText::SetClock([this] { return now_; }); }
    ~GarageMomentsTest() override { DateText::SetClock({}); }

    // A returning rider on the first week's `day`, the reward claimed at `lastClaim`.
    void Returning(const std::string& lastClaim, int day = 2) {
        StartData();
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetDailyReward(day);
        PlayerPreb::SetLastDailyClaim(lastClaim);
    }
    // The garage as the next start opens it (the pause clears the run's "claimed" mark).
    void Reopen() {
        if (UIInstance* root = UIInstance::Instance())
            for (auto* p : {root->uIDailyRewardFirstWeek.Get(), root->uIDailyReward.Get()})
                if (p) Panels::Hide(p);
        GameDataManager::Instance()->OnApplicationPause(true);
        ASSERT_TRUE(tw.LoadScene("Garage"));
        tw.StepSeconds(0.5);
    }
    bool RewardShown() { return TopmostScreen() == "uIDailyRewardFirstWeek"; }
    void OpenGoals() {
        if (Panels::IsShown(ui().uIDailyHunt.Get())) {
            Panels::Hide(ui().uIDailyHunt.Get());
            tw.StepSeconds(0.5);
        }
        UIDailyHunt::Open();
        tw.StepSeconds(0.8);
    }

    UtcZone zone_;
    DateText::Instant now_ = kToday;
};

TEST_F(GarageMomentsTest, DailyRewardReadsHostileClaimDatesAndPaysEachDayOnce) {
    const struct {
        const char* name;
        const char* stored;
        bool due;
        const char* log;  // nullptr: none expected
    } rows[] = {
        {"year 1 is long ago", "0001-01-01T00:00:00Z", true, "a year the clock cannot hold"},
        {"year 1600 is long ago", "1600-06-01T12:00:00Z", true, "a year the clock cannot hold"},
        {"year 9999 is long ago", "9999-12-31T23:59:59Z", true, "a year the clock cannot hold"},
        {"a claim in 2099 is today's claim", "2099-01-01T00:00:00Z", false, "later than now; it is stored as"},
        {"a claim later today is today's claim", "2027-01-02T20:00:00Z", false, "later than now"},
        {"yesterday's claim", "2027-01-01T22:00:00Z", true, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        tw.log().Clear();
        now_ = kToday;
        Returning(r.stored);
        Reopen();
        ASSERT_EQ(RewardShown(), r.due);
        if (r.log) {
            EXPECT_EQ(tw.log().Count(r.log), 1u);
        }
        const int coins = data().GetUserCoin(), gems = data().GetUserGem();
        if (r.due) {
            ASSERT_TRUE(Press(kWeek + "btnClaim"));
            EXPECT_EQ(PlayerPreb::DailyReward(), 3);
            EXPECT_EQ(PlayerPreb::LastDailyClaim(), DateText::Format(now_));
        } else {
            // Stored as now: the day is taken, and tomorrow is not held back to the stored year.
            EXPECT_EQ(PlayerPreb::LastDailyClaim(), DateText::Format(now_));
            EXPECT_EQ(data().GetUserCoin(), coins);
            EXPECT_EQ(data().GetUserGem(), gems);
        }
        // Later the same day: nothing more.
        now_ += 3h;
        Reopen();
        EXPECT_FALSE(RewardShown());
        // The next day pays the next day, once.
        now_ += 24h;
        Reopen();
        ASSERT_TRUE(RewardShown());
        const int next = PlayerPreb::DailyReward();
        ASSERT_TRUE(Press(kWeek + "btnClaim"));
        EXPECT_EQ(PlayerPreb::DailyReward(), next + 1);
        Reopen();
        EXPECT_FALSE(RewardShown());
    }
}

TEST_F(GarageMomentsTest, AClockSetBackPaysNothingAgain) {
    Returning("2027-01-01T09:00:00Z");
    Reopen();
    ASSERT_TRUE(RewardShown());
    ASSERT_TRUE(Press(kWeek + "btnClaim"));
    ASSERT_EQ(PlayerPreb::DailyReward(), 3);
    const int coins = data().GetUserCoin(), gems = data().GetUserGem();
    // Back a day, back a week, and on through the set-back day: no screen and no payment.
    for (const DateText::Instant back : {kToday - 24h, kToday - 24h * 7, kToday - 24h * 7 + 13h}) {
        now_ = back;
        Reopen();
        EXPECT_FALSE(RewardShown()) << DateText::Format(back);
        EXPECT_EQ(PlayerPreb::DailyReward(), 3);
        EXPECT_EQ(data().GetUserCoin(), coins);
        EXPECT_EQ(data().GetUserGem(), gems);
    }
}

TEST_F(GarageMomentsTest, GoalCycleReadsHostileStartsAndTheNextCycleComes) {
    const struct {
        const char* name;
        const char* stored;
        bool newCycle;  // a new combo at once
        const char* log;
    } rows[] = {
        {"year 1 is long ago", "0001-01-01T00:00:00Z", true, "a year the clock cannot hold"},
        {"a start in 2099 starts now", "2099-01-01T00:00:00Z", false, "later than now"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        tw.log().Clear();
        now_ = kToday;
        StartData();
        PlayerPreb::SetStartCountTimeDailyGoal(1);
        PlayerPreb::SetDaiLyGoals(2);
        PlayerPreb::SetTimeDailyGoal(r.stored);
        ASSERT_TRUE(OpenGarage());
        OpenGoals();
        EXPECT_EQ(PlayerPreb::DaiLyGoals(), r.newCycle ? 3 : 2);
        EXPECT_EQ(PlayerPreb::TimeDailyGoal(), DateText::Format(now_));
        EXPECT_EQ(Text(kGoals + "txtTime"), "16H 0M");
        EXPECT_EQ(tw.log().Count(r.log), 1u);
        const int combo = PlayerPreb::DaiLyGoals();
        now_ += 15h;
        OpenGoals();
        EXPECT_EQ(PlayerPreb::DaiLyGoals(), combo);
        now_ += 1h;
        OpenGoals();
        EXPECT_EQ(PlayerPreb::DaiLyGoals(), combo + 1) << "the next cycle comes 16 hours on";
    }
}

class LadderMomentsTest : public testing_support::GiftsTest {
protected:
    LadderMomentsTest() { DateText::SetClock([this] { return now_; }); }
    ~LadderMomentsTest() override { DateText::SetClock({}); }
    void Open() {
        ASSERT_TRUE(Press("BigCity/Canvas/HUD/gameUi/btnShop"));
        tw.StepSeconds(0.5);
        ASSERT_TRUE(Panels::IsShown(ui().uIShop.Get()));
    }
    void Close() {
        ASSERT_TRUE(Press("UIInstance/uIShop/btnBack"));
        tw.StepSeconds(0.5);
    }
    std::string Countdown() {
        engine::Text* t = ui().uIShop->txtTime.Get();
        return t && t->gameObject()->activeSelf() ? t->text() : "";
    }

    DateText::Instant now_ = kToday;
};

TEST_F(LadderMomentsTest, AFirstClaimDatedLaterThanNowStartsTheDayNow) {
    PlayerPreb::SetShopReward(2);
    PlayerPreb::SetTimeClaimShop("2099-01-01T00:00:00Z");
    Open();
    EXPECT_EQ(PlayerPreb::ShopReward(), 2) << "the claimed steps stay claimed";
    EXPECT_EQ(PlayerPreb::TimeClaimShop(), DateText::Format(now_));
    EXPECT_EQ(Countdown(), "RESET IN 24H 0M");
    EXPECT_EQ(tw.log().Count("\"TimeClaimShop\" holds '2099-01-01T00:00:00Z', later than now"), 1u);
    Close();
    now_ += 23h;
    Open();
    EXPECT_EQ(PlayerPreb::ShopReward(), 2);
    EXPECT_EQ(Countdown(), "RESET IN 1H 0M");
    Close();
    now_ += 1h;
    Open();
    EXPECT_EQ(PlayerPreb::ShopReward(), 0) << "the ladder starts again a day on";
}

TEST_F(LadderMomentsTest, AFirstClaimInAYearTheClockCannotHoldIsLongAgo) {
    PlayerPreb::SetShopReward(4);
    PlayerPreb::SetTimeClaimShop("0001-01-01T00:00:00Z");
    Open();
    EXPECT_EQ(PlayerPreb::ShopReward(), 0);
    EXPECT_EQ(tw.log().Count("a year the clock cannot hold"), 1u);
}

}  // namespace
