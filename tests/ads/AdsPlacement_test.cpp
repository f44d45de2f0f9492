// Placements over the stand-in: retries and time-outs, rotation, stale answers, continuations,
// consent refusal, and the mended jams of held ads, banner refreshes and resumes.
#include <gtest/gtest.h>

#include "ads/AdmobMrecController.h"
#include "ads/AdsManager.h"
#include "base/UILoadingController.h"
#include "platform/core/GameObject.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using engine::AdLoadOutcome;
using engine::AdShowOutcome;
using engine::AdShowStep;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

// Shared set-up for the placement tests. Every test gets its own world and harness, and the
// helpers work on placement One.
class AdsPlacementTest : public ::testing::Test {
protected:
    // Declared before the harness, which is built on it and must be destroyed first; swapping the
    // two members would break both.
    TestWorld tw;
    AdsHarness ads{tw};
    AdsManager& m() { return ads.manager(); }
    AdsEvents Status(AdsType t) { return m().GetAdsStatus(t, PlacementOrder::One); }
    // Kept out of the fixture's construction so that a test can script the SDK or the consent
    // answer before start-up runs.
    void Start() { ASSERT_TRUE(ads.Start()); }
    // Gives all three unit ids of a format a standing error, so each retry fails too and the
    // placement runs through to LoadNotAvailable.
    void FailAll(const std::string& prefix) {
        for (const char* s : {"-a", "-b", "-c"})
            ads.sdk().behaviour().SetUnit(prefix + s, {AdLoadOutcome::Error("No fill."), {}});
    }
};

// The retry limit here is 2, which gives three requests. Each gap between requests is the 0.5 s
// answer time plus the wait, so 5.5 s and then 10.5 s.
TEST_F(AdsPlacementTest, ThreeFailuresStepThroughTheUnitIdsThenLoadNotAvailable) {
    Start();
    FailAll("inter");
    m().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadNotAvailable));
    EXPECT_EQ(ads.RequestedUnits(), (std::vector<std::string>{"inter-a", "inter-b", "inter-c"}));
    auto requests = ads.sdk().Requests();
    EXPECT_NEAR(requests[1].time - requests[0].time, 0.5 + 5.0, 0.05);   // answer, then 5 s
    EXPECT_NEAR(requests[2].time - requests[1].time, 0.5 + 10.0, 0.05);  // then 10 s
    EXPECT_EQ(ads.EventNamesStartingWith("Interstitial_"),
              (std::vector<std::string>{"Interstitial_LoadRequest", "Interstitial_LoadFail", "Interstitial_LoadRequest",
                                        "Interstitial_LoadFail", "Interstitial_LoadRequest", "Interstitial_LoadFail",
                                        "Interstitial_LoadNotAvailable"}));
    // The "1/2" is the number of the coming retry out of the allowed retries.
    EXPECT_TRUE(tw.log().Contains("Admob_Interstitial OnAdsLoadFailed inter-a Error: No fill. re-trying in 5 seconds 1/2"));
    EXPECT_TRUE(tw.log().Contains("Admob_Interstitial OnAdsLoadFailed inter-c Error: No fill."));
}

TEST_F(AdsPlacementTest, SilentSplashInterstitialGivesUpAfterAbout15Point4Seconds) {
    Start();
    for (const char* s : {"-a", "-b", "-c"}) {
        // An answer after 1000 s comes long after the time-out, so to the placement the SDK is
        // silent.
        AdLoadOutcome never = AdLoadOutcome::Fill(1000.0);
        ads.sdk().behaviour().SetUnit(std::string("interopen") + s, {never, {}});
    }
    const double t0 = engine::Time::realtimeSinceStartup();
    m().LoadInterstitial(AdsType::InterOpen, PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::InterOpen, AdsEvents::LoadNotAvailable, 2000));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - t0, 15.375, 0.05);
    auto names = ads.EventNamesStartingWith("InterOpen_");
    EXPECT_EQ(std::count(names.begin(), names.end(), "InterOpen_LoadTimeOut"), 3);
    EXPECT_EQ(names.back(), "InterOpen_LoadNotAvailable");
}

