// The splash's sequence step by step (what has happened at each bar value), its variants without
// placements or with a failed or late fetch, and the brand screen's timings.
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsSplash.h"
#include "analytics/FirebaseManager.h"
#include "base/UILoadingController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using Vantorix::Base::Firebase::FirebaseManager;
using Vantorix::Base::Firebase::FirebaseStatus;
using engine::GameObject;
using engine::UiDriver;
using engine::UiFactory;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

// Drives the start-up splash and its brand screen in a simulated world, stepping frames by hand
// and comparing recorded state. The sequence tests build a loading overlay and a splash over an
// ads harness, step until the splash says it has finished, then read the snapshots taken at each
// bar move. The brand screen tests leave the splash out: they start the ads harness themselves,
// show the opening MREC and open the screen directly. Faults such as a held load or a failed fetch
// must be scripted before the first frame is stepped, or the splash may already have passed the
// point they affect.
constexpr const char* kTarget = "SplashTarget";

// What had happened when the splash moved its bar (or raised OnLoadComplete).
struct Snapshot {
    float percent = 0;
    double time = 0;
    std::size_t attributionStarts = 0, defaultsSent = 0, fetches = 0;
    FirebaseStatus analytics = FirebaseStatus::None;
    InitiationStatus ads = InitiationStatus::NotInitialized;
    // Ad unit ids of the load requests made up to this moment, in request order, so a later
    // snapshot begins with the ids of an earlier one.
    std::vector<std::string> units;
    std::string scene;
};

// Reads the current state of the SDK singletons and both managers. The counts come from journals
// and are running totals, not changes since the last snapshot. Both managers must already exist,
// because their instances are dereferenced unchecked.
Snapshot Take(float percent) {
    Snapshot s;
    s.percent = percent;
    s.time = engine::Time::realtimeSinceStartup();
    s.attributionStarts = engine::AttributionSdk::Get().journal().Count("StartSDK");
    s.defaultsSent = engine::RemoteConfigSdk::Get().journal().Count("SetDefaultsAsync");
    s.fetches = engine::RemoteConfigSdk::Get().journal().Count("FetchAsync");
    s.analytics = FirebaseManager::Instance()->Status();
    s.ads = AdsManager::Instance()->status();
    for (auto& r : engine::AdsSdk::Get().Requests()) s.units.push_back(r.unitId);
    s.scene = engine::World::Get().activeSceneName();
    return s;
}

class RecordingSplash : public AdsSplash {
public:
    std::vector<Snapshot> steps;

protected:
    void SetProgress(float percent, std::function<void()> onComplete) override {
        // Recorded before the base class acts, so a snapshot shows what was done before the bar
        // was told to move. The completion callback still goes to the base, which needs it to
        // carry the sequence on.
        steps.push_back(Take(percent));
        AdsSplash::SetProgress(percent, std::move(onComplete));
    }
};

// Builds the overlay on a canvas that survives scene loads, since the splash replaces the scene
// while the overlay is still in use. Returns the inner container, not the canvas, because that is
// the object the splash switches off at the end.
GameObject* BuildLoading() {
    GameObject* canvas = UiFactory::Canvas("Loading");
    engine::DontDestroyOnLoad(canvas);
    engine::Batch batch;
    GameObject* go = UiFactory::Stretched("loading", canvas);
    auto* loading = go->AddComponent<UILoadingController>();
    GameObject* container = UiFactory::Stretched("container", go);
    loading->container = container;
    loading->backgroundImg = UiFactory::ImageNode("bg", container);
    loading->fillImg = UiFactory::ImageNode("fill", container);
    loading->statusTxt = UiFactory::TextNode("status", container, "");
    return container;
}

