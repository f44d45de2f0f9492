// Paths around the happy one: late answers for gone controllers, failed refreshes on screen,
// a missing settings asset, the native overlay's placement, which formats move the time gate,
// the rewarded toast and a continuation superseded by a newer overlay.
#include <functional>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "base/UILoadingController.h"
#include "base/UIToatsController.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using engine::AdLoadOutcome;
using engine::AdShowOutcome;
using engine::AdShowStep;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

// Ad answers are scripted to arrive late, fail or come in an awkward order, and the tests check
// that the controllers, placements and continuations survive it. Small helpers map a format to its
// manager call and its controller, so that one test body can run over several formats. Scripts are
// queued per ad unit and must be queued before the load, refresh or show that uses them. Where a
// test needs a toast or a loading overlay, it builds one by hand, and the manager's flow then runs
// through it.
AdsEvents StatusOf(AdsHarness& ads, AdsType t) { return ads.manager().GetAdsStatus(t, PlacementOrder::One); }

// Continuations are passed as null, so the full-screen formats are also shown without a callback
// to run. The default branch treats the type as an MREC and places it in the centre.
void Show(AdsHarness& ads, AdsType t) {
    AdsManager& m = ads.manager();
    switch (t) {
        case AdsType::Interstitial:
        case AdsType::InterOpen: m.ShowInterstitial(t, PlacementOrder::One, "t", nullptr); break;
        case AdsType::Rewarded: m.ShowRewarded(PlacementOrder::One, "t", nullptr); break;
        case AdsType::AppOpen: m.ShowAppOpen(PlacementOrder::One, "t"); break;
        case AdsType::Banner: m.ShowBanner(PlacementOrder::One, "t"); break;
        case AdsType::NativeOverlay: m.ShowNativeOverlay(PlacementOrder::One, "t"); break;
        default: m.ShowMrec(t, PlacementOrder::One, MrecPos::Center, {}, "t"); break;
    }
}

// Reaches into the network for the first controller of a format. It covers the four formats of the
// late-answer test; a type without a case would return the native overlay's object.
engine::GameObject* ControllerObject(AdmobNetworkController& n, AdsType t) {
    switch (t) {
        case AdsType::Interstitial: return n.interList[0]->gameObject();
        case AdsType::Rewarded: return n.rewardedList[0]->gameObject();
        case AdsType::AppOpen: return n.appOpenList[0]->gameObject();
        default: return n.nativeOverlayList[0]->gameObject();
    }
}

TEST(AdsMends, ALateAnswerForAGoneControllerIsDestroyed) {
    const std::pair<AdsType, const char*> cases[] = {{AdsType::Interstitial, "DestroyInterstitial"},
                                                     {AdsType::Rewarded, "DestroyRewarded"},
                                                     {AdsType::AppOpen, "DestroyAppOpen"},
                                                     {AdsType::NativeOverlay, "DestroyNativeOverlay"}};
    for (auto [type, destroyCall] : cases) {
        SCOPED_TRACE(ToString(type));
        TestWorld tw;
        AdsHarness ads{tw};
        ASSERT_TRUE(ads.Start());
        // An answer is held back for all four units, although each round loads a single one. The
        // held load stays open until the test completes it by its id.
        for (const char* u : {"inter-a", "reward-a", "appopen-a", "native-a"})
            ads.sdk().behaviour().QueueLoad(u, AdLoadOutcome::Held());
        ads.Load(type);
        auto held = ads.sdk().HeldLoads();
        ASSERT_EQ(held.size(), 1u);
        // Immediate destruction matters: the controller must be gone before the answer arrives in
        // the next call.
        engine::DestroyImmediate(ControllerObject(ads.network(), type));
        // A filled ad now arrives with no controller to own it. The answer must destroy it, once,
        // or the ad would stay alive in the SDK with nobody to release it.
        ads.sdk().CompleteHeld(held[0].id, AdLoadOutcome::Fill());
        tw.StepFrames(3);
        EXPECT_EQ(ads.sdk().journal().Count(destroyCall), 1u);
    }
}

