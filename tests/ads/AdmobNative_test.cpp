// The native ad view drawn by our UI: filling the template, impression and click tracking, the
// refresh while shown, hiding, failures with their retries, and the placement it picks.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdmobNativeController.h"
#include "content/NativeAdTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/sdk/AdsNativeAd.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using engine::AdLoadOutcome;
using engine::AdShowOutcome;
using engine::AdShowStep;
using engine::UiDriver;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

// Fixture for one view in one simulated world. A test builds the view with MakeView, starts it
// with LoadAds, then steps simulated time until Status() reaches the state it wants. The status is
// the main thing checked; the log, the request list and the UI paths confirm it.
class NativeViewTest : public ::testing::Test {
protected:
    void SetUp() override { engine::UiFactory::EventSystemObject(); }
    // ScriptAssets is static, so scripted assets would outlive the fixture and reach the next
    // test's ads. Clearing them here keeps the tests independent of their order.
    void TearDown() override { engine::NativeAd::ScriptAssets("native-a", std::nullopt); }

    // The canvas is named "Screen" because the UiDriver paths in these tests start with it. The
    // view belongs to its game object, so the returned pointer is good only until that object is
    // destroyed.
    AdmobNativeController* MakeView(NativeAdViewOptions o = {}) {
        AdmobNativeController* view = nullptr;
        {
            engine::Batch batch;
            engine::GameObject* canvas = engine::UiFactory::Canvas("Screen", {1920.0f, 1080.0f}, 1.0f);
            view = BuildNativeAdView(canvas, o);
        }
        // The batch scope has closed by now. This one step runs before the caller sees the view,
        // so tests can check its initial state before they load anything.
        tw.Step();
        return view;
    }
    // Gives false when the status is not reached within the frame limit. Wait for an intermediate
    // status first if the view may already be in the one wanted, or an old state can satisfy the
    // wait.
    bool StepUntil(AdmobNativeController* v, AdsEvents s, int frames = 3000) {
        return tw.StepUntil([v, s] { return v->Status() == s; }, frames);
    }
    bool ContainerShown(const std::string& name = "nativeAds") { return UiDriver::IsActive("Screen/" + name + "/container"); }
    // Summed over the three units, so a count does not depend on which unit a refresh or retry
    // asked for.
    std::size_t Requests() { return ads.sdk().RequestCount("native-a") + ads.sdk().RequestCount("native-b") +
                                    ads.sdk().RequestCount("native-c"); }

    // Declared before the harness, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    TestWorld tw;
    AdsHarness ads{tw};
};

TEST_F(NativeViewTest, ALoadedAdFillsTheTemplateAndCountsItsImpressionOnce) {
    ASSERT_TRUE(ads.Start());
    AdmobNativeController* view = MakeView();
    EXPECT_FALSE(ContainerShown());  // hidden while nothing is loaded
    EXPECT_EQ(view->timeAutoReload, 15.0f);
    EXPECT_EQ(view->placement.stringIDs.front(), "native-a");
    view->LoadAds();
    // No ShowAds call is needed: a view that has not been hidden shows its ad as soon as the load
    // succeeds.
    ASSERT_TRUE(StepUntil(view, AdsEvents::ShowSuccess));
    EXPECT_TRUE(ContainerShown());
    EXPECT_EQ(UiDriver::TextOf("Screen/nativeAds/container/adHeadline"), "Moto Metro Test Ad");
    EXPECT_EQ(UiDriver::TextOf("Screen/nativeAds/container/advertiser"), "Stand-in Ads");
    EXPECT_EQ(UiDriver::TextOf("Screen/nativeAds/container/price"), "FREE");
    EXPECT_EQ(UiDriver::TextOf("Screen/nativeAds/container/callToAction/callToActionText"), "install");
    EXPECT_FLOAT_EQ(UiDriver::FillOf("Screen/nativeAds/container/starBar/fill"), 0.9f);
    // The image shows the ad's own picture; the click area is the image's width by the banner height.
    const engine::Sprite& sprite = view->adImage->sprite();
    // Asserted first, so the comparison below cannot pass by matching two missing textures.
    ASSERT_TRUE(engine::CanvasRenderer::SpriteTexture(sprite.id));
    EXPECT_EQ(engine::CanvasRenderer::SpriteTexture(sprite.id), view->_nativeAd->GetImageTextures().front());
    EXPECT_EQ(view->adImageCollider->size, (engine::Vector2{580.0f, 140.0f}));
    EXPECT_EQ(view->_nativeAd->Registered().size(), 9u);

    // Several frames with the ad up, so an impression recorded per frame would give a count above
    // one.
    tw.StepFrames(5);
    EXPECT_EQ(tw.log().Count("Native ad recorded an impression."), 1u);
    EXPECT_TRUE(tw.log().Contains("LogImpressionData: valueMicros 12000"));
    EXPECT_TRUE(ads.LastEvent("Native_ShowSuccess"));
    EXPECT_TRUE(tw.log().Contains("Admob_Native | ShowSuccess | native-a | default"));

    // Its own pictures go when the ad goes.
    const std::string id = sprite.id;
    // The id was copied beforehand because sprite refers to the image's current sprite, which the
    // hide replaces with the default one.
    view->HideAds();
    EXPECT_FALSE(engine::CanvasRenderer::SpriteTexture(id));
    EXPECT_EQ(view->adImage->sprite(), view->defaultAdImageSprite);
}

