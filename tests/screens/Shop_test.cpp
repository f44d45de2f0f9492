// The gift ladder opened from the HUD: it runs with the game frozen, each step pays once for a
// video, and the ladder starts again a day after its first claim.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "data/DateText.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/Panels.h"
#include "screens/UIGaraCustom.h"
#include "screens/UIShop.h"
#include "GiftsFixture.h"

using namespace engine;

namespace {

class ShopTest : public testing_support::GiftsTest {
protected:
    UIShop* Shop() { return ui().uIShop.Get(); }
    ChildShop* Step(int i) { return Shop()->childShops.at(static_cast<size_t>(i)).Get(); }
    int Steps() { return static_cast<int>(Shop()->childShops.size()); }
    std::string Path(int i) { return "UIInstance/uIShop/childShops/" + std::to_string(i); }
    // Through the HUD's shop button, as a finger would.
    void Open() {
        ASSERT_TRUE(Press("BigCity/Canvas/HUD/gameUi/btnShop"));
        tw.StepSeconds(0.5);
        ASSERT_TRUE(Panels::IsShown(Shop()));
    }
    void Close() {
        ASSERT_TRUE(Press("UIInstance/uIShop/btnBack"));
        tw.StepSeconds(0.5);
    }
    enum class Look { Locked, Ready, Claimed };
    Look LookOf(int i) {
        ChildShop* s = Step(i);
        const bool cover = s->cover->activeSelf(), locked = s->locked->activeSelf(), ads = s->ads->activeSelf();
        const bool button = s->btn->interactable, glow = s->partical->isPlaying();
        if (cover && !locked && !ads && !button && !glow) return Look::Claimed;
        if (!cover && !locked && ads && button && glow) return Look::Ready;
        EXPECT_TRUE(!cover && locked && !ads && !button && !glow) << "step " << i << " has a mixed look";
        return Look::Locked;
    }
    // The looks of the whole ladder with `claimed` steps claimed.
    void ExpectLadder(int claimed) {
        for (int i = 0; i < Steps(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Look want = i < claimed ? Look::Claimed : i == claimed ? Look::Ready : Look::Locked;
            EXPECT_EQ(LookOf(i), want);
        }
    }
    void ClaimedHoursAgo(int claimed, int hours) {
        PlayerPreb::SetShopReward(claimed);
        PlayerPreb::SetTimeClaimShop(DateText::Format(DateText::Now() - std::chrono::hours{hours}));
    }
    bool TimeShown() { return Shop()->txtTime->gameObject()->activeSelf(); }
};

TEST_F(ShopTest, EveryStepPaysItsValueOnceWithTheGameFrozenAndTheLastLeavesNoneReady) {
    const int coins0 = Coins(), gems0 = Gems();
    Open();
    EXPECT_FALSE(hud->IsShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(TimeShown());  // no claim yet
    ExpectLadder(0);
    int coins = coins0, gems = gems0;
    for (int i = 0; i < Steps(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_TRUE(VideoReady());
        // A locked step and a claimed one take no press.
        if (i + 1 < Steps()) {
            EXPECT_FALSE(Press(Path(i + 1)));
        }
        if (i > 0) {
            EXPECT_FALSE(Press(Path(i - 1)));
        }
        ASSERT_TRUE(Press(Path(i)));
        Step(i)->Click();  // a second press before the answer
        WatchVideo();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        ChildShop* s = Step(i);
        if (s->rewardType == RewardType::Coin) coins += s->value;
        else gems += s->value;
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(Gems(), gems);
        // The shop's own counters count up with the game frozen.
        EXPECT_EQ(Text("UIInstance/uIShop/currencyManager/coins/value"), std::to_string(coins));
        EXPECT_EQ(Text("UIInstance/uIShop/currencyManager/gems/value"), std::to_string(gems));
        EXPECT_EQ(PlayerPreb::ShopReward(), i + 1);
        EXPECT_FLOAT_EQ(WatchAdsGoal(), static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(WatchAdsAchievement(), static_cast<float>(i + 1));
        EXPECT_TRUE(tw.log().Contains("SHOP_REWARD_ADS_" + std::to_string(i)));
        ExpectLadder(i + 1);
        EXPECT_TRUE(TimeShown());
        EXPECT_TRUE(std::regex_match(Text("UIInstance/uIShop/txtTime"), std::regex("RESET IN 2[34]H [0-9]+M")))
            << Text("UIInstance/uIShop/txtTime");
    }
    EXPECT_GT(coins, coins0);
    EXPECT_GT(gems, gems0);
    // The back button hides the shop, shows the HUD and lets time run.
    Close();
    EXPECT_FALSE(Panels::IsShown(Shop()));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud->IsShown());
    // Opened again within the day: everything claimed, nothing ready.
    Open();
    ExpectLadder(Steps());
    Close();
}

TEST_F(ShopTest, ADayAfterTheFirstClaimTheLadderStartsAgainAtOnce) {
    ClaimedHoursAgo(3, 3);
    Open();
    ExpectLadder(3);
    EXPECT_TRUE(std::regex_match(Text("UIInstance/uIShop/txtTime"), std::regex("RESET IN (20H 59M|21H 0M)")))
        << Text("UIInstance/uIShop/txtTime");
    Close();
    // More than a day: the opening resets the ladder and shows it fresh, first step ready.
    ClaimedHoursAgo(3, 25);
    Open();
    EXPECT_EQ(PlayerPreb::ShopReward(), 0);
    EXPECT_EQ(PlayerPreb::TimeClaimShop(), "");
    ExpectLadder(0);
    EXPECT_FALSE(TimeShown());
    Close();
}

TEST_F(ShopTest, AResetWhileTheShopIsOpenRebuildsAFreshLadder) {
    ClaimedHoursAgo(2, 3);
    Open();
    ExpectLadder(2);
    // The day runs out while the shop is open; the next claim finds the window over.
    PlayerPreb::SetTimeClaimShop(DateText::Format(DateText::Now() - std::chrono::hours{25}));
    const int before = Coins() + Gems();
    ASSERT_TRUE(Press(Path(2)));
    WatchVideo();
    EXPECT_GT(Coins() + Gems(), before);  // the step claimed is paid
    EXPECT_EQ(PlayerPreb::ShopReward(), 0);
    ExpectLadder(0);
    EXPECT_FALSE(TimeShown());
}

TEST_F(ShopTest, BadStoredLadderValuesAreLoggedAndReadSafely) {
    struct Case {
        const char* name;
        int stored;
        const char* time;
        int claimed;  // what the ladder shows
        bool logged;
    };
    const std::string recent = DateText::Format(DateText::Now() - std::chrono::hours{1});
    const Case cases[] = {
        {"below zero", -4, "", 0, true},
        {"beyond the ladder", 99, recent.c_str(), 6, true},
        {"claims with an unreadable time", 2, "yesterday-ish", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw.log().Clear();
        PlayerPreb::SetShopReward(c.stored);
        PlayerPreb::SetTimeClaimShop(c.time);
        Open();
        ASSERT_EQ(Steps(), 6);
        EXPECT_EQ(PlayerPreb::ShopReward(), c.claimed);
        ExpectLadder(c.claimed);
        EXPECT_EQ(tw.log().Contains(LogLevel::Warning, "ShopReward"), c.logged);
        Close();
    }
    // With the whole ladder claimed no press pays.
    PlayerPreb::SetShopReward(99);
    PlayerPreb::SetTimeClaimShop(recent);
    Open();
    const int before = Coins() + Gems();
    for (int i = 0; i < Steps(); ++i) Step(i)->Click();
    WatchVideo();
    EXPECT_EQ(Coins() + Gems(), before);
    EXPECT_EQ(PlayerPreb::ShopReward(), Steps());
}

TEST(ShopResetText, HoursAndMinutesOfTheSpanLeft) {
    using namespace std::chrono;
    EXPECT_EQ(UIShop::ResetText(hours{24}), "RESET IN 24H 0M");
    EXPECT_EQ(UIShop::ResetText(hours{23} + minutes{59} + seconds{59}), "RESET IN 23H 59M");
    EXPECT_EQ(UIShop::ResetText(minutes{5}), "RESET IN 0H 5M");
}

}  // namespace

namespace {

TEST_F(ShopTest, AShopThatCannotOpenLeavesTheRideRunning) {
    // Another screen still coming in refuses the shop: the ride is neither frozen nor hidden.
    UIGaraCustom* other = ui().uiGaraCustom.Get();
    ASSERT_NE(other, nullptr);
    Panels::Show(other);
    hud->ClickShop();
    EXPECT_FALSE(Panels::IsShown(Shop()));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    tw.StepSeconds(0.5);
    EXPECT_TRUE(hud->IsShown());
    Panels::Hide(other);
}

}  // namespace