TEST(AdsMends, AFailedRefreshOnAShowingBannerOrMrecKeepsItUp) {
    for (AdsType type : {AdsType::Banner, AdsType::Mrec}) {
        SCOPED_TRACE(ToString(type));
        TestWorld tw;
        AdsHarness ads{tw};
        ASSERT_TRUE(ads.Start());
        ads.Load(type);
        ASSERT_TRUE(ads.StepUntilStatus(type, AdsEvents::LoadAvailable));
        Show(ads, type);
        // The cast gives both branches the same type, so that one reference can stand for a banner
        // or an MREC controller.
        auto& c = type == AdsType::Banner ? *ads.network().bannerList[0].Get()
                                          : static_cast<AdmobBannerController&>(*ads.network().mrecList[0].Get());
        // Kept so that the later comparison can tell the original view from a replacement that
        // merely looks the same.
        auto view = c.bannerView();
        const std::string unit = view->unitId();
        ads.sdk().behaviour().QueueLoad(unit, AdLoadOutcome::Error("No fill."));
        view->Refresh();
        tw.StepSeconds(20.0);  // past any retry a failure would have scheduled
        EXPECT_TRUE(view->visible());
        EXPECT_FALSE(view->destroyed());
        EXPECT_EQ(c.bannerView(), view);
        EXPECT_EQ(StatusOf(ads, type), AdsEvents::ShowSuccess);
        // The two requests are the first load and the refresh. A third would mean that the failure
        // had been handled like a failed load, with a retry.
        EXPECT_EQ(ads.sdk().RequestCount(unit), 2u);
        EXPECT_TRUE(tw.log().Contains("refresh failed while showing: No fill."));
    }
}

// Points the resources at an empty folder for the life of the object.
class NoResources {
public:
    // The old root is saved in the initializer list, before the body replaces it. The settings
    // instance is reset so that the next access looks in the empty folder instead of reusing one
    // already loaded.
    explicit NoResources(const std::filesystem::path& empty) : saved_(engine::Resources::Root()) {
        engine::Resources::SetRoot(empty);
        AdsSettings::ResetInstance();
    }
    ~NoResources() {
        engine::Resources::SetRoot(saved_);
        AdsSettings::ResetInstance();
    }

private:
    std::filesystem::path saved_;
};

TEST(AdsMends, AMissingSettingsAssetLogsAndEndsFailedAndLaterCallsDoNothing) {
    TestWorld tw;
    // Declared after the world, so it is destroyed first and puts the old root back before the
    // world goes.
    NoResources none(tw.dataDir());
    auto* go = engine::GameObject::Create("AdsManager");
    AdsManager* m = go->AddComponent<AdsManager>();
    // A network controller is present as a child, yet the manager still reports no networks:
    // without the settings the start ends before using it.
    engine::GameObject::Create("net", go)->AddComponent<AdmobNetworkController>();
    tw.Step();
    m->StartRoutine(m->DoInit());
    tw.StepFrames(3);
    EXPECT_EQ(m->status(), InitiationStatus::Failed);
    EXPECT_TRUE(tw.log().Contains("[AdsManager] AdsSettings NULL --> Please creat from Ads Manager/Ads Settings"));
    EXPECT_TRUE(tw.log().Contains("AdsManager------: AdsNetworks NULL or Empty --> return"));
    EXPECT_EQ(m->GetAdsStatus(AdsType::InterOpen, PlacementOrder::One), AdsEvents::None);
    m->LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    // The message differs from the one logged before a start, so the log tells a failed start from
    // a missing one.
    EXPECT_TRUE(tw.log().Contains("AdsManager------: AdsManager initial failed"));
    EXPECT_TRUE(engine::AdsSdk::Get().Requests().empty());
}

struct OverlayCase {
    MrecPos anchor;
    Vector2Int offset;
    Vector2Int expected;
};

// W and H are the space left beside and below the template: 360 - 300 = 60, and 360 / 0.5 - 250 =
// 470. Left, centre and right start from 0, 30 and 60; top, centre and bottom from 0, 235 and 470.
// The x offset is added and the y offset subtracted, because the result's y runs downwards:
// BottomRight with {-10, -20} gives (50, 490). None ignores the offset and gives (0, 0).
TEST(AdsMends, NativeOverlayPlacementTable) {
    TestWorld tw;
    AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    ads.Load(AdsType::NativeOverlay);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::NativeOverlay, AdsEvents::LoadAvailable));
    AdmobNativeOverlayController& c = *ads.network().nativeOverlayList[0].Get();
    c.RenderAd();  // a 300 x 250 dp template
    auto ad = c.nativeOverlayAd();

    // Scale 3, safe width 360 dp, safe area 1080 x 2160 px (ratio 0.5): W = 60, H = 470.
    engine::Screen::SetSafeArea({0, 0, 1080, 2160});
    ads.sdk().SetDevice(3.0f, 360);
    const OverlayCase cases[] = {
        {MrecPos::TopLeft, {5, 7}, {5, -7}},        {MrecPos::Top, {5, 7}, {35, -7}},
        {MrecPos::TopRight, {5, 7}, {65, -7}},      {MrecPos::CenterLeft, {5, 7}, {5, 228}},
        {MrecPos::Center, {0, 0}, {30, 235}},       {MrecPos::CenterRight, {5, 7}, {65, 228}},
        {MrecPos::BottomLeft, {5, 7}, {5, 463}},    {MrecPos::Bottom, {5, 7}, {35, 463}},
        {MrecPos::BottomRight, {-10, -20}, {50, 490}}, {MrecPos::None, {9, 9}, {0, 0}},
    };
    for (const auto& k : cases) {
        // The same ad is moved again for each row, so a position must replace the previous one and
        // not add to it.
        c.SetAdCustomPosition(k.anchor, k.offset);
        EXPECT_EQ((Vector2Int{ad->x(), ad->y()}), k.expected) << ToString(k.anchor);
    }
    EXPECT_TRUE(tw.log().Contains("Overlay device safe width 360"));
    EXPECT_TRUE(tw.log().Contains("Overlay screen ratio safe area 0.5"));

    // No safe width from the device: 832 dp, and a degenerate safe area counts as square.
    engine::Screen::SetSafeArea({0, 0, 0, 2160});
    ads.sdk().SetDevice(3.0f, 0);
    c.SetAdCustomPosition(MrecPos::Center, {0, 0});
    // With 832 dp and a ratio of 1, the free space is 832 - 300 = 532 by 832 - 250 = 582, and half
    // of each gives (266, 291).
    EXPECT_EQ((Vector2Int{ad->x(), ad->y()}), (Vector2Int{266, 291}));
    EXPECT_TRUE(tw.log().Contains("Overlay device safe width 832"));
    // The safe area is set through static calls, so it is put back for whatever runs after this
    // test.
    engine::Screen::ResetSafeArea();
}