TEST_F(NativeViewTest, AssetsShapeTheTemplateTable) {
    ASSERT_TRUE(ads.Start());
    struct Case {
        const char* name;
        std::optional<double> rating;
        const char* cta;
        float bannerHeight;
        float fill;
        engine::Vector2 collider;
    };
    // The fill is the rating over five: 4.5 gives 0.9 and 3.0 gives 0.6. A missing or zero rating
    // falls back to 0.85. The click area takes its height from the banner setting, and a height of
    // 0 leaves it at 1 by 1.
    const Case cases[] = {
        {"four and a half stars", 4.5, "INSTALL", 140.0f, 0.9f, {580.0f, 140.0f}},
        {"five stars fill the bar", 5.0, "Open", 90.0f, 1.0f, {580.0f, 90.0f}},
        {"no rating", std::nullopt, "DOWNLOAD NOW", 140.0f, 0.85f, {580.0f, 140.0f}},
        {"zero stars", 0.0, "PLAY", 140.0f, 0.85f, {580.0f, 140.0f}},
        {"a banner height of 0 leaves the click area", 3.0, "GET", 0.0f, 0.6f, {1.0f, 1.0f}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::NativeAdAssets assets;
        assets.starRating = c.rating;
        assets.callToAction = c.cta;
        // Both the assets and the banner height are set before the view is built and loaded, so
        // each row's ad is filled from its own values.
        engine::NativeAd::ScriptAssets("native-a", assets);
        ads.manager().adsConfigs.adNativeBannerHeight = c.bannerHeight;
        // Views of earlier rows stay in the world, so each row gets its own name.
        const std::string name = "view" + std::to_string(n++);
        AdmobNativeController* view = MakeView({name});
        view->LoadAds();
        ASSERT_TRUE(StepUntil(view, AdsEvents::ShowSuccess));
        EXPECT_NEAR(view->starFilling->fillAmount(), c.fill, 1e-6);
        std::string lower = c.cta;
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(view->callToActionText->text(), lower);
        EXPECT_EQ(view->adImageCollider->size, c.collider);
    }
    // NaN fails every ordered comparison, so a guard that only tests for "zero or less" would let
    // it through to the bar. A negative rating must not be divided either: -2 would give -0.4.
    EXPECT_FLOAT_EQ(AdmobNativeController::StarFill(std::nan("")), 0.85f);
    EXPECT_FLOAT_EQ(AdmobNativeController::StarFill(-2.0), 0.85f);
}

TEST_F(NativeViewTest, AShownAdIsReplacedEveryReloadPeriodUntilAClickStopsIt) {
    ASSERT_TRUE(ads.Start());
    AdmobNativeController* view = MakeView();
    int clicks = 0;
    view->onClick = [&] { ++clicks; };
    view->LoadAds();
    ASSERT_TRUE(StepUntil(view, AdsEvents::ShowSuccess));
    // Kept so the old ad can still be asked whether it was destroyed once the view has moved on to
    // another.
    auto first = view->_nativeAd;
    const double shownAt = engine::Time::realtimeSinceStartup();
    // The refresh: the template goes for the length of the load, then a new ad is shown.
    ASSERT_TRUE(tw.StepUntil([&] { return view->Status() == AdsEvents::LoadRequest; }));
    // 15 seconds is the view's timeAutoReload, counted from the moment the ad was shown.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - shownAt, 15.0, 0.05);
    EXPECT_FALSE(ContainerShown());
    ASSERT_TRUE(StepUntil(view, AdsEvents::ShowSuccess));
    EXPECT_NE(view->_nativeAd, first);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(Requests(), 2u);

    // A click on the call-to-action is the ad's click; the advertiser's page stays open a while.
    ads.sdk().behaviour().QueueShow("native-a", AdShowOutcome::Steps({AdShowStep::Impression}, 100.0));
    view->ShowAds();  // already showing: refused
    EXPECT_TRUE(tw.log().Contains("Admob_Native is showing --> return"));
    auto clicked = view->_nativeAd;
    tw.StepSeconds(20.0);  // a refresh in between, so the queued show applies to the ad now up
    ASSERT_TRUE(StepUntil(view, AdsEvents::ShowSuccess));
    // Read again, since the refresh has replaced the ad that was up.
    clicked = view->_nativeAd;
    tw.StepFrames(2);
    ASSERT_TRUE(UiDriver::Press("Screen/nativeAds/container/callToAction"));
    ASSERT_TRUE(StepUntil(view, AdsEvents::Click, 60));
    EXPECT_EQ(clicks, 1);
    // The baseline is taken after the click, so the requests of the earlier refreshes do not
    // count.
    const std::size_t before = Requests();
    tw.StepSeconds(30.0);  // two reload periods: the clicked ad stays
    EXPECT_EQ(view->_nativeAd, clicked);
    EXPECT_TRUE(ContainerShown());
    EXPECT_EQ(Requests(), before);
    // When the page closes, the view loads a fresh ad.
    tw.StepSeconds(75.0);
    // 30 + 75 = 105 seconds have passed since the click, more than the 100 given to the queued
    // show, so the page has closed.
    EXPECT_GT(Requests(), before);
    EXPECT_NE(view->_nativeAd, clicked);
}

TEST_F(NativeViewTest, AHiddenViewLoadsWithoutShowingUntilAShow) {
    ASSERT_TRUE(ads.Start());
    AdmobNativeController* view = MakeView();
    view->LoadAds();
    ASSERT_TRUE(StepUntil(view, AdsEvents::ShowSuccess));
    // Hiding drops the ad and also starts the next load by itself, which is why LoadAvailable
    // follows without another LoadAds.
    view->HideAds();
    EXPECT_FALSE(ContainerShown());
    EXPECT_TRUE(view->isCLosedByHide);
    ASSERT_TRUE(StepUntil(view, AdsEvents::LoadAvailable));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "Admob_Native last closed by Hide() --> return"));
    // Longer than the 15-second reload period: an ad that is loaded but not shown is neither shown
    // nor replaced by the timer.
    tw.StepSeconds(20.0);
    EXPECT_FALSE(ContainerShown());
    EXPECT_EQ(view->Status(), AdsEvents::LoadAvailable);
    view->ShowAds();
    // Checked without a step in between: showing a ready ad takes effect within the call, which
    // also clears the hide flag.
    EXPECT_EQ(view->Status(), AdsEvents::ShowSuccess);
    EXPECT_FALSE(view->isCLosedByHide);
    EXPECT_TRUE(ContainerShown());
}