// Root "Brand": the screen "Brand/screen" with items "item_0".."item_2" and "confirmBtn".
BrandScreenController* BuildBrandScreen(GameObject* parent) {
    engine::Batch batch;
    GameObject* screen = UiFactory::Stretched("screen", parent);
    auto* bs = screen->AddComponent<BrandScreenController>();
    for (int i = 0; i < 3; ++i) {
        // The three buttons stand at x = -300, 0 and 300. Their names form the paths the tests
        // press, such as "Brand/screen/item_1", so renaming an item or the root canvas breaks
        // those presses.
        engine::Button* b = UiFactory::ButtonNode("item_" + std::to_string(i), screen, {200, 200},
                                                  {-300.0f + 300.0f * static_cast<float>(i), 200.0f});
        auto* item = b->gameObject()->AddComponent<BrandItemController>();
        item->btn = b;
        item->itemBG = b->gameObject()->GetComponent<engine::Image>();
        item->unselectSprite = engine::Sprite{"off", "off", {200, 200}};
        item->selectedSprite = engine::Sprite{"on", "on", {200, 200}};
        item->tickGO = UiFactory::ImageNode("tick", b->gameObject(), {40, 40})->gameObject();
        // The link goes both ways: the item knows its screen, and the screen lists the item in
        // brandItems.
        item->brandScreenController = bs;
        bs->brandItems.emplace_back(item);
    }
    bs->autoCloseTxt = UiFactory::TextNode("autoCloseTxt", screen, "");
    bs->confirmBtn = UiFactory::ButtonNode("confirmBtn", screen, {300, 100}, {0, -300});
    return bs;
}

class SplashSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene registrations can outlive a single test in the same process, so the target is
        // registered only if it is not there yet.
        if (!engine::SceneManager::IsRegistered(kTarget)) engine::SceneManager::Register(kTarget, [] {});
    }
    // Builds the splash scene's parts over the harness's facade and starts the splash.
    void Build(std::shared_ptr<AdsSettings> settings = AdsHarness::TestSettings()) {
        // The harness comes first because the splash and the snapshots work through the managers
        // it provides. It is not started here, unlike in the brand screen tests: starting the ads
        // is part of the sequence under test.
        ads.emplace(tw, std::move(settings));
        container = BuildLoading();
        GameObject* root = UiFactory::Canvas("Brand");
        root->AddComponent<engine::EventSystem>();
        splash = root->AddComponent<RecordingSplash>();
        splash->sceneName = kTarget;
        splash->brandScreen = BuildBrandScreen(root);
        // A percent of -1 marks a snapshot taken at OnLoadComplete, where no bar value applies.
        // These go to a list of their own, so the count of bar steps stays at four.
        splash->OnLoadComplete.Add([this] { loadComplete.push_back(Take(-1)); }, "record");
        // Read before any frame is stepped, so later checks can tell whether the splash has left
        // its first scene.
        startScene = tw.world().activeSceneName();
    }
    // The limit turns a splash that hangs into a false result, which the tests assert on, instead
    // of an endless loop.
    bool RunToEnd() { return tw.StepUntil([this] { return splash->finished(); }, 4000); }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& e : engine::AnalyticsSdk::Get().Events()) out.push_back(e.name);
        return out;
    }
    bool HasEvent(const std::string& n) {
        auto e = Events();
        return std::find(e.begin(), e.end(), n) != e.end();
    }

    TestWorld tw;
    // Optional because each test picks its own settings, so the harness can only be made in Build.
    // It is declared after tw and therefore destroyed before the world it refers to.
    std::optional<AdsHarness> ads;
    GameObject* container = nullptr;
    RecordingSplash* splash = nullptr;
    std::vector<Snapshot> loadComplete;
    std::string startScene;
};