TEST(AdsMends, OnlyShownFullScreenFormatsMoveTheTimeGate) {
    const std::pair<AdsType, bool> cases[] = {
        {AdsType::Interstitial, true}, {AdsType::Rewarded, true},  {AdsType::AppOpen, true},
        {AdsType::InterOpen, true},    {AdsType::Banner, false},   {AdsType::Mrec, false},
        {AdsType::MrecOpen, false},    {AdsType::NativeOverlay, false},
    };
    // Each format gets its own world: after one full-screen show the gate would be closed and
    // could refuse the next format in the table.
    for (auto [type, moves] : cases) {
        SCOPED_TRACE(ToString(type));
        TestWorld tw;
        AdsHarness ads{tw};
        ASSERT_TRUE(ads.Start());
        ads.Load(type);
        ASSERT_TRUE(ads.StepUntilStatus(type, AdsEvents::LoadAvailable));
        const double before = ads.manager().lastTimeShowAd();
        Show(ads, type);
        tw.StepFrames(3);
        EXPECT_EQ(StatusOf(ads, type), AdsEvents::ShowSuccess);
        EXPECT_EQ(ads.manager().lastTimeShowAd() > before, moves);
        // The gate is open after the start, so a format that leaves the time alone must leave it
        // open. Three frames are far too short for a closed gate to open again.
        EXPECT_EQ(ads.manager().IsTimeToShowAd(), !moves);
    }
}

UIToatsController* BuildToast() {
    auto* canvas = engine::UiFactory::Canvas("Overlays");
    engine::Batch batch;
    auto* area = engine::UiFactory::Stretched("toast", canvas);
    auto* toast = area->AddComponent<UIToatsController>();
    toast->_uiContentVerticalLayoutGroup = area->AddComponent<engine::VerticalLayoutGroup>();
    auto* box = engine::UiFactory::Node("box", area, {400, 80});
    toast->_canvasGroup = box->AddComponent<engine::CanvasGroup>();
    toast->_toastText = engine::UiFactory::TextNode("txt", box, "");
    return toast;
}

TEST(AdsMends, RewardedToastOnlyWhenNoAdIsReady) {
    TestWorld tw;
    AdsHarness ads{tw};
    UIToatsController* toast = BuildToast();
    ASSERT_TRUE(ads.Start());
    bool rewarded = false;
    ads.manager().ShowRewarded(PlacementOrder::One, "shop", [&] { rewarded = true; });
    // Read with no frame in between, so the text must be set during the show call itself.
    EXPECT_EQ(toast->_toastText->text(), "Ads not available");
    EXPECT_EQ(toast->_uiContentVerticalLayoutGroup->childAlignment, engine::TextAnchor::LowerCenter);

    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    // The text is emptied so that a second toast would be noticed; otherwise the old message would
    // still be there.
    toast->_toastText->SetText("");
    ads.manager().ShowRewarded(PlacementOrder::One, "shop", [&] { rewarded = true; });
    EXPECT_EQ(toast->_toastText->text(), "");
    tw.StepSeconds(4.0);
    EXPECT_TRUE(rewarded);
}