TEST_F(NativeViewTest, AViewClosedByAHideStaysHiddenWhenTheNextLoadFails) {
    ASSERT_TRUE(ads.Start());
    // With default options a failed load leaves the template hidden. These options let a failure
    // show it, so only the earlier hide can keep it away here.
    AdmobNativeController* view = MakeView({"nativeAds", NativeAdLayout::Banner, PlacementOrder::One, "default", true, true});
    view->LoadAds();
    ASSERT_TRUE(StepUntil(view, AdsEvents::ShowSuccess));
    // Queued before the hide, because the hide itself starts the load that has to fail.
    ads.sdk().behaviour().QueueLoad("native-a", AdLoadOutcome::Error("No fill."));
    view->HideAds();
    ASSERT_TRUE(StepUntil(view, AdsEvents::LoadFail));
    EXPECT_FALSE(ContainerShown());
    // Without a hide, the same failure shows the template with its default pictures.
    view->isCLosedByHide = false;
    ads.sdk().behaviour().SetUnit("native-b", {AdLoadOutcome::Error("No fill."), {}});
    // The status is still LoadFail from the previous attempt. Waiting for the new request first
    // makes the next wait see the new failure, which comes from native-b.
    ASSERT_TRUE(StepUntil(view, AdsEvents::LoadRequest));
    ASSERT_TRUE(StepUntil(view, AdsEvents::LoadFail));
    EXPECT_TRUE(ContainerShown());
    EXPECT_EQ(view->adIcon->sprite(), view->defaultAdIconSprite);
}

