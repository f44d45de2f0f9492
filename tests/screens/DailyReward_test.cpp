// The daily reward: one claim per local calendar day, seven days in the first week and a cycle
// of five after it, each showing paid once, plainly or doubled by a video.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "content/ui/GameUiHooks.h"
#include "data/DateText.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "screens/Panels.h"
#include "screens/UIDailyReward.h"
#include "support/AdsHarness.h"
#include "ScreensFixture.h"

using namespace std::chrono;
using testing_support::ScreensTest;

namespace {

const std::string kWeek = "UIInstance/uIDailyRewardFirstWeek/";
const std::string kCycle = "UIInstance/uIDailyReward/";

// A process-wide time zone for the day test, restored afterwards.
class ZoneScope {
public:
    // The old value is copied before setenv, because the pointer from getenv may not stay valid
    // after the variable changes. The tzset call makes the C library take up the new zone.
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // A variable that was not set before is removed again, not left empty. Scopes may be nested,
    // as in the late-night test: the inner one puts back the zone of the outer one.
    ~ZoneScope() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

// Owns the clock that the reward code reads, so a test moves time by changing now_ and then opens
// the garage again to see what that day shows.
class DailyRewardTest : public ScreensTest {
protected:
    DailyRewardTest() {
        // The lambda reads now_ at each call, so a later change takes effect without setting the
        // clock again.
        DateText::SetClock([this] { return now_; });
    }
    // An empty function replaces the lambda, which would otherwise still point at this fixture
    // after it is destroyed.
    ~DailyRewardTest() override { DateText::SetClock({}); }

    // A returning player who has chosen a first bike, with the reward due.
    void Launch(bool chosenBike = true) {
        StartData();
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(chosenBike ? 1 : 0);
        Reopen(false);
    }
    // Back to the garage, after the application was paused (or closed) when `paused`.
    void Reopen(bool paused = true) {
        // The pause matters: a day that begins while the application keeps running is not offered
        // until a pause has happened, so a plain reload shows nothing new.
        if (paused) GameDataManager::Instance()->OnApplicationPause(true);
        ASSERT_TRUE(tw.LoadScene("Garage"));
        tw.StepSeconds(0.5);
    }
    // Steps are exact multiples of 24 hours; in the fixture's UTC zone the local time of day
    // therefore stays the same.
    void NextDay(int days = 1) { now_ += days * 24h; }
    std::string Top() { return TopmostScreen(); }
    // Days are counted from 0 here, as in the stored index, so day one of the week is outline_0.
    bool Outlined(const std::string& popup, int day) { return Active(popup + "rewardChildrens/outline_" + std::to_string(day)); }
    bool Covered(const std::string& popup, int day) {
        return Active(popup + "rewardChildrens/day_" + std::to_string(day) + "/cover");
    }
    // The last currency earn event's amount and source, "" when none.
    std::string LastEarn() {
        // Cleared again at each matching event, so only the last one remains. Each value is
        // followed by a space, which is why the expected texts end in one, as in "100
        // dailyreward_coin ".
        std::string out;
        for (const auto& e : engine::AnalyticsSdk::Get().Events())
            if (e.name == engine::AnalyticsSdk::kEventEarnVirtualCurrency) {
                out.clear();
                for (const auto& p : e.params) {
                    if (auto* i = std::get_if<std::int64_t>(&p.value)) out += std::to_string(*i) + " ";
                    if (auto* s = std::get_if<std::string>(&p.value)) out += *s + " ";
                }
            }
        return out;
    }
    UIDailyReward& Week() { return *ui().uIDailyRewardFirstWeek.Get(); }
    UIDailyReward& Cycle() { return *ui().uIDailyReward.Get(); }

