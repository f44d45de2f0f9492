// The facade: start, time gate, status events, revenue records, app-open checks.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "platform/sdk/AttributionSdk.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

// Calls enter through the manager, and the results are read back as placement status, analytics
// events, attribution records and log lines. The fixture gives each test a world and a harness
// that is not yet started, so a test calls Start itself unless it checks the refusal before it.
// Most of the display tests then load, wait for LoadAvailable and show, since a show without a
// ready ad takes a different path. Simulated time drives loads, closes and the gate between
// full-screen ads, so the steps and clock settings are part of what is tested.
class AdsFacadeTest : public ::testing::Test {
protected:
    TestWorld tw;
    AdsHarness ads{tw};

    // InterOpen goes through the interstitial call, and the default branch treats the type as one
    // of the MREC formats. A format with a call of its own needs its own case here.
    void LoadAndWait(AdsType type) {
        switch (type) {
            case AdsType::Interstitial:
            case AdsType::InterOpen: ads.manager().LoadInterstitial(type, PlacementOrder::One); break;
            case AdsType::Rewarded: ads.manager().LoadRewarded(PlacementOrder::One); break;
            case AdsType::AppOpen: ads.manager().LoadAppOpen(PlacementOrder::One); break;
            case AdsType::Banner: ads.manager().LoadBanner(PlacementOrder::One); break;
            default: ads.manager().LoadMrec(type, PlacementOrder::One); break;
        }
        ASSERT_TRUE(ads.StepUntilStatus(type, AdsEvents::LoadAvailable));
    }
    // Shows an interstitial now and steps until its continuation ran; true when it was shown.
    bool ShowInterstitial(bool* closed) {
        // The continuation writes through the pointer, so the caller's flag must outlive it. It
        // runs some time after the close, and the 4 s step covers both the display and that delay.
        ads.manager().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "test", [closed] { *closed = true; });
        tw.StepSeconds(4.0);
        return *closed;
    }
};

TEST_F(AdsFacadeTest, CallsBeforeStartDoNothingAndLogWhy) {
    bool closed = false;
    ads.manager().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "x", [&] { closed = true; });
    ads.manager().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    tw.StepSeconds(2.0);
    // A refused show drops its continuation as well: callers cannot count on it to resume their
    // flow before the start.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(ads.sdk().Requests().empty());
    EXPECT_TRUE(tw.log().Contains("AdsManager------: AdsManager is not initialized"));
}

TEST_F(AdsFacadeTest, StartEndsInitializedAndStatusEventsCarryFormatStatusAndParameters) {
    ASSERT_TRUE(ads.Start());
    EXPECT_EQ(ads.network().status(), InitiationStatus::Initialized);
    LoadAndWait(AdsType::Interstitial);
    // Comparing the whole list also rules out extra events, such as a failure or a second request.
    // The prefix with its underscore keeps the InterOpen events out.
    EXPECT_EQ(ads.EventNamesStartingWith("Interstitial_"),
              (std::vector<std::string>{"Interstitial_LoadRequest", "Interstitial_LoadAvailable"}));
    const engine::AnalyticsEvent* e = ads.LastEvent("Interstitial_LoadAvailable");
    ASSERT_NE(e, nullptr);
    // Vector equality makes the order of the parameters part of the check, along with their names
    // and values.
    std::vector<engine::AnalyticsParameter> expected{{"network", "Admob"},
                                                     {"type", "Interstitial"},
                                                     {"position", "default"},
                                                     {"adunitid", "inter-a"}};
    EXPECT_EQ(e->params, expected);
    EXPECT_TRUE(tw.log().Contains("AdsManager------: Admob_Interstitial | LoadAvailable | inter-a | default"));
}

TEST_F(AdsFacadeTest, TimeGateRefusesAt19Point9AndShowsAt20) {
    ASSERT_TRUE(ads.Start());
    LoadAndWait(AdsType::Interstitial);
    bool first = false;
    ASSERT_TRUE(ShowInterstitial(&first));  // the gate is open at start
    double shownAt = ads.manager().lastTimeShowAd();
    LoadAndWait(AdsType::Interstitial);

    // The clock is set directly, and the zero-length step lets the world take up the new time
    // without moving past 19.9 s. The log prints the elapsed time as 19, cut to whole seconds.
    tw.clock().Set(shownAt + 19.9);
    tw.Step(0.0);
    bool second = false;
    ads.manager().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "gate", [&] { second = true; });
    EXPECT_TRUE(tw.log().Contains("Total Time play: 19 - Time to show ads: 20 - Can show ads: False"));
    // The refused show is not kept for later: these steps carry the clock past the 20 s mark and
    // the continuation must still not run.
    tw.StepSeconds(4.0);
    EXPECT_FALSE(second);

    // The refusal left the last show time unchanged, so this sets the clock back from about 23.9 s
    // to exactly 20 s after the show. The limit itself must already let the ad through.
    tw.clock().Set(ads.manager().lastTimeShowAd() + 20.0);
    tw.Step(0.0);
    ads.manager().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "gate", [&] { second = true; });
    EXPECT_TRUE(tw.log().Contains("Can show ads: True"));
    tw.StepSeconds(4.0);
    EXPECT_TRUE(second);
}

TEST_F(AdsFacadeTest, RewardedAndAppOpenMoveTheGateButBannersAndMrecsDoNot) {
    ASSERT_TRUE(ads.Start());
    const double start = ads.manager().lastTimeShowAd();
    LoadAndWait(AdsType::Banner);
    ads.manager().ShowBanner(PlacementOrder::One, "b");
    LoadAndWait(AdsType::Mrec);
    ads.manager().ShowMrec(AdsType::Mrec, PlacementOrder::One, MrecPos::Center, {}, "m");
    tw.StepFrames(3);
    // Exact equality is right here because the stored time must not have been written at all.
    EXPECT_EQ(ads.manager().lastTimeShowAd(), start);

    LoadAndWait(AdsType::Rewarded);
    ads.manager().ShowRewarded(PlacementOrder::One, "r", nullptr);
    tw.StepFrames(3);
    EXPECT_GT(ads.manager().lastTimeShowAd(), start);
    EXPECT_FALSE(ads.manager().IsTimeToShowAd());
}