// The calling test ignores the returned pointer: having the overlay in the scene is enough for the
// continuations to run through it.
UILoadingController* BuildLoading() {
    auto* canvas = engine::UiFactory::Canvas("Loading");
    engine::Batch batch;
    auto* go = engine::UiFactory::Stretched("loading", canvas);
    auto* loading = go->AddComponent<UILoadingController>();
    auto* container = engine::UiFactory::Stretched("container", go);
    loading->container = container;
    loading->backgroundImg = engine::UiFactory::ImageNode("bg", container);
    loading->fillImg = engine::UiFactory::ImageNode("fill", container);
    loading->statusTxt = engine::UiFactory::TextNode("status", container, "");
    return loading;
}

// An interstitial's close continuation is still filling its overlay when a rewarded ad pays
// out: the newer overlay runs the older continuation at once instead of dropping it.
TEST(AdsMends, ACloseContinuationSupersededByARewardStillRuns) {
    TestWorld tw;
    AdsHarness ads{tw};
    BuildLoading();
    ASSERT_TRUE(ads.Start());
    ads.Load(AdsType::Interstitial);
    ads.Load(AdsType::Rewarded);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    // The two scripts make the overlap: the interstitial opens and closes, then the rewarded ad
    // pays while the first continuation is waiting. The rewarded script has no close step, so its
    // payout must follow from the reward alone.
    ads.sdk().behaviour().QueueShow("inter-a", AdShowOutcome::Steps({AdShowStep::Opened, AdShowStep::Closed}, 0.5));
    ads.sdk().behaviour().QueueShow("reward-a", AdShowOutcome::Steps({AdShowStep::Opened, AdShowStep::Reward}, 0.4));
    std::vector<std::string> order;
    ads.manager().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "t", [&] { order.push_back("close"); });
    // Closing an interstitial starts its reload, so LoadRequest is the sign that the close has
    // been handled.
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadRequest));  // closed, overlay filling
    const double closedAt = engine::Time::realtimeSinceStartup();
    ads.manager().ShowRewarded(PlacementOrder::One, "t", [&] { order.push_back("reward"); });
    ASSERT_TRUE(tw.StepUntil([&] { return order.size() == 1; }, 120));
    EXPECT_EQ(order[0], "close");
    // A close continuation normally follows after about a second. Running within 0.9 s shows that
    // the newer overlay triggered it.
    EXPECT_LT(engine::Time::realtimeSinceStartup() - closedAt, 0.9);  // run early, not lost
    ASSERT_TRUE(tw.StepUntil([&] { return order.size() == 2; }, 200));
    EXPECT_EQ(order[1], "reward");
    tw.StepSeconds(3.0);
    // Three more seconds would expose a continuation run twice, once early and again when its own
    // overlay would have finished.
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace

namespace {

// In a window the interstitial stays up until its close button is pressed; the continuation
// follows the close by the usual second.
TEST(AdsMends, AWindowedInterstitialWaitsForThePlayersClose) {
    TestWorld tw;
    AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    ads.sdk().SetFullScreenOverlay(true);
    ads.Load(AdsType::Interstitial);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    int closed = 0;
    ads.manager().ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "t", [&] { ++closed; });
    // Twice the 4 s in which other tests see an interstitial close by itself, so an automatic
    // close would show up here.
    tw.StepSeconds(8.0);
    EXPECT_EQ(StatusOf(ads, AdsType::Interstitial), AdsEvents::ShowSuccess);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(engine::UiDriver::Press("AdsSdkOverlay/closeButton"));
    tw.StepSeconds(0.5);
    // Half a second after the press the continuation must still be waiting. The next step brings
    // the total to 1.5 s, past the usual second, and it must have run once.
    EXPECT_EQ(closed, 0);
    tw.StepSeconds(1.0);
    EXPECT_EQ(closed, 1);
    // The game must not stay paused once the ad has gone.
    EXPECT_FALSE(tw.world().applicationPaused());
}

}  // namespace

namespace {

// A second show asked for while a rewarded ad is up (a double tap on a video button) leaves
// that ad alone: it pays and closes, the placement reloads, and the next video shows and pays.
TEST(AdsMends, AShowAskedForWhileAnAdIsUpKeepsThePlacementWorking) {
    TestWorld tw;
    AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    ads.Load(AdsType::Rewarded);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    int paid = 0;
    // Each call passes a new continuation that adds to the same counter, so a payout for the wrong
    // request would change the total.
    auto show = [&] { ads.manager().ShowRewarded(PlacementOrder::One, "t", [&] { ++paid; }); };
    show();
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::ShowSuccess));
    show();
    tw.StepSeconds(4.0);
    // One payout for two requests: the second show is neither queued behind the first nor paid
    // along with it.
    EXPECT_EQ(paid, 1);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    // This comes well within 20 s of the first show, yet it must display and pay: the gate between
    // full-screen ads does not hold back a rewarded ad that the player asked for.
    show();
    tw.StepSeconds(4.0);
    EXPECT_EQ(paid, 2);
}

}  // namespace