TEST_F(SplashSequenceTest, EachBarValueMarksItsStepOfTheSequence) {
    Build();
    ASSERT_TRUE(RunToEnd());
    const auto& s = splash->steps;
    // Asserted, not just expected, because the lines below index the four steps directly.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ((std::vector<float>{s[0].percent, s[1].percent, s[2].percent, s[3].percent}),
              (std::vector<float>{0.2f, 0.4f, 0.6f, 1.0f}));

    // 0.2 before anything starts.
    EXPECT_EQ(s[0].attributionStarts, 0u);
    EXPECT_EQ(s[0].analytics, FirebaseStatus::None);
    EXPECT_EQ(s[0].ads, InitiationStatus::NotInitialized);
    // 0.4 once attribution, analytics (with the remote defaults) and ads have started.
    EXPECT_EQ(s[1].attributionStarts, 1u);
    EXPECT_EQ(s[1].defaultsSent, 1u);
    EXPECT_EQ(s[1].analytics, FirebaseStatus::Initialized);
    EXPECT_EQ(s[1].ads, InitiationStatus::Initialized);
    // The defaults are in place by now but nothing has been fetched: the fetch belongs to the
    // stretch between 0.4 and 0.6.
    EXPECT_EQ(s[1].fetches, 0u);
    EXPECT_TRUE(s[1].units.empty());
    // 0.6 after half a second, the fetch and both opening ads (MREC first), before the scene load.
    EXPECT_GE(s[2].time - s[1].time, 0.5);
    EXPECT_EQ(s[2].fetches, 1u);
    EXPECT_EQ(s[2].units, (std::vector<std::string>{"mrecopen-a", "interopen-a"}));
    EXPECT_EQ(s[2].scene, startScene);
    ASSERT_EQ(loadComplete.size(), 1u);
    // OnLoadComplete sees the same requests as the 0.6 step and the old scene, which places it
    // ahead of both the scene load and the preloads.
    EXPECT_EQ(loadComplete[0].units, s[2].units);
    EXPECT_EQ(loadComplete[0].scene, startScene);
    // 1.0 once the target scene is in, with the preloads in their order.
    EXPECT_EQ(s[3].scene, kTarget);
    // The list is cumulative: the two opening ids come first again, followed by the five preloads.
    EXPECT_EQ(s[3].units, (std::vector<std::string>{"mrecopen-a", "interopen-a", "inter-a", "reward-a", "mrec-a",
                                                    "appopen-a", "banner-a"}));
    EXPECT_TRUE(tw.log().Contains("LoadScene"));

    // When the bar arrived: overlay hidden, the opening interstitial, then the MREC and the screen.
    EXPECT_FALSE(container->activeSelf());
    auto& journal = engine::AdsSdk::Get().journal();
    auto inter = journal.Find("ShowInterstitial");
    // An MREC is shown through the SDK's banner call, so it is found under ShowBanner and told
    // apart by its unit id.
    auto mrec = journal.Find("ShowBanner");
    ASSERT_EQ(inter.size(), 1u);
    ASSERT_EQ(mrec.size(), 1u);
    EXPECT_EQ(inter[0].detail, "interopen-a");
    EXPECT_EQ(mrec[0].detail, "mrecopen-a");
    EXPECT_LT(inter[0].sequence, mrec[0].sequence);
    EXPECT_TRUE(splash->brandScreen->gameObject()->activeSelf());
    // The show events are looked up a few frames after the show calls, which leaves time for the
    // SDK's answers to be logged.
    tw.StepFrames(3);
    const engine::AnalyticsEvent* shown = ads->LastEvent("MrecOpen_ShowSuccess");
    ASSERT_NE(shown, nullptr);
    // The third parameter carries the placement name given to the show call. It is read by
    // position, so adding a parameter before it changes what this check sees.
    EXPECT_EQ(std::get<std::string>(shown->params[2].value), "Mrec Open");
    EXPECT_NE(ads->LastEvent("InterOpen_ShowSuccess"), nullptr);
    EXPECT_EQ(std::get<std::string>(ads->LastEvent("InterOpen_ShowSuccess")->params[2].value), "Inter Open");
}

