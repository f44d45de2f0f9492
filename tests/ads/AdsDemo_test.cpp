// The ads demo scene: every button reaches the facade (or the native views) as wired, the
// listeners are added once however often the panel is enabled, and the picture moves to the
// MREC anchors.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsSettings.h"
#include "ads/DemoManager.h"
#include "analytics/AppsFlyerManager.h"
#include "analytics/FirebaseManager.h"
#include "content/AdsDemoScene.h"
#include "content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using engine::UiDriver;
using testing_support::TestWorld;

namespace {

// Button presses go through the UI driver, and their effects are read from the SDK journal, the
// log and the scene's own objects. The fixture loads the demo scene for each test, but the ads
// stack stays unstarted until a test presses the start button through Init, which lets the first
// test see the refusals. The helpers step the world after a press, so checks that follow see at
// least one frame of its effect. Journal entries are matched by ad unit, since formats can share
// an SDK call.
const std::string kPanel = "AdsDemo/panel/";
// Unit("inter") gives "motometro-test/android/inter-1", the id under which the journal and the
// request counts list that placement.
std::string Unit(const std::string& format) { return "motometro-test/android/" + format + "-1"; }

class AdsDemoTest : public ::testing::Test {
protected:
    // Content is registered before the scene is loaded by name. The settings instance outlives a
    // single test, so it is reset here and again in TearDown. The fixed resolution is what the
    // anchor test's pixel arithmetic starts from.
    void SetUp() override {
        RegisterAllContent();
        AdsSettings::ResetInstance();
        engine::Screen::SetResolution(1280, 720);
        ASSERT_TRUE(tw.LoadScene(kAdsDemoSceneName));
        demo = engine::FindObjectOfType<DemoManager>();
        ASSERT_TRUE(demo);
    }
    void TearDown() override { AdsSettings::ResetInstance(); }

    bool Press(const std::string& button) {
        const bool ok = UiDriver::Press(kPanel + button);
        tw.Step();
        return ok;
    }
    // The detail must equal the unit exactly. This separates banner from MREC, which both go
    // through ShowBanner and HideBanner.
    std::size_t Calls(const char* call, const std::string& unit) {
        std::size_t n = 0;
        for (auto& e : engine::AdsSdk::Get().journal().Find(call))
            if (e.detail == unit) ++n;
        return n;
    }
    // A failed ASSERT leaves just this helper; the calling test is marked as failed but carries
    // on.
    void Init() {
        ASSERT_TRUE(Press("initBtn"));
        ASSERT_TRUE(tw.StepUntil([this] { return demo->initDone(); }));
    }

    TestWorld tw;
    DemoManager* demo = nullptr;
};

// The two early presses must succeed as clicks yet leave no request and no show in the SDK. The
// same scene is then started, so the refusals are shown not to block a later start.
TEST_F(AdsDemoTest, BeforeTheStartTheFacadeRefusesAndTheStartRunsTheWholeStack) {
    ASSERT_TRUE(Press("showInterstitialBtn"));
    ASSERT_TRUE(Press("loadRewardedBtn"));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "AdsManager is not initialized"));
    EXPECT_TRUE(engine::AdsSdk::Get().Requests().empty());
    EXPECT_EQ(engine::AdsSdk::Get().journal().Count("ShowInterstitial"), 0u);

    Init();
    EXPECT_EQ(AdsManager::Instance()->status(), InitiationStatus::Initialized);
    EXPECT_EQ(Vantorix::Base::Firebase::FirebaseManager::Instance()->Status(),
              Vantorix::Base::Firebase::FirebaseStatus::Initialized);
    EXPECT_EQ(engine::AttributionSdk::Get().journal().Count("StartSDK"), 1u);
}

