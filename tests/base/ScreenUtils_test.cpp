/*
 * Feeds UI rectangles of chosen sizes to ScreenUtils and checks the orientation, the aspect band
 * it announces and the scale it derives. The fixture subscribes to the band events and records the
 * last one in band and result. The debug mode tests follow a flag through static state, saved
 * preferences and listeners, so they open Storage and reset the statics at both ends. A short test
 * covers the frame rate figure when time stands still.
 */
#include <gtest/gtest.h>

#include "base/DebugMode.h"
#include "base/ScreenUtils.h"
#include "base/ShowFPS.h"
#include "platform/storage/Storage.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ScreenUtilsTest : public ::testing::Test {
protected:
    // Resolution and dpi are global, and one test sets them to zero; restoring them here keeps
    // that from reaching later tests.
    void TearDown() override {
        Screen::SetResolution(1080, 1920);
        Screen::SetDpi(420.0f);
    }
    ScreenUtils* Make(Vector2 uiSize, std::vector<DeviceScreenRatioScale> ratios) {
        auto* root = UiFactory::Canvas("Root");
        root->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        auto* watched = UiFactory::Node("ui", root, uiSize);
        // The batch stays open until Make returns, so the scaler, the ratio list and the band
        // handlers are all in place before it closes.
        Batch batch;
        auto* su = watched->AddComponent<ScreenUtils>();
        su->canvasScaler = root->GetComponent<CanvasScaler>();
        su->deviceScreenRatioScales = std::move(ratios);
        su->is129.Subscribe([this](float v) { band = "129"; result = v; });
        su->is159.Subscribe([this](float v) { band = "159"; result = v; });
        su->is189.Subscribe([this](float v) { band = "189"; result = v; });
        su->is219.Subscribe([this](float v) { band = "219"; result = v; });
        return su;
    }
    testing_support::TestWorld tw;
    std::string band;
    // Starts at -1, which none of the expected scales equals, so an event that never fired cannot
    // pass for a real result.
    float result = -1.0f;
};

}  // namespace

TEST_F(ScreenUtilsTest, OrientationRatioAndBands) {
    // The ratio is the longer side over the shorter, so 1080 x 1920 and 1920 x 1080 both give
    // 1.7778 and differ only in orientation. A square counts as portrait, fires no band event and
    // still gets a scale of 1.22.
    struct Case { Vector2 ui; ScreenOrientation o; float ratio; const char* band; float result; };
    const Case cases[] = {
        {{1080, 1920}, ScreenOrientation::Portrait, 1.7778f, "159", 1.0f},
        {{1920, 1080}, ScreenOrientation::Landscape, 1.7778f, "159", 1.0f},
        {{1000, 1000}, ScreenOrientation::Portrait, 1.0f, "", 1.22f},
        {{1000, 1300}, ScreenOrientation::Portrait, 1.3f, "129", 1.12f},
        {{1000, 1600}, ScreenOrientation::Portrait, 1.6f, "159", 1.02f},
        {{1000, 1900}, ScreenOrientation::Portrait, 1.9f, "189", 0.96f},
        {{1000, 2050}, ScreenOrientation::Portrait, 2.05f, "189", 0.95f},
        {{1000, 2200}, ScreenOrientation::Portrait, 2.2f, "219", 0.9f},
    };
    for (const auto& c : cases) {
        testing_support::TestWorld local;
        // Needed for the square case: it fires no event, so the band of the case before it would
        // otherwise still be there.
        band.clear();
        ScreenUtils* su = Make(c.ui, ScreenUtils::DefaultRatios());
        local.Step();
        EXPECT_EQ(ScreenUtils::currentOrientation, c.o) << c.ui.x << "x" << c.ui.y;
        EXPECT_NEAR(su->screenRatio(), c.ratio, 1e-4f);
        EXPECT_EQ(band, c.band);
        EXPECT_NEAR(su->scaleRatio(), c.result, 1e-6f);
        // The default list starts with 12:9 (1.333): every ratio above it takes match 0.
        if (c.ratio > 1.34f) {
            EXPECT_EQ(su->canvasScaler->matchWidthOrHeight, 0.0f);
        }
    }
}