    // Makes the local date equal to the UTC date, whatever zone the machine is set to.
    ZoneScope zone_{"UTC0"};
    DateText::Instant now_ = sys_days{2026y / December / 1} + 10h;
};

TEST_F(DailyRewardTest, TheFirstVisitPaysDayOneOnceAndOpensTheChooser) {
    Launch(false);
    ASSERT_EQ(Top(), "uIDailyRewardFirstWeek");
    EXPECT_TRUE(Outlined(kWeek, 0));
    EXPECT_FALSE(Covered(kWeek, 0));
    EXPECT_FALSE(Outlined(kWeek, 1));
    const int coins = data().GetUserCoin();
    // A double click in one frame pays once.
    Week().ClickClaim();
    Week().ClickClaim();
    tw.StepSeconds(0.5);
    EXPECT_EQ(data().GetUserCoin(), coins + 100);
    EXPECT_EQ(LastEarn(), "100 dailyreward_coin ");
    // The stored index is the next day to pay, so it moves from 0 to 1 with the claim.
    EXPECT_EQ(PlayerPreb::DailyReward(), 1);
    EXPECT_EQ(PlayerPreb::ShowDaily(), 1);
    EXPECT_EQ(PlayerPreb::LastDailyClaim(), "2026-12-01T10:00:00Z");
    EXPECT_EQ(Top(), "uIChooseCar");
    EXPECT_FALSE(Active("UIInstance/uIDailyRewardFirstWeek"));
}

TEST_F(DailyRewardTest, AWeekThenTheCycleOfFiveWithADaySkipped) {
    Launch();
    // The last day pays neither gems nor coins; its reward is bike 6, which is checked after the
    // loop.
    const struct { int gems, coins; } expected[] = {{0, 100}, {0, 200}, {10, 0}, {0, 500}, {50, 0}, {0, 1000}, {0, 0}};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        ASSERT_EQ(Top(), "uIDailyRewardFirstWeek");
        EXPECT_TRUE(Outlined(kWeek, day));
        // Only the days already paid are covered; the day on offer and those after it are not.
        for (int d = 0; d < 7; ++d) EXPECT_EQ(Covered(kWeek, d), d < day) << d;
        const int coins = data().GetUserCoin(), gems = data().GetUserGem();
        ASSERT_TRUE(Press(kWeek + "btnClaim"));
        EXPECT_EQ(data().GetUserCoin() - coins, expected[day].coins);
        EXPECT_EQ(data().GetUserGem() - gems, expected[day].gems);
        EXPECT_EQ(Top(), "uiGara");
        // The same day again, even after a pause, shows nothing.
        Reopen();
        EXPECT_EQ(Top(), "uiGara");
        // Day 3 comes two days late: nothing is lost and nothing skipped.
        NextDay(day == 2 ? 3 : 1);
        Reopen();
    }
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, 6));
    // Day eight opens the cycle of five at its first day.
    ASSERT_EQ(Top(), "uIDailyReward");
    // Read before any claim in the cycle: the roll-over has already set the flag and put the index
    // back to 0.
    EXPECT_EQ(PlayerPreb::EndFirstWeek(), 1);
    EXPECT_EQ(PlayerPreb::DailyReward(), 0);
    // Coins only, so the second and fourth days show 0 here. The sixth entry is the first day
    // again: 5 % 5 = 0, which pays 300 once more.
    const int cycle[] = {300, 0, 600, 0, 1000, 300};
    for (int day = 0; day < 6; ++day) {
        SCOPED_TRACE(day);
        ASSERT_EQ(Top(), "uIDailyReward");
        EXPECT_TRUE(Outlined(kCycle, day % 5));
        for (int d = 0; d < 5; ++d) EXPECT_EQ(Covered(kCycle, d), d < day % 5) << d;
        const int coins = data().GetUserCoin();
        ASSERT_TRUE(Press(kCycle + "btnClaim"));
        EXPECT_EQ(data().GetUserCoin() - coins, cycle[day]);
        tw.StepSeconds(0.5);
        NextDay();
        Reopen();
    }
    EXPECT_EQ(PlayerPreb::DailyReward(), 1);  // the cycle started over and paid its first day again
}

TEST_F(DailyRewardTest, AClaimLateAtNightShowsTheNextDayOnlyAfterAPauseAndTheDayIsLocal) {
    // In this notation a minus sign means east of Greenwich, so JST-9 is nine hours ahead of UTC:
    // 14:50 UTC is 23:50 local time.
    ZoneScope tokyo("JST-9");
    now_ = sys_days{2026y / December / 1} + 14h + 50min;  // 23:50 in Tokyo
    Launch();
    ASSERT_EQ(Top(), "uIDailyRewardFirstWeek");
    ASSERT_TRUE(Press(kWeek + "btnClaim"));
    now_ += 20min;  // 00:10 in Tokyo, the same UTC date
    // The local date has changed but there was no pause, so the garage must not show the next day
    // yet.
    Reopen(false);
    EXPECT_EQ(Top(), "uiGara");
    Reopen(true);
    EXPECT_EQ(Top(), "uIDailyRewardFirstWeek");
    EXPECT_TRUE(Outlined(kWeek, 1));
}