// With no splash-time placements (or no network at all) the status stays None: the waits end
// at once and the start-up goes on to the target without opening ads or brand screen.
TEST_F(SplashSequenceTest, WithoutOpeningPlacementsTheWaitsEndAndTheSplashGoesOn) {
    auto noOpen = AdsHarness::TestSettings();
    noOpen->ADMOB_Android.interOpenIds.clear();
    noOpen->ADMOB_Android.mrecOpenIds.clear();
    Build(noOpen);
    ASSERT_TRUE(RunToEnd());
    const auto& s = splash->steps;
    ASSERT_EQ(s.size(), 4u);
    // The 0.1 s above the half-second pause is slack for frame steps; a real wait for an ad would
    // exceed it.
    EXPECT_LT(s[2].time - s[1].time, 0.6);  // half a second, no ad wait
    EXPECT_TRUE(s[2].units.empty());
    EXPECT_EQ(s[3].scene, kTarget);
    EXPECT_FALSE(splash->brandScreen->gameObject()->activeSelf());
    EXPECT_FALSE(HasEvent("splash_screen_show"));
    EXPECT_TRUE(tw.log().Contains("ADMOB AdmobInterstitialOpenController IDs NULL or Empty --> return"));
}

TEST_F(SplashSequenceTest, WithoutAnyNetworkTheSplashStillReachesItsTarget) {
    auto none = std::make_shared<AdsSettings>();
    Build(none);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(splash->steps.back().scene, kTarget);
    // Ads initialisation ends as Failed here, yet the splash still reaches its target, so it must
    // wait for an outcome and not for success.
    EXPECT_EQ(AdsManager::Instance()->status(), InitiationStatus::Failed);
    EXPECT_TRUE(engine::AdsSdk::Get().Requests().empty());
}

TEST_F(SplashSequenceTest, AFailedFetchDoesNotHoldTheSplashAndTheValuesInForceStay) {
    engine::RemoteConfigSdk::Get().script().Always("FetchAsync", engine::SdkOutcome::Failure("offline"));
    // The server file offers 45 while the value in force is 20, so a fetch that got through
    // despite the script would show up in the check below. The temporary stream closes at the end
    // of the statement, so the file is complete before the splash runs.
    std::ofstream(tw.dataDir() / engine::RemoteConfigSdk::kServerFile) << R"({"timePlayToShowAd": 45})";
    Build();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(splash->steps.back().scene, kTarget);
    EXPECT_FLOAT_EQ(AdsManager::Instance()->adsConfigs.timePlayToShowAds, 20.0f);
    EXPECT_TRUE(splash->brandScreen->gameObject()->activeSelf());
}

TEST_F(SplashSequenceTest, ALateFetchIsReadBackWhenItArrivesAfterTheSplash) {
    engine::RemoteConfigSdk::Get().script().Once("FetchAsync", engine::SdkOutcome::NeverAnswer());
    std::ofstream(tw.dataDir() / engine::RemoteConfigSdk::kServerFile)
        << R"({"timePlayToShowAd": 45, "timeToShowCommercial": 90})";
    Build();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(splash->steps.back().scene, kTarget);
    EXPECT_FLOAT_EQ(AdsManager::Instance()->adsConfigs.timePlayToShowAds, 20.0f);
    tw.StepSeconds(5.0);
    // A result of 1 means exactly one fetch was being held, so the splash did not ask again while
    // it waited.
    EXPECT_EQ(engine::RemoteConfigSdk::Get().ReleaseHeld("FetchAsync"), 1u);
    tw.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(AdsManager::Instance()->adsConfigs.timePlayToShowAds, 45.0f);
    // The remote key timeToShowCommercial is stored under a different preference name; 90 can only
    // come from the server file, as the fallback here is 0.
    EXPECT_EQ(engine::Prefs().GetInt("TimeShowInterCity", 0), 90);
}