TEST_F(AdsFacadeTest, RewardedNotReadyLoadsShowsTheToastLineAndNeverRewards) {
    ASSERT_TRUE(ads.Start());
    bool rewarded = false;
    ads.manager().ShowRewarded(PlacementOrder::One, "shop", [&] { rewarded = true; });
    // The load is requested within the show call. When it completes during the next 5 s, the ad is
    // left ready and is neither shown nor paid for on its own.
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Rewarded, PlacementOrder::One), AdsEvents::LoadRequest);
    EXPECT_TRUE(tw.log().Contains("Admob_Rewarded is not ready --> Load Ads"));
    tw.StepSeconds(5.0);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Rewarded, PlacementOrder::One), AdsEvents::LoadAvailable);
}

TEST_F(AdsFacadeTest, ShowAppOpenChecksReadinessBeforeTheGateAndHidesOnlyOrdinaryBanners) {
    ASSERT_TRUE(ads.Start());
    LoadAndWait(AdsType::Banner);
    ads.manager().ShowBanner(PlacementOrder::One, "b");
    // Emptying the log makes the missing gate line count for the next call alone. With no ad
    // loaded, that call must return before it consults the gate or hides the banner.
    tw.log().Clear();
    ads.manager().ShowAppOpen(PlacementOrder::One, "p");  // not loaded
    EXPECT_FALSE(tw.log().Contains("Total Time play"));
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Banner, PlacementOrder::One), AdsEvents::ShowSuccess);

    LoadAndWait(AdsType::MrecOpen);
    ads.manager().ShowMrec(AdsType::MrecOpen, PlacementOrder::One, MrecPos::Center, {}, "Mrec Open");
    LoadAndWait(AdsType::AppOpen);
    ads.manager().ShowAppOpen(PlacementOrder::One, "p");
    // Read without stepping a frame: the hide happens inside the show call, and the hidden banner
    // goes straight into a new load. The MREC opened for the start keeps its display.
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Banner, PlacementOrder::One), AdsEvents::LoadRequest);
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::MrecOpen, PlacementOrder::One), AdsEvents::ShowSuccess);
    tw.StepFrames(2);
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::AppOpen, PlacementOrder::One), AdsEvents::ShowSuccess);

    // Gate now closed: a loaded app-open ad is refused and banners stay up.
    tw.StepSeconds(4.0);
    LoadAndWait(AdsType::AppOpen);
    LoadAndWait(AdsType::Banner);
    ads.manager().ShowBanner(PlacementOrder::One, "b");
    ads.manager().ShowAppOpen(PlacementOrder::One, "p");
    EXPECT_TRUE(tw.log().Contains("Can show ads: False"));
    // The banner is hidden only once the gate has agreed; a refused app-open ad must not cost the
    // banner its place.
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Banner, PlacementOrder::One), AdsEvents::ShowSuccess);
}

TEST_F(AdsFacadeTest, RevenueFromMicrosAndTheNullPath) {
    ASSERT_TRUE(ads.Start());
    auto& attribution = engine::AttributionSdk::Get();
    // The amount is in millionths of the currency unit, so 2500000 becomes 2.5 EUR.
    engine::AdValue value{2500000, "EUR", engine::AdValue::PrecisionType::Estimated};
    ads.manager().LogImpressionData(AdsNetworks::Admob, AdsType::Rewarded, "reward-a", &value);
    ads.manager().LogImpressionData(AdsNetworks::Admob, AdsType::Rewarded, "reward-a", nullptr);
    EXPECT_TRUE(tw.log().Contains("LogImpressionData: data NULL"));
    std::vector<engine::AttributionRecord> revenues, impressions;
    // One call leaves two records, a revenue entry and an impression event. They are sorted into
    // separate lists, in which index 0 is the real value and index 1 the null one.
    for (auto& r : attribution.Records()) {
        if (r.kind == "ad_revenue") revenues.push_back(r);
        else if (r.name == "Ads_Impression") impressions.push_back(r);
    }
    ASSERT_EQ(revenues.size(), 2u);
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_DOUBLE_EQ(revenues[0].revenue.eventRevenue, 2.5);
    EXPECT_EQ(revenues[0].revenue.currencyIso4217Code, "EUR");
    EXPECT_EQ(revenues[0].revenue.mediationNetwork, engine::MediationNetwork::GoogleAdMob);
    EXPECT_EQ(revenues[0].revenue.monetizationNetwork, "googleadmob");
    EXPECT_EQ(impressions[0].values.at("ad_format"), "Rewarded");
    EXPECT_EQ(impressions[0].values.at("ad_unit_name"), "reward-a");
    EXPECT_EQ(impressions[0].values.at("revenue"), "2.5");
    // Null data still produces both records, with zero revenue, USD and the Custom network. The ad
    // unit passed by the caller is replaced by an empty name.
    EXPECT_DOUBLE_EQ(revenues[1].revenue.eventRevenue, 0.0);
    EXPECT_EQ(revenues[1].revenue.currencyIso4217Code, "USD");
    EXPECT_EQ(revenues[1].revenue.mediationNetwork, engine::MediationNetwork::Custom);
    EXPECT_EQ(impressions[1].values.at("ad_unit_name"), "");
    EXPECT_EQ(impressions[1].values.at("mediation"), "Custom");
}

}  // namespace