TEST_F(AdsDemoTest, EveryButtonCallsTheFacadeAsWired) {
    Init();
    struct Step {
        const char* button;
        const char* call;  // the SDK call it must lead to ("" for a load: a request)
        std::string unit;
        double wait;
    };
    // The order matters: the loads come first so that the shows further down find an ad ready, and
    // a hide follows its show. The full-screen shows get 4 s so that they can close before the
    // next button is pressed.
    const Step steps[] = {
        {"loadInterstitialBtn", "", Unit("inter"), 1.0},
        {"loadRewardedBtn", "", Unit("reward"), 1.0},
        {"loadAppOpenBtn", "", Unit("appopen"), 1.0},
        {"loadBannerBtn", "", Unit("banner"), 1.0},
        {"loadMrecBtn", "", Unit("mrec"), 1.0},
        {"loadNativeOverlayBtn", "", Unit("native"), 1.0},
        {"showInterstitialBtn", "ShowInterstitial", Unit("inter"), 4.0},
        {"showRewardedBtn", "ShowRewarded", Unit("reward"), 4.0},
        {"showBannerBtn", "ShowBanner", Unit("banner"), 0.5},
        {"hideBannerBtn", "HideBanner", Unit("banner"), 0.5},
        {"showMrecBtn", "ShowBanner", Unit("mrec"), 0.5},
        {"hideMrecBtn", "HideBanner", Unit("mrec"), 0.5},
        {"showNativeOverlayBtn", "ShowNativeOverlay", Unit("native"), 0.5},
        {"hideNativeOverlayBtn", "HideNativeOverlay", Unit("native"), 0.5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        // Counts are taken before the press because earlier rows may already have added to the
        // same unit. A load must add exactly one request, so a doubled listener or a retry would
        // show up.
        const std::size_t requests = engine::AdsSdk::Get().RequestCount(s.unit);
        const std::size_t calls = *s.call ? Calls(s.call, s.unit) : 0;
        ASSERT_TRUE(Press(s.button));
        tw.StepSeconds(s.wait);
        if (*s.call) EXPECT_GT(Calls(s.call, s.unit), calls);
        else EXPECT_EQ(engine::AdsSdk::Get().RequestCount(s.unit), requests + 1);
    }
    EXPECT_TRUE(tw.log().Contains("Interstitial closed"));
    EXPECT_TRUE(tw.log().Contains("Rewarded successfully"));
    // The app-open show waits for the time gate after the other full-screen ads.
    tw.StepSeconds(21.0);
    // The preceding 21 s exceed the 20 s that the gate asks for between full-screen ads.
    ASSERT_TRUE(Press("showAppOpenBtn"));
    EXPECT_EQ(Calls("ShowAppOpen", Unit("appopen")), 1u);
    EXPECT_TRUE(tw.log().Contains("Admob_AppOpen | ShowSuccess | " + Unit("appopen") + " | Default"));

    // The native views: both load, show on load, and hide.
    ASSERT_TRUE(Press("loadNativeBtn"));
    // One frame after the press both loads are still under way, so the wait below really covers
    // the change from request to display.
    EXPECT_EQ(demo->nativeAdsMrec->Status(), AdsEvents::LoadRequest);
    EXPECT_EQ(demo->nativeAdsBanner->Status(), AdsEvents::LoadRequest);
    ASSERT_TRUE(tw.StepUntil([&] { return demo->nativeAdsBanner->Status() == AdsEvents::ShowSuccess &&
                                          demo->nativeAdsMrec->Status() == AdsEvents::ShowSuccess; }));
    EXPECT_TRUE(UiDriver::IsActive("AdsDemo/views/nativeAdsMrec/container"));
    EXPECT_TRUE(UiDriver::IsActive("AdsDemo/views/nativeAdsBanner/container"));
    ASSERT_TRUE(Press("hideNativeBtn"));
    EXPECT_FALSE(UiDriver::IsActive("AdsDemo/views/nativeAdsMrec/container"));
    EXPECT_TRUE(demo->nativeAdsBanner->isCLosedByHide);
    // Hiding does not leave the view ready to show at once; the test waits until an ad is
    // available again before pressing show.
    ASSERT_TRUE(tw.StepUntil([&] { return demo->nativeAdsMrec->Status() == AdsEvents::LoadAvailable; }));
    ASSERT_TRUE(Press("showNativeBtn"));
    EXPECT_EQ(demo->nativeAdsMrec->position, "Default");
    EXPECT_TRUE(UiDriver::IsActive("AdsDemo/views/nativeAdsMrec/container"));
}

TEST_F(AdsDemoTest, ARewardedShowWithoutAnAdToastsAndPaysNothing) {
    Init();
    // Nothing has been loaded, so this press takes the path without an ad. Three seconds then give
    // a wrongly paid reward time to appear in the log.
    ASSERT_TRUE(Press("showRewardedBtn"));
    tw.StepSeconds(3.0);
    EXPECT_EQ(UiDriver::TextOf("GlobalOverlays/UIToats/toastBox/toastText"), "Ads not available");
    EXPECT_FALSE(tw.log().Contains("Rewarded successfully"));
}

TEST_F(AdsDemoTest, ListenersAreAddedOnceHoweverOftenThePanelIsEnabled) {
    for (int i = 0; i < 3; ++i) {
        // Switching the panel off and on repeats its enable step, where adding the listeners again
        // would raise the counts above one.
        demo->gameObject()->SetActive(false);
        demo->gameObject()->SetActive(true);
    }
    for (auto* b : {demo->initBtn.Get(), demo->loadInterstitialBtn.Get(), demo->hideNativeBtn.Get(), demo->testBtn.Get()})
        EXPECT_EQ(b->onClick.Count(), 1u);
    Init();
    ASSERT_TRUE(Press("loadInterstitialBtn"));
    EXPECT_EQ(engine::AdsSdk::Get().RequestCount(Unit("inter")), 1u);
    // A second listener on the button would ask for a load while the first was pending, and that
    // refusal would be logged.
    EXPECT_FALSE(tw.log().Contains("is loading --> return"));
}

TEST_F(AdsDemoTest, TheTestButtonMovesThePictureToTheChosenAnchor) {
    const int W = engine::Screen::width(), H = engine::Screen::height();
    const float scale = static_cast<float>(H) / 1080.0f;
    // At 1280 x 720 the scale is 2/3, so the 300 x 250 picture becomes 200 x 166 pixels, with
    // 166.67 cut to a whole number.
    const int w = static_cast<int>(300.0f * scale), h = static_cast<int>(250.0f * scale);
    struct Case {
        int index;
        int x, y;
    };
    // Points are measured from the top-left corner of the screen, with y negative downwards. Top
    // gives (640 - 100, 0) = (540, 0), CenterRight (1080, 83 - 360) = (1080, -277) and BottomRight
    // (1080, 166 - 720) = (1080, -554).
    const Case cases[] = {
        {0, 0, 0},                          // None: the corner, whatever the arithmetic
        {1, W / 2 - w / 2, 0},              // Top
        {6, W - w, h / 2 - H / 2},          // CenterRight
        {9, W - w, h - H},                  // BottomRight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Pick the entry through the drop-down's own list.
        ASSERT_TRUE(Press("MrecPosDropdown"));
        ASSERT_TRUE(UiDriver::IsActive(kPanel + "MrecPosDropdown/list"));
        ASSERT_TRUE(Press("MrecPosDropdown/list/item_" + std::to_string(c.index)));
        EXPECT_FALSE(UiDriver::IsActive(kPanel + "MrecPosDropdown/list"));
        EXPECT_EQ(demo->MrecPosDropdown->value(), c.index);
        EXPECT_EQ(UiDriver::TextOf(kPanel + "MrecPosDropdown/label"), ToString(static_cast<MrecPos>(c.index)));
        ASSERT_TRUE(Press("testBtn"));
        char line[96];
        // The expected coordinates are whole pixels, so the two decimals are written as fixed
        // zeros.
        std::snprintf(line, sizeof line, "BBBBBBBBBB (%d.00, %d.00, 0.00)", c.x, c.y);
        EXPECT_TRUE(tw.log().Contains(line)) << line;
        // The picture's top-left corner sits at that point of the screen.
        const engine::Rect r = demo->image->rectTransform()->CanvasRect();
        // The canvas rectangle is in units of a 1080-high canvas and is scaled to pixels first.
        // Its y runs upwards, so the top edge is y plus height: for BottomRight that is 720 - 554
        // = 166. The tolerance of one pixel absorbs the cut from 166.67 to 166.
        EXPECT_NEAR(r.x * scale, c.x, 1.0);
        EXPECT_NEAR((r.y + r.height) * scale, H + c.y, 1.0);
    }
}

}  // namespace