TEST_F(ScreenUtilsTest, DescendingListTakesLargestBelowAndDegenerateScreens) {
    auto list = ScreenUtils::DefaultRatios();
    // The order of the list decides which entry is picked, so the reversed list gives a different
    // match value from the one in the test above.
    std::reverse(list.begin(), list.end());
    ScreenUtils* su = Make({1000, 1900}, list);  // 1.9: 21:9 is 2.33, 18:9 is 2.0, 15:9 is 1.67
    tw.Step();
    // Going down the list, 2.33 and 2.0 are above 1.9, so 1.67 is the first that fits and its
    // match value of 0.4 is taken.
    EXPECT_FLOAT_EQ(su->canvasScaler->matchWidthOrHeight, 0.4f);
    EXPECT_EQ(ScreenUtils::uiScreenRect.ratio, Vector2(16, 9));

    Screen::SetResolution(0, 0);
    Screen::SetDpi(0.0f);
    // With no dpi there is nothing to divide by, and the diagonal comes back as 0 instead of
    // infinity or NaN.
    EXPECT_EQ(su->DeviceDiagonalSizeInInches(), 0.0f);
    su->UpdateUIScreenRect();
    EXPECT_EQ(ScreenUtils::uiScreenRect.ratio, Vector2(0, 0));

    su->deviceScreenRatioScales.clear();
    su->canvasScaler->matchWidthOrHeight = 0.3f;
    // The returned scale is ignored here; what counts is that, with no entries to choose from, the
    // call leaves the scaler's match at 0.3.
    su->scaleRatio();
    EXPECT_FLOAT_EQ(su->canvasScaler->matchWidthOrHeight, 0.3f);
}

TEST(DebugModeTest, TapCountSwitchesAndIsSaved) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(Storage::Open(tw.dataDir()));
    // The flag and the count are static, so values left by an earlier test would otherwise decide
    // this one.
    DebugMode::ResetStatics();
    std::vector<bool> seen;
    auto id = DebugMode::OnChanged.Subscribe([&](bool on) { seen.push_back(on); });
    DebugMode::SetCount(3);
    EXPECT_EQ(DebugMode::Count(), 0);  // no component: nothing
    GameObject::Create("debug")->AddComponent<DebugMode>();
    GameObject::Create("debug2")->AddComponent<DebugMode>();  // the later copy removes itself
    tw.Step();
    EXPECT_EQ(GameObject::Find("debug2"), nullptr);
    // Two components were added but only one false arrives, so the copy that removes itself
    // announces nothing.
    EXPECT_EQ(seen, std::vector<bool>{false});
    // Each pass counts as one tap, and the tap that reaches kUnlockCount switches the mode on.
    for (int i = 1; i <= DebugMode::kUnlockCount; ++i) DebugMode::SetCount(DebugMode::Count() + 1);
    EXPECT_TRUE(DebugMode::IsOn());
    EXPECT_EQ(Prefs().GetInt("DebugModeIsOn"), 1);
    EXPECT_TRUE(tw.log().Contains("Debug mode is ON"));
    // One more tap while the mode is on switches it off and starts the count again from 0.
    DebugMode::SetCount(DebugMode::Count() + 1);
    EXPECT_EQ(DebugMode::Count(), 0);
    EXPECT_FALSE(DebugMode::IsOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    // The handler refers to the local vector seen, while the event is static and outlives this
    // test, so it must be removed before the function returns.
    DebugMode::OnChanged.Unsubscribe(id);
    DebugMode::ResetStatics();
    Storage::Close();
}

TEST(ShowFpsTest, NeutralWhenTimeStandsStill) {
    EXPECT_EQ(showFPS::FramesPerSecond(1.0f / 60.0f), 60);
    EXPECT_EQ(showFPS::FramesPerSecond(0.0f), 0);
    // The true quotient would be about 1e12, too large for a 32-bit int, so the result is capped
    // at one million.
    EXPECT_EQ(showFPS::FramesPerSecond(1e-12f), 1000000);
    testing_support::TestWorld tw;
    auto* go = UiFactory::Canvas("Root");
    auto* fps = go->AddComponent<showFPS>();
    fps->txtFPS = UiFactory::TextNode("txt", go, "");
    Time::SetTimeScale(0.0f);
    tw.StepFrames(3);
    EXPECT_EQ(fps->txtFPS->text(), "FPS: 0");
    Time::SetTimeScale(1.0f);
}