TEST_F(AdsPlacementTest, RotationRestartsAfterACloseButContinuesAfterLoadNotAvailable) {
    Start();
    // Only one answer is queued: inter-a fails once, the retry moves on to inter-b and that one
    // fills. This puts the rotation past its first id before the show.
    ads.sdk().behaviour().QueueLoad("inter-a", AdLoadOutcome::Error("x"));
    m().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    EXPECT_EQ(ads.RequestedUnits().back(), "inter-b");
    m().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "t", nullptr);
    // Closing the ad starts the reload by itself, so reaching LoadRequest again marks the close.
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadRequest));
    EXPECT_EQ(ads.RequestedUnits().back(), "inter-a");  // after the close: first id again

    // After LoadNotAvailable the next load goes on from where the rotation stopped.
    FailAll("reward");
    m().LoadRewarded(PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadNotAvailable));
    // The third failure leaves the index at 2, and a new load uses that index as it stands, so it
    // asks for reward-c and not reward-a. The request goes out within the call, which is why no
    // step is needed before the check.
    m().LoadRewarded(PlacementOrder::One);
    EXPECT_EQ(ads.RequestedUnits().back(), "reward-c");
    EXPECT_EQ(ads.network().rewardedList[0]->adsUnitIDIndex, 2);
}

TEST_F(AdsPlacementTest, AnOlderRequestsAnswerIsDroppedAndTheNewerOneCounts) {
    Start();
    ads.sdk().behaviour().QueueLoad("inter-a", AdLoadOutcome::Held());
    ads.sdk().behaviour().QueueLoad("inter-b", AdLoadOutcome::Held());
    m().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    tw.StepSeconds(5.2);  // time-out, retry scheduled 5 s later
    // Together the steps reach about 10.2 s, after the retry at 10 s and before the second
    // request's time-out at 15 s, so both loads are held at once.
    tw.StepSeconds(5.0);
    auto held = ads.sdk().HeldLoads();
    ASSERT_EQ(held.size(), 2u);
    ads.sdk().CompleteHeld(held[0].id, AdLoadOutcome::Fill());  // the stale one
    tw.StepFrames(2);
    // Taking the stale fill would show LoadAvailable here, with the placement already moved on to
    // inter-b.
    EXPECT_EQ(Status(AdsType::Interstitial), AdsEvents::LoadRequest);
    ads.sdk().CompleteHeld(held[1].id, AdLoadOutcome::Fill());
    tw.StepFrames(2);
    EXPECT_EQ(Status(AdsType::Interstitial), AdsEvents::LoadAvailable);
    EXPECT_EQ(ads.network().interList[0]->adsUnitID, "inter-b");
}

TEST_F(AdsPlacementTest, CloseContinuationRunsOnceOneSecondAfterTheCloseForTheLatestShow) {
    Start();
    engine::GameObject::Create("UILoading")->AddComponent<UILoadingController>();
    int first = 0, second = 0;
    // Nothing is loaded yet, so this show only starts a load, and the wait below needs no separate
    // load call. Its callback must not be kept for the later show.
    m().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "early", [&] { ++first; });  // not ready
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    m().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "late", [&] { ++second; });
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadRequest));  // closed and reloading
    // The reload begins at the close, so this moment is the start of the one-second delay.
    const double closedAt = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(tw.StepUntil([&] { return second == 1; }));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - closedAt, 1.0, 0.05);
    // The extra time would reveal a second run of the late callback or a belated run of the early
    // one.
    tw.StepSeconds(3.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsPlacementTest, RewardContinuationComesOneSecondAfterTheRewardAndNeverWithoutOne) {
    Start();
    m().LoadRewarded(PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    // Scripts one show that opens and closes without a reward step; later shows fall back to the
    // default script, which does reward.
    ads.sdk().behaviour().QueueShow("reward-a", AdShowOutcome::Steps({AdShowStep::Opened, AdShowStep::Closed}, 2.0));
    int rewarded = 0;
    m().ShowRewarded(PlacementOrder::One, "shop", [&] { ++rewarded; });
    tw.StepSeconds(5.0);
    EXPECT_EQ(rewarded, 0);

    // No load call is needed, because the close of the unrewarded show has already started one.
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    m().ShowRewarded(PlacementOrder::One, "shop", [&] { ++rewarded; });
    // At 2.5 s the reward has been given but its continuation is not due until 2 + 1 = 3 s; the
    // next step reaches 3.5 s.
    tw.StepSeconds(2.5);  // reward at 2 s, its continuation 1 s later
    EXPECT_EQ(rewarded, 0);
    tw.StepSeconds(1.0);
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(tw.log().Contains("Admob_Rewarded reward-a claimed"));
}

TEST_F(AdsPlacementTest, ContinuationIsNotLostWhileTimeIsFrozen) {
    Start();
    engine::GameObject::Create("UILoading")->AddComponent<UILoadingController>();
    m().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    bool closed = false;
    // Frozen only after the load, so the test covers the show, the close and the delay. A
    // continuation timed with scaled time would never come due here.
    engine::Time::SetTimeScale(0.0f);
    m().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "pause", [&] { closed = true; });
    tw.StepSeconds(4.0);
    EXPECT_TRUE(closed);
    // The time scale is global, so it is put back for the tests that follow. The check above is
    // not fatal, so this line is reached even when it fails.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdsPlacementTest, RefusedConsentMeansNoSdkStartNoRequestsAndAFacadeThatStillStarts) {
    // Describes a user in the EEA who dismisses the form, which leaves consent required and not
    // given. It has to be set before Start, because the consent answer decides whether the SDK is
    // initialised.
    engine::ConsentBehaviour b;
    b.region = engine::DebugGeography::EEA;
    b.form = engine::ConsentBehaviour::FormAnswer::Dismiss;
    ads.consent().SetBehaviour(b);
    Start();
    // Start succeeds although the network reports Failed: the facade has to come up without ads so
    // that callers can go on using it.
    EXPECT_EQ(ads.network().status(), InitiationStatus::Failed);
    EXPECT_TRUE(tw.log().Contains("UMP UMP ConsentStatus --> Required CanRequestAds: FALSE --> NOT INIT"));
    EXPECT_EQ(ads.sdk().journal().Count("Initialize"), 0u);
    m().LoadInterstitial(AdsType::InterOpen, PlacementOrder::One);
    m().LoadBanner(PlacementOrder::One);
    // Loads without an SDK must still end in LoadNotAvailable, or a caller waiting for an outcome
    // would wait forever. The empty request list below shows that they end without asking the SDK.
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::InterOpen, AdsEvents::LoadNotAvailable, 100));
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Banner, AdsEvents::LoadNotAvailable, 2000));
    EXPECT_TRUE(ads.sdk().Requests().empty());
}