// A load that neither answers nor times out (a huge time-out set in the editor) does not hold the
// start-up: the wait for an opening ad has its own limit.
TEST_F(SplashSequenceTest, AnOpeningAdThatNeverEndsItsLoadStillLetsTheSplashGoOn) {
    engine::AdsSdk::Get().behaviour().QueueLoad("mrecopen-a", engine::AdLoadOutcome::Held());
    Build();
    // Set once Build has made the manager and before the first frame. At 1000 s the load's own
    // time-out lies far beyond the splash's wait limit, so only that limit can end the wait.
    AdsManager::Instance()->adsConfigs.adLoadTimeOut = 1000.0f;
    ASSERT_TRUE(RunToEnd());
    const auto& s = splash->steps;
    ASSERT_EQ(s.size(), 4u);
    // With the 30 s limit named in the log line this comes to 31 s: the half-second pause, the
    // full limit spent on the held MREC, and half a second for the rest of the step.
    EXPECT_NEAR(s[2].time - s[1].time, 0.5 + AdsSplashController::kAdWaitLimit + 0.5, 0.1);
    EXPECT_TRUE(tw.log().Contains("MrecOpen still not loaded after 30 s --> go on"));
    // The interstitial is still requested after the MREC wait has run out; one stuck ad does not
    // cancel the other.
    EXPECT_EQ(s[2].units, (std::vector<std::string>{"mrecopen-a", "interopen-a"}));
    EXPECT_EQ(s[3].scene, kTarget);
    EXPECT_FALSE(HasEvent("splash_screen_show"));
}

// ---- brand screen -----------------------------------------------------------------------------

struct BrandTiming {
    const char* name;
    double firstPick, secondPick;  // < 0: none
    // Seconds from Show, like the pick and confirm times.
    double closesAt;
    double confirmAt;  // < 0: never shown
};

class BrandScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ads.Start());
        GameObject* root = UiFactory::Canvas("Brand");
        root->AddComponent<engine::EventSystem>();
        screen = BuildBrandScreen(root);
        // The screen has to run one frame while active to set itself up, and only then is it
        // switched off, so that each test opens it through Show.
        tw.Step();  // first run: confirm hidden, items unselected
        screen->gameObject()->SetActive(false);
        ads.manager().LoadMrec(AdsType::MrecOpen, PlacementOrder::One);
        ASSERT_TRUE(ads.StepUntilStatus(AdsType::MrecOpen, AdsEvents::LoadAvailable));
        // The MREC is on display before any test begins, so closing the screen has something to
        // hide and its status can be seen to turn to Close.
        ads.manager().ShowMrec(AdsType::MrecOpen, PlacementOrder::One, MrecPos::CenterLeft, {}, "Mrec Open");
    }
    bool Open() const { return screen->gameObject()->activeSelf(); }
    bool ConfirmShown() const { return screen->confirmBtn->gameObject()->activeSelf(); }
    std::string Countdown() const { return screen->autoCloseTxt->text(); }

    TestWorld tw;
    AdsHarness ads{tw};
    BrandScreenController* screen = nullptr;
};

TEST_F(BrandScreenTest, TimingTable) {
    // Without a pick the screen closes after 10 s. The first pick shows the confirm button 2 s
    // later and moves the close to 6 s after the pick: a pick at 9.5 gives 11.5 and 15.5. In the
    // last row a restart by the second pick at 5 s would give 7 and 11 instead of 5 and 9.
    const BrandTiming rows[] = {
        {"no pick", -1, -1, 10.0, -1},
        {"pick at 3 s", 3.0, -1, 9.0, 5.0},
        {"pick at 9.5 s", 9.5, -1, 15.5, 11.5},
        {"second pick does not restart", 3.0, 5.0, 9.0, 5.0},
    };
    for (const BrandTiming& r : rows) {
        SCOPED_TRACE(r.name);
        // All rows share one screen, so the pick count of the row before has to be cleared for the
        // next pick to be a first one again.
        screen->numChoose = 0;
        screen->Show();
        const double t0 = engine::Time::time();
        double closed = -1, confirm = -1;
        bool picked1 = false, picked2 = false;
        // If the screen never closes, the loop ends after 20 s with closed still at -1, and the
        // timing check fails.
        while (closed < 0 && engine::Time::time() - t0 < 20.0) {
            tw.Step();
            const double t = engine::Time::time() - t0;
            // The flag takes the result of the press, so a press that is refused is tried again on
            // the next frame.
            if (r.firstPick >= 0 && !picked1 && t >= r.firstPick) picked1 = UiDriver::Press("Brand/screen/item_1");
            if (r.secondPick >= 0 && !picked2 && t >= r.secondPick) picked2 = UiDriver::Press("Brand/screen/item_2");
            if (confirm < 0 && Open() && ConfirmShown()) confirm = t;
            if (!Open()) closed = t;
        }
        EXPECT_NEAR(closed, r.closesAt, 0.05);
        if (r.confirmAt < 0) EXPECT_LT(confirm, 0);
        else EXPECT_NEAR(confirm, r.confirmAt, 0.05);
        EXPECT_EQ(engine::Prefs().GetInt("canShowSelectBrand", 1), 1);  // closed by time, not confirmed
        // Hidden by hand so that the next row does not take a button left over from this one as
        // its own.
        screen->confirmBtn->gameObject()->SetActive(false);
    }
}

