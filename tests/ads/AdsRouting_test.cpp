// How the network routes facade calls: placement order to list entry, the status query by
// format, empty lists, a second load in the same frame, and the banner's size and edge options.
#include <algorithm>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

// Drives the facade's load, show and status calls and checks which ad unit is requested, which
// status comes back, and what is logged. Each test prepares its settings, builds a harness over a
// fresh world and starts it before the first ad call. Most checks follow the call without a frame
// in between, because routing and refusal are settled within the call itself.
TEST(AdsRouting, PlacementOrderPicksTheEntryAndAnOrderBeyondTheListPicksTheLast) {
    TestWorld tw;
    auto settings = AdsHarness::TestSettings();
    // The lists must be filled before the harness receives the settings, as Start builds the
    // network's entries from them.
    settings->ADMOB_Android.interIds = {Placement{{"first"}}, Placement{{"second"}}};
    AdsHarness ads{tw, settings};
    ASSERT_TRUE(ads.Start());
    ASSERT_EQ(ads.network().interList.size(), 2u);
    // Three points past a list of two, so the last entry, "second", is loaded. That is the entry
    // Two addresses, so Two then reports the request while One still reports None.
    ads.manager().LoadInterstitial(AdsType::Interstitial, PlacementOrder::Three);
    EXPECT_EQ(ads.RequestedUnits(), (std::vector<std::string>{"second"}));
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Interstitial, PlacementOrder::Two), AdsEvents::LoadRequest);
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Interstitial, PlacementOrder::One), AdsEvents::None);
    // The first entry must still load on its own: the earlier request belongs to the other entry
    // and does not block it.
    ads.manager().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    EXPECT_EQ(ads.RequestedUnits(), (std::vector<std::string>{"second", "first"}));
}

// Just the overlay is loaded, yet both native formats must report its state.
TEST(AdsRouting, NativeAsksTheOverlayAndUnknownFormatsAnswerNone) {
    TestWorld tw;
    AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    ads.manager().LoadNativeOverlay(PlacementOrder::One);
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Native, PlacementOrder::One), AdsEvents::LoadRequest);
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::NativeOverlay, PlacementOrder::One), AdsEvents::LoadRequest);
    // Clearing the log ties the message checked below to the query for the unknown format.
    tw.log().Clear();
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::None, PlacementOrder::One), AdsEvents::None);
    EXPECT_TRUE(tw.log().Contains("AdsManager------: AdsPlacementBase is empty"));
}

TEST(AdsRouting, EmptyOpenListsAreReportedUnderTheOrdinaryClassNames) {
    TestWorld tw;
    auto settings = AdsHarness::TestSettings();
    // Both opening lists are emptied while the ordinary ones stay, so a call routed to the
    // ordinary list by mistake would make a request and fail the check below.
    settings->ADMOB_Android.interOpenIds.clear();
    settings->ADMOB_Android.mrecOpenIds.clear();
    AdsHarness ads{tw, settings};
    ASSERT_TRUE(ads.Start());
    tw.log().Clear();
    ads.manager().LoadInterstitial(AdsType::InterOpen, PlacementOrder::One);
    EXPECT_TRUE(tw.log().Contains("AdsManager------: AdmobInterstitialController is empty"));
    tw.log().Clear();
    ads.manager().ShowMrec(AdsType::MrecOpen, PlacementOrder::One, MrecPos::Center, {}, "m");
    EXPECT_TRUE(tw.log().Contains("AdsManager------: AdmobMrecController is empty"));
    // Neither the load nor the show may reach the SDK when its list is empty.
    EXPECT_TRUE(ads.sdk().Requests().empty());
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::InterOpen, PlacementOrder::One), AdsEvents::None);
}

TEST(AdsRouting, ASecondLoadInTheSameFrameIsRefusedWithoutASecondEvent) {
    TestWorld tw;
    AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    ads.manager().LoadRewarded(PlacementOrder::One);
    // No frame is stepped between the two calls, so the first load is still pending and the second
    // must be turned away by the entry's state.
    ads.manager().LoadRewarded(PlacementOrder::One);
    EXPECT_TRUE(tw.log().Contains("Admob_Rewarded is loading --> return"));
    EXPECT_EQ(ads.EventNamesStartingWith("Rewarded_"), (std::vector<std::string>{"Rewarded_LoadRequest"}));
    EXPECT_EQ(ads.sdk().RequestCount("reward-a"), 1u);
    // Once the ad has arrived, a further load is refused for another reason: an ad is ready. The
    // request count staying at 1 proves that the ready ad is not replaced.
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    tw.log().Clear();
    ads.manager().LoadRewarded(PlacementOrder::One);
    EXPECT_TRUE(tw.log().Contains("Admob_Rewarded is available --> return"));
    EXPECT_EQ(ads.sdk().RequestCount("reward-a"), 1u);
}

// The first two fields are settings to apply; the last two are what the created view must show.
struct BannerOptionCase {
    BannerPos setting;
    bool fixSmall;
    engine::AdPosition edge;
    engine::AdSize::Type size;
};

// None as a position must behave like Bottom, and the small-size switch must change the size
// without moving the banner.
TEST(AdsRouting, BannerSizeAndEdgeFollowTheSettings) {
    const BannerOptionCase cases[] = {
        {BannerPos::None, false, engine::AdPosition::Bottom, engine::AdSize::Type::AnchoredAdaptive},
        {BannerPos::Top, false, engine::AdPosition::Top, engine::AdSize::Type::AnchoredAdaptive},
        {BannerPos::Bottom, true, engine::AdPosition::Bottom, engine::AdSize::Type::Standard},
        {BannerPos::Top, true, engine::AdPosition::Top, engine::AdSize::Type::Standard},
    };
    for (const auto& c : cases) {
        // Gives each row its own number in failure output: the position times ten, plus 1 when the
        // small size is fixed.
        SCOPED_TRACE(static_cast<int>(c.setting) * 10 + c.fixSmall);
        TestWorld tw;
        auto settings = AdsHarness::TestSettings();
        settings->bannerPosition = c.setting;
        settings->fixBannerSmallSize = c.fixSmall;
        AdsHarness ads{tw, settings};
        ASSERT_TRUE(ads.Start());
        ads.manager().LoadBanner(PlacementOrder::One);
        ads.manager().LoadMrec(AdsType::Mrec, PlacementOrder::One);
        // The view must exist as soon as the load is called, so no frame is stepped first.
        auto banner = ads.network().bannerList[0]->bannerView();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->position(), c.edge);
        EXPECT_EQ(banner->size().type, c.size);
        // The type alone would accept another fixed size, so the whole size is compared as well.
        if (c.fixSmall) {
            EXPECT_EQ(banner->size(), engine::AdSize::Banner());
        }
        // The MREC ignores both options: a medium rectangle at the centre until it is placed.
        auto mrec = ads.network().mrecList[0]->bannerView();
        ASSERT_NE(mrec, nullptr);
        EXPECT_EQ(mrec->size(), engine::AdSize::MediumRectangle());
        EXPECT_EQ(mrec->position(), engine::AdPosition::Center);
    }
}

}  // namespace