TEST_F(AdsPlacementTest, AnExpiredHeldAdIsDestroyedAndReloadedInsteadOfJamming) {
    Start();
    // The ad expires 10 s after its fill, and the 11 s step below takes it past that point while
    // the status still says it is loaded.
    ads.sdk().behaviour().QueueLoad("appopen-a", AdLoadOutcome::Fill().ExpiringAfter(10.0));
    m().LoadAppOpen(PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::AppOpen, AdsEvents::LoadAvailable));
    // Fetched before the show, since the controller drops this ad and the test could no longer ask
    // whether it was destroyed.
    auto expired = ads.network().appOpenList[0]->heldAd();
    tw.StepSeconds(11.0);
    ads.network().ShowAppOpen(PlacementOrder::One, "p");
    EXPECT_TRUE(expired->destroyed());
    // Checked without a step: the same call that finds the ad expired destroys it and sends the
    // new request.
    EXPECT_EQ(Status(AdsType::AppOpen), AdsEvents::LoadRequest);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::AppOpen, AdsEvents::LoadAvailable));
}

// An interstitial pauses the application, and its end looks like an ordinary resume, which would
// normally bring up an app-open ad. The test has both ads loaded so that the app-open ad could be
// shown if that resume were not told apart.
TEST_F(AdsPlacementTest, TheResumeThatEndsOurOwnAdShowsNoAppOpenButALaterResumeDoes) {
    Start();
    m().LoadAppOpen(PlacementOrder::One);
    m().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::AppOpen, AdsEvents::LoadAvailable));
    m().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "t", nullptr);
    tw.StepFrames(2);
    EXPECT_TRUE(tw.world().applicationPaused());
    tw.StepSeconds(3.0);
    EXPECT_FALSE(tw.world().applicationPaused());
    EXPECT_EQ(Status(AdsType::AppOpen), AdsEvents::LoadAvailable);  // not shown over the close

    // Without this wait the time since the interstitial would still hold back the app-open ad, and
    // the last check would fail for that reason.
    tw.StepSeconds(25.0);  // gate open again
    // A pause and resume with no ad of our own behind it, as when the user leaves the application
    // and comes back.
    tw.world().SetApplicationPaused(true);
    tw.world().SetApplicationPaused(false);
    tw.StepFrames(3);
    EXPECT_EQ(Status(AdsType::AppOpen), AdsEvents::ShowSuccess);
}