TEST_F(NativeViewTest, FailedLoadsRetryThenTryAgainEveryThirtySeconds) {
    ASSERT_TRUE(ads.Start());
    // All three units must fail, since the retries move on from one unit to the next.
    for (const char* u : {"native-a", "native-b", "native-c"}) ads.sdk().behaviour().SetUnit(u, {AdLoadOutcome::Error("No fill."), {}});
    AdmobNativeController* view = MakeView();
    const double t0 = engine::Time::realtimeSinceStartup();
    view->LoadAds();
    ASSERT_TRUE(StepUntil(view, AdsEvents::LoadNotAvailable));
    auto requests = ads.sdk().Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Each failed load takes about 0.5 seconds, and the waits between are 5 and then 10. So the
    // requests go out at 0, 0.5 + 5 = 5.5 and 5.5 + 0.5 + 10 = 16, and the view gives up at 16.5.
    EXPECT_NEAR(requests[1].time - requests[0].time, 5.5, 0.05);
    EXPECT_NEAR(requests[2].time - requests[0].time, 16.0, 0.05);
    EXPECT_EQ(requests[2].unitId, "native-c");
    const double gaveUp = engine::Time::realtimeSinceStartup();
    EXPECT_NEAR(gaveUp - t0, 16.5, 0.05);
    ASSERT_TRUE(tw.StepUntil([&] { return ads.sdk().Requests().size() == 4; }));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - gaveUp, 30.0, 0.05);
    EXPECT_FALSE(ContainerShown());  // the template does not show on failure unless told to

    // A show before any ad is ready starts a load.
    view->ShowAds();
    EXPECT_TRUE(tw.log().Contains("Admob_Native is not ready --> Load Ads"));

    // A destroyed screen stops the cycle.
    engine::DestroyImmediate(view->gameObject());
    // Counted after the destruction, when view is no longer usable. The 120 seconds that follow
    // span four 30-second retry periods, so a surviving timer would add requests.
    const std::size_t n = ads.sdk().Requests().size();
    tw.StepSeconds(120.0);
    EXPECT_EQ(ads.sdk().Requests().size(), n);
}

// These cases do without the fixture because each needs its own settings in place before the
// harness is constructed.
TEST(NativeViewPlacement, TheOrderPicksAConfiguredPlacementOrNone) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> placements;
        PlacementOrder order;
        std::string unit;  // empty: no placement
    };
    const Case cases[] = {
        {"Three with two placements uses the second", {{"n1"}, {"n2"}}, PlacementOrder::Three, "n2"},
        {"One uses the first", {{"n1"}, {"n2"}}, PlacementOrder::One, "n1"},
        {"none configured", {}, PlacementOrder::One, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        auto settings = AdsHarness::TestSettings();
        // The test settings bring their own placements; without the clear, the row's would be
        // appended after them and the order would pick the wrong one.
        settings->ADMOB_Android.nativeIds.clear();
        for (auto& ids : c.placements) settings->ADMOB_Android.nativeIds.push_back(Placement{ids});
        AdsHarness ads{tw, settings};
        ASSERT_TRUE(ads.Start());
        AdmobNativeController* view = nullptr;
        {
            engine::Batch batch;
            view = BuildNativeAdView(engine::UiFactory::Canvas("Screen"), {"nativeAds", NativeAdLayout::Rectangle, c.order});
        }
        tw.Step();
        view->LoadAds();
        // Enough for the first request to go out, yet shorter than the first retry wait and the
        // reload period, so exactly one is expected.
        tw.StepSeconds(1.0);
        if (c.unit.empty()) {
            EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "Admob_Native UnitId NULL or Empty --> return"));
            EXPECT_TRUE(ads.sdk().Requests().empty());
        } else {
            ASSERT_EQ(ads.sdk().Requests().size(), 1u);
            EXPECT_EQ(ads.sdk().Requests()[0].unitId, c.unit);
        }
    }
}

TEST(NativeViewPlacement, LoadsFailAtOnceWhileTheAdsSdkHasNotStarted) {
    TestWorld tw;
    AdsHarness ads{tw};  // never started: the network has not started the SDK
    AdmobNativeController* view = nullptr;
    {
        engine::Batch batch;
        view = BuildNativeAdView(engine::UiFactory::Canvas("Screen"), {});
    }
    tw.Step();
    view->LoadAds();
    // Read right after the call with no step: the refusal is immediate and no request reaches the
    // SDK.
    EXPECT_EQ(view->Status(), AdsEvents::LoadFail);
    EXPECT_TRUE(tw.log().Contains("Error: Ads SDK not started"));
    EXPECT_TRUE(ads.sdk().Requests().empty());
}

}  // namespace