TEST_F(ScreenUtilsTest, BandEdgesCompareTheFloatRatioAsADouble) {
    // Each UI height over a width of 1000 gives the nearest float to the edge value.
    struct Case { float h; const char* band; float result; };
    // A height of 1001 gives 1.001 and already belongs to band 129, while the exact square in the
    // other test belongs to none. 2070 and 2071 show how one pixel moves the result from 189 with
    // 0.95 to 219 with 0.9.
    const Case cases[] = {
        {1440, "159", 1.02f},  // 1.44f lies just above 1.44
        {1680, "159", 1.02f},  // 1.68f lies just below 1.68
        {1790, "159", 1.0f},   {2010, "189", 0.96f}, {2070, "189", 0.95f}, {2071, "219", 0.9f},
        {1001, "129", 1.12f},
    };
    for (const auto& c : cases) {
        testing_support::TestWorld local;
        band.clear();
        ScreenUtils* su = Make({1000, c.h}, ScreenUtils::DefaultRatios());
        local.Step();
        EXPECT_EQ(band, c.band) << c.h;
        // This checks the value carried by the event, whereas the table test above checks the one
        // returned by scaleRatio.
        EXPECT_FLOAT_EQ(result, c.result) << c.h;
        (void)su;
    }
}

TEST_F(ScreenUtilsTest, ReactsOnlyToChangedRectanglesOfPositiveSize) {
    ScreenUtils* su = Make({1080, 1920}, ScreenUtils::DefaultRatios());
    std::vector<Vector2> sizes;
    // Subscribed after Make has returned and still told the first size, so the first measurement
    // happens during a step and not while the component is added.
    su->onSizeChanged.Subscribe([&](Vector2 s) { sizes.push_back(s); });
    tw.StepFrames(3);
    // Three frames with an unchanged rectangle produce a single event.
    EXPECT_EQ(sizes, std::vector<Vector2>{Vector2(1080, 1920)});
    auto* rt = su->uiRectTransform.Get();
    rt->sizeDelta = {0, 1920};  // no width: seen, but not measured
    tw.Step();
    EXPECT_EQ(sizes.size(), 1u);
    rt->sizeDelta = {1920, 1080};
    tw.StepFrames(2);
    EXPECT_EQ(sizes, (std::vector<Vector2>{Vector2(1080, 1920), Vector2(1920, 1080)}));
    EXPECT_EQ(ScreenUtils::currentOrientation, ScreenOrientation::Landscape);
    EXPECT_EQ(ScreenUtils::uiScreenRect.size, Vector2(1920, 1080));
}

TEST(DebugModeTest, FlagIsReadFromPreferencesOnceAndListenersFollowIt) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(Storage::Open(tw.dataDir()));
    DebugMode::ResetStatics();
    // Written before the component exists, since the preference is read when it first runs.
    Prefs().SetInt("DebugModeIsOn", 1);
    int on = 0, off = 0;
    {
        Batch batch;
        auto* go = GameObject::Create("debug");
        go->AddComponent<DebugMode>();
        // Created in the same batch as DebugMode, so the listener is there to hear the first
        // announcement of the saved flag.
        auto* listener = GameObject::Create("listener")->AddComponent<DebugModeListenner>();
        listener->debugIsOn.Add([&] { ++on; });
        listener->debugIsOff.Add([&] { ++off; });
    }
    tw.Step();
    EXPECT_TRUE(DebugMode::IsOn());  // the saved flag, told at first run
    EXPECT_EQ(on, 1);
    // Changing the preference directly bypasses SetIsOn, so neither the flag nor the listener
    // reacts.
    Prefs().SetInt("DebugModeIsOn", 0);
    EXPECT_TRUE(DebugMode::IsOn());  // read once only
    DebugMode::SetIsOn(false);
    EXPECT_EQ(off, 1);
    EXPECT_TRUE(tw.log().Contains("Debug mode is OFF"));
    DestroyImmediate(GameObject::Find("listener"));
    DebugMode::SetIsOn(true);
    EXPECT_EQ(on, 1);  // a destroyed listener hears nothing
    DebugMode::ResetStatics();
    Storage::Close();
}