TEST_F(BrandScreenTest, CountdownTextStepsDownOncePerSecondOfGameTime) {
    screen->Show();
    tw.Step();
    EXPECT_EQ(Countdown(), "AUTO CLOSE AND SHOW LATER IN 10s");
    // Up to its last frame it counts whole seconds still to wait, never "0s".
    const std::pair<double, const char*> marks[] = {{1.2, "9s"}, {4.2, "6s"}, {9.2, "1s"}, {9.9, "1s"}};
    const double t0 = engine::Time::time();
    for (auto [at, text] : marks) {
        while (engine::Time::time() - t0 < at) tw.Step();
        EXPECT_EQ(Countdown(), std::string("AUTO CLOSE AND SHOW LATER IN ") + text) << at;
    }
}

TEST_F(BrandScreenTest, PicksMoveTheTickAndConfirmingClosesForGoodAndHidesTheMrec) {
    screen->Show();
    tw.Step();
    ASSERT_TRUE(UiDriver::Press("Brand/screen/item_0"));
    ASSERT_TRUE(UiDriver::Press("Brand/screen/item_2"));
    // Counts presses, not items selected: two were pressed, but only the last one keeps the tick
    // and the selected sprite.
    EXPECT_EQ(screen->numChoose, 2);
    EXPECT_FALSE(UiDriver::IsActiveSelf("Brand/screen/item_0/tick"));
    EXPECT_TRUE(UiDriver::IsActiveSelf("Brand/screen/item_2/tick"));
    EXPECT_EQ(UiDriver::SpriteNameOf("Brand/screen/item_2"), "on");
    EXPECT_EQ(UiDriver::SpriteNameOf("Brand/screen/item_0"), "off");
    EXPECT_FALSE(UiDriver::Press("Brand/screen/confirmBtn"));  // not yet shown
    // Just past the 2 s delay of the confirm button, and well before the screen would close by
    // itself.
    tw.StepSeconds(2.1);
    ASSERT_TRUE(UiDriver::Press("Brand/screen/confirmBtn"));
    EXPECT_FALSE(Open());
    // Only confirming writes 0 here; a close by time leaves the preference at 1, so the screen may
    // be offered again.
    EXPECT_EQ(engine::Prefs().GetInt("canShowSelectBrand", 1), 0);
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::MrecOpen, PlacementOrder::One), AdsEvents::Close);
    EXPECT_NE(ads.LastEvent("splash_screen_confirm"), nullptr);
}

TEST_F(BrandScreenTest, OnlyTheFirstShowEverLogsTheFirstShowEvent) {
    screen->Show();
    // Long enough to pass the 10 s automatic close, which has to hide the MREC just as confirming
    // does.
    tw.StepSeconds(10.5);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::MrecOpen, PlacementOrder::One), AdsEvents::Close);
    screen->Show();
    // No frame is stepped after the second Show, so its event must be logged within the call
    // itself.
    auto names = ads.EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "splash_screen_show"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "splash_screen_show_first"), 1);
}

}  // namespace
