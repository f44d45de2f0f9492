// The start-up splash end to end over the stand-ins, from the executable's first scene.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "content/Content.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using testing_support::TestWorld;

namespace {

// Keeps the recorded order but drops names without an underscore, so a check through this list
// can't see such an event.
std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (auto& e : engine::AnalyticsSdk::Get().Events())
        if (e.name.find('_') != std::string::npos) out.push_back(e.name);
    return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(AdsSplash, FirstStartRunsTheWholeSequenceToTheTargetScene) {
    TestWorld tw;
    RegisterAllContent();
    ASSERT_STREQ(DefaultSceneName(), "Splash");
    ASSERT_TRUE(tw.LoadScene("Splash"));
    // The assert ends the test if the scene never becomes Garage within the limit, since the
    // checks below only mean something after the whole sequence.
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "Garage"; }, 3000));
    // Events are read only after three more seconds, so that what starts once Garage is active is
    // recorded too.
    tw.StepSeconds(3.0);
    auto events = AdEvents();
    for (const char* e : {"MrecOpen_LoadAvailable", "InterOpen_LoadAvailable", "Interstitial_LoadRequest",
                          "Rewarded_LoadRequest", "Mrec_LoadRequest", "AppOpen_LoadRequest", "Banner_LoadRequest",
                          "InterOpen_ShowSuccess", "MrecOpen_ShowSuccess", "splash_screen_show",
                          "splash_screen_show_first"})
        EXPECT_TRUE(Has(events, e)) << e;
    // The opening MREC is requested before the opening interstitial, the preloads after both.
    auto units = engine::AdsSdk::Get().Requests();
    // Seven is the two opening ads plus the five preloads named above. The assert also guards the
    // two index reads that follow.
    ASSERT_GE(units.size(), 7u);
    EXPECT_EQ(units[0].unitId, "motometro-test/android/mrecopen-1");
    EXPECT_EQ(units[1].unitId, "motometro-test/android/interopen-1");
    EXPECT_TRUE(tw.log().Contains("LoadScene"));
}

TEST(AdsSplash, AConfirmedBrandScreenSkipsTheOpeningMrec) {
    TestWorld tw;
    RegisterAllContent();
    // Must be written before the scene loads. 0 is the confirmed state here; the last test reads
    // the same key with 1 as its default.
    engine::Prefs().SetInt("canShowSelectBrand", 0);
    ASSERT_TRUE(tw.LoadScene("Splash"));
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "Garage"; }, 3000));
    tw.StepSeconds(3.0);
    auto events = AdEvents();
    // Looks for the load request rather than the show, which proves the ad was not even asked for.
    EXPECT_FALSE(Has(events, "MrecOpen_LoadRequest"));
    EXPECT_FALSE(Has(events, "splash_screen_show"));
    EXPECT_TRUE(Has(events, "InterOpen_ShowSuccess"));
}

TEST(AdsSplash, AnOpeningAdThatNeverFillsEndsTheWaitThroughItsRetries) {
    TestWorld tw;
    RegisterAllContent();
    // Both opening MREC units are made to fail before the scene loads; one left alone could still
    // fill and bring the brand screen up.
    for (const char* id : {"motometro-test/android/mrecopen-1", "motometro-test/android/mrecopen-2"})
        engine::AdsSdk::Get().behaviour().SetUnit(id, {engine::AdLoadOutcome::Error("No fill."), {}});
    ASSERT_TRUE(tw.LoadScene("Splash"));
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "Garage"; }, 3000));
    tw.StepSeconds(3.0);
    auto events = AdEvents();
    EXPECT_TRUE(Has(events, "MrecOpen_LoadNotAvailable"));
    EXPECT_FALSE(Has(events, "splash_screen_show"));
    // Passes when the key is absent or 1 and fails only if something other than 1 was stored, so a
    // screen that was never shown must not count as confirmed.
    EXPECT_EQ(engine::Prefs().GetInt("canShowSelectBrand", 1), 1);
}

}  // namespace