TEST_F(DailyRewardTest, AClockSetBackGivesNoExtraDay) {
    Launch();
    ASSERT_TRUE(Press(kWeek + "btnClaim"));
    // The claim now lies in the future: it is stored as now, so the set-back day is not new
    // however often the garage opens on it; only the clock's next day is, and it pays one day.
    for (auto later : {0h, 5h, 13h}) {
        SCOPED_TRACE(later.count());
        now_ = sys_days{2026y / November / 28} + 10h + later;
        Reopen();
        EXPECT_EQ(Top(), "uiGara");
        EXPECT_EQ(PlayerPreb::LastDailyClaim(), "2026-11-28T10:00:00Z");
    }
    // Only 15 hours after the stored claim, yet a new calendar day: the date decides, not 24
    // elapsed hours.
    now_ = sys_days{2026y / November / 29} + 1h;
    Reopen();
    EXPECT_EQ(Top(), "uIDailyRewardFirstWeek");
    EXPECT_EQ(PlayerPreb::DailyReward(), 1);
}

TEST_F(DailyRewardTest, BadStoredValuesAreLoggedAndTheSafeDayIsShown) {
    // The fields up to endFirstWeek are stored before the garage opens; shownDay and endAfter are
    // what must be stored once the popup is up. An index past its end restarts at 0: 40 in the
    // first week moves on to the cycle and sets the flag to 1. With the flag at 9 the week already
    // counts as ended, so 6 restarts the cycle and the 9 is left as it is.
    const struct {
        const char* name;
        const char* lastClaim;
        int day, endFirstWeek;
        const char* popup;  // "" for none
        int shownDay, endAfter;
        const char* log;
    } rows[] = {
        {"unparsable date counts as long ago", "yesterday-ish", 2, 0, "uIDailyRewardFirstWeek", 2, 0, nullptr},
        {"local text of an old build", "12/01/2026 09:00:00", 1, 0, "uIDailyRewardFirstWeek", 1, 0, nullptr},
        {"a future date counts as now", "2099-01-01T00:00:00Z", 3, 0, "", 3, 0, nullptr},
        {"a negative day starts the week over", "", -4, 0, "uIDailyRewardFirstWeek", 0, 0, "is negative"},
        {"a finished week not rolled over", "", 7, 0, "uIDailyReward", 0, 1, nullptr},
        {"a day far past the week", "", 40, 0, "uIDailyReward", 0, 1, nullptr},
        {"a finished cycle not rolled over", "", 5, 1, "uIDailyReward", 0, 1, nullptr},
        {"the first week flag out of range", "", 6, 9, "uIDailyReward", 0, 9, nullptr},
    };
    StartData();
    PlayerPreb::SetFirstTimeOpenGame(1);
    PlayerPreb::SetFirstTimeTryCar(1);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A popup left open by the previous row would be taken for this row's result. There is no
        // root yet before the first garage load.
        if (UIInstance* root = UIInstance::Instance())
            for (auto* p : {root->uIDailyRewardFirstWeek.Get(), root->uIDailyReward.Get()})
                if (p) Panels::Hide(p);
        tw.StepSeconds(0.5);
        // All the values are written for every row, since the claim at the end of a row changes
        // them, and before the load, since the garage reads them as it opens.
        PlayerPreb::SetLastDailyClaim(r.lastClaim);
        PlayerPreb::SetShowDaily(0);
        PlayerPreb::SetDailyReward(r.day);
        PlayerPreb::SetEndFirstWeek(r.endFirstWeek);
        ASSERT_TRUE(tw.LoadScene("Garage"));
        tw.StepSeconds(0.5);
        if (*r.popup == 0) {
            EXPECT_EQ(Top(), "uiGara");
            continue;
        }
        const std::string popup = std::string("UIInstance/") + r.popup + "/";
        EXPECT_EQ(Top(), r.popup);
        EXPECT_EQ(PlayerPreb::DailyReward(), r.shownDay);
        EXPECT_EQ(PlayerPreb::EndFirstWeek(), r.endAfter);
        EXPECT_TRUE(Outlined(popup, r.shownDay));
        if (r.log) {
            EXPECT_TRUE(tw.log().Contains(r.log));
        }
        // The shown day is the one paid.
        ASSERT_TRUE(Press(popup + "btnClaim"));
        // Claiming moves the index on by one from the repaired day, not from the bad value that
        // was stored.
        EXPECT_EQ(PlayerPreb::DailyReward(), r.shownDay + 1);
    }
}