TEST_F(AdsPlacementTest, BannerShowHideReloadAndARefreshWhileShowingKeepsItUp) {
    Start();
    m().LoadBanner(PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Banner, AdsEvents::LoadAvailable));
    auto view = ads.network().bannerList[0]->bannerView();
    EXPECT_FALSE(view->visible());  // loaded hidden
    m().ShowBanner(PlacementOrder::One, "garage");
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(view->position(), engine::AdPosition::Bottom);

    // The view loads a new ad on its own while it is up. That load must neither hide the banner
    // nor set the status back to LoadAvailable, because HideBanner acts only on a banner that
    // counts as showing.
    view->Refresh();
    tw.StepSeconds(1.0);
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(Status(AdsType::Banner), AdsEvents::ShowSuccess);

    m().HideBanner(PlacementOrder::One);
    // The local variable still refers to the old view; hiding destroys it and requests a new one
    // in the same call.
    EXPECT_TRUE(view->destroyed());
    EXPECT_EQ(Status(AdsType::Banner), AdsEvents::LoadRequest);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Banner, AdsEvents::LoadAvailable));
    // The view is fetched again because the reload made a new one, which starts hidden like the
    // first.
    EXPECT_FALSE(ads.network().bannerList[0]->bannerView()->visible());

    // Cleared so that the message below can only come from the second hide, which finds a loaded
    // but hidden banner and leaves it alone.
    tw.log().Clear();
    m().HideBanner(PlacementOrder::One);
    EXPECT_TRUE(tw.log().Contains("Admob_Banner  is not showing --> return"));
    EXPECT_EQ(Status(AdsType::Banner), AdsEvents::LoadAvailable);
}

// The status is read straight after the hide, with no step between: the ordinary format is already
// requesting again, while the splash format stays at Close.
TEST_F(AdsPlacementTest, MrecOpenHidesWithoutReloadWhileTheOrdinaryMrecReloads) {
    Start();
    const std::pair<AdsType, AdsEvents> cases[] = {{AdsType::Mrec, AdsEvents::LoadRequest},
                                                   {AdsType::MrecOpen, AdsEvents::Close}};
    for (auto [t, afterHide] : cases) {
        m().LoadMrec(t, PlacementOrder::One);
        ASSERT_TRUE(ads.StepUntilStatus(t, AdsEvents::LoadAvailable));
        m().ShowMrec(t, PlacementOrder::One, MrecPos::Center, {}, "m");
        m().HideMrec(t, PlacementOrder::One);
        EXPECT_EQ(Status(t), afterHide) << ToString(t);
    }
}

TEST_F(AdsPlacementTest, NativeOverlayDestroysItsAdBeforeReloadingAfterAClose) {
    Start();
    m().LoadNativeOverlay(PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::NativeOverlay, AdsEvents::LoadAvailable));
    // The script has a click but no close step; the overlay is closed as a result of the click.
    ads.sdk().behaviour().QueueShow("native-a", AdShowOutcome::Steps({AdShowStep::Impression, AdShowStep::Clicked}, 2.0));
    m().ShowNativeOverlay(PlacementOrder::One, "n");
    // Held across the close so that the old ad can be checked as destroyed and compared with its
    // replacement.
    auto first = ads.network().nativeOverlayList[0]->nativeOverlayAd();
    EXPECT_EQ(first->style().TemplateId, "small");
    tw.StepSeconds(2.5);  // clicked, opened, closed
    EXPECT_TRUE(first->destroyed());
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::NativeOverlay, AdsEvents::LoadAvailable));
    EXPECT_NE(ads.network().nativeOverlayList[0]->nativeOverlayAd(), first);
}

// offset and expected use the scaled units of the result, not pixels.
struct AnchorCase {
    MrecPos anchor;
    Vector2Int offset;
    Vector2Int expected;
};

// Pixels are divided by the scale first: W = 1080/3 - 900/3 = 60 and H = 2160/3 - 750/3 = 470 are
// the free space around the ad. The anchor takes none, half or all of each, so Center gives (30,
// 235), and the offset is added afterwards: BottomRight with (-10, -20) gives (60 - 10, 470 - 20)
// = (50, 450). None ignores the offset and gives (0, 0).
TEST(AdmobMrecPlacement, AnchorTable) {
    // Safe area 1080 x 2160 px, scale 3, ad 900 x 750 px: W = 60, H = 470.
    const AnchorCase cases[] = {
        {MrecPos::TopLeft, {5, 7}, {5, 7}},       {MrecPos::Top, {0, 0}, {30, 0}},
        {MrecPos::TopRight, {0, 0}, {60, 0}},     {MrecPos::CenterLeft, {0, 0}, {0, 235}},
        {MrecPos::Center, {0, 0}, {30, 235}},     {MrecPos::CenterRight, {0, 0}, {60, 235}},
        {MrecPos::BottomLeft, {0, 0}, {0, 470}},  {MrecPos::Bottom, {0, 0}, {30, 470}},
        {MrecPos::BottomRight, {-10, -20}, {50, 450}}, {MrecPos::None, {9, 9}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdmobMrecController::Place(c.anchor, c.offset, 3.0f, 900.0f, 750.0f, 1080.0f, 2160.0f), c.expected)
            << ToString(c.anchor);
}

}  // namespace