class DailyRewardVideoTest : public DailyRewardTest {
protected:
    void SetUp() override {
        // Done in SetUp and not in a constructor, because the ASSERT macros return from the
        // function and cannot be used in one.
        ads_ = std::make_unique<testing_support::AdsHarness>(tw);
        ASSERT_TRUE(ads_->Start());
        ads_->Load(Vantorix::Base::Ads::AdsType::Rewarded);
        // Waits until a rewarded video is really available, so that a press on the video button in
        // a test finds one ready.
        ASSERT_TRUE(ads_->StepUntilStatus(Vantorix::Base::Ads::AdsType::Rewarded,
                                          Vantorix::Base::Ads::AdsEvents::LoadAvailable));
    }
    void WaitForVideo() { tw.StepSeconds(8.0); }
    std::unique_ptr<testing_support::AdsHarness> ads_;
};

TEST_F(DailyRewardVideoTest, AVideoDoublesMoneyGivesABikeOnceAndCountsTheVideo) {
    StartData();
    // Money is twice the plain claim: 50 gems become 100 and 1000 coins become 2000. The bike
    // cannot be doubled, so it is given once, and its row checks no earn event. A bike of -1 means
    // none.
    const struct { int day; int gems, coins; int bike; const char* earn; } rows[] = {
        {4, 100, 0, -1, "100 x2_daily_diamon "}, {5, 0, 2000, -1, "2000 x2_daily_coin "}, {6, 0, 0, 6, nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.day);
        PlayerPreb::SetDailyReward(r.day);
        // Read afresh in each row, because the check is that this one video adds exactly 1 to each
        // counter.
        const float goal = PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds));
        const float achievement = PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::WatchAds));
        // The full launch is needed only for the first row; later rows come back through a pause
        // on the next day.
        if (r.day == 4) Launch();
        else Reopen();
        ASSERT_EQ(Top(), "uIDailyRewardFirstWeek");
        const int coins = data().GetUserCoin(), gems = data().GetUserGem();
        ASSERT_TRUE(Press(kWeek + "btnAds"));
        WaitForVideo();
        EXPECT_EQ(data().GetUserGem() - gems, r.gems);
        EXPECT_EQ(data().GetUserCoin() - coins, r.coins);
        if (r.earn) {
            EXPECT_EQ(LastEarn(), r.earn);
        }
        if (r.bike >= 0) {
            EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, r.bike));
            // The bike is not only unlocked but also becomes the one in use.
            EXPECT_EQ(data().GetCurrentItemUserUse(ItemType::Car), r.bike);
        }
        EXPECT_EQ(PlayerPreb::DailyReward(), r.day + 1);
        EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)), goal + 1.0f);
        EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::WatchAds)), achievement + 1.0f);
        EXPECT_EQ(Top(), "uiGara");
        NextDay();
    }
}

TEST_F(DailyRewardVideoTest, APlainClaimBeforeTheVideoAnswersPaysOnlyOnce) {
    Launch();
    const int coins = data().GetUserCoin();
    ASSERT_TRUE(Press(kWeek + "btnAds"));
    // Claims while the video is still running, so its answer arrives for a showing that has
    // already been paid.
    Week().ClickClaim();  // the press that the video's window let through
    WaitForVideo();
    EXPECT_EQ(data().GetUserCoin(), coins + 100);
    EXPECT_EQ(PlayerPreb::DailyReward(), 1);
    // The late answer pays nothing, and it does not count towards the video goal either.
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)), 0.0f);
    // The next day's showing is not paid by that video either.
    NextDay();
    Reopen();
    ASSERT_EQ(Top(), "uIDailyRewardFirstWeek");
    // The balance is still the one from the plain claim: the new showing waits for its own press.
    EXPECT_EQ(data().GetUserCoin(), coins + 100);
    EXPECT_EQ(PlayerPreb::DailyReward(), 1);
}

}  // namespace
