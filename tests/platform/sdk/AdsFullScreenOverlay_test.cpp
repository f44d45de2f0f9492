// The windowed full-screen ad: built headlessly through the same code with the overlay forced on,
// closed by pressing its close button.
#include <gtest/gtest.h>

#include "platform/sdk/AdsFullScreenAd.h"
#include "platform/sdk/AdsFullScreenOverlay.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDriver.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Path of the button from the overlay's root object; it resolves only while an overlay is up, so a
// failed press also shows that the ad is gone.
constexpr const char* kClose = "AdsSdkOverlay/closeButton";

// Forces the overlay on before each test and writes the ad's events into seen in the order they
// arrive, so a test can compare the whole sequence at once.
class FullScreenOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdsSdk::Get().SetRaiseAdEventsOnUnityMainThread(true);
        AdsSdk::Get().SetFullScreenOverlay(true);
    }
    std::shared_ptr<FullScreenAd> Loaded(const std::string& unit, AdFormat format) {
        std::shared_ptr<FullScreenAd> out;
        // The result comes through a callback that writes to the local out, so it must arrive
        // before this function returns. The 0.6 s step gives it that time; a failed load leaves
        // out null, which the callers assert on.
        FullScreenAd::Load(format, unit, AdRequest{}, [&out](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) {
            out = ad;
        });
        tw.StepSeconds(0.6);
        return out;
    }
    // Call this before Show, or the opened event may be missed.
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Add([this] { seen.push_back("opened"); });
        ad.OnAdClicked.Add([this] { seen.push_back("clicked"); });
        ad.OnAdFullScreenContentClosed.Add([this] { seen.push_back("closed"); });
    }
    TestWorld tw;
    std::vector<std::string> seen;
};

TEST_F(FullScreenOverlayTest, TheAdStaysUpUntilThePlayerClosesIt) {
    auto ad = Loaded("inter-1", AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    Watch(*ad);
    ad->Show();
    tw.Step();
    ASSERT_TRUE(UiDriver::Exists("AdsSdkOverlay"));
    EXPECT_EQ(UiDriver::TextOf("AdsSdkOverlay/title"), "Test Ad inter-1");
    EXPECT_TRUE(UiDriver::Exists("AdsSdkOverlay/background"));
    EXPECT_EQ(UiDriver::Find("AdsSdkOverlay")->GetComponent<Canvas>()->sortingOrder,
              AdsFullScreenOverlay::kSortingOrder);
    EXPECT_TRUE(tw.world().applicationPaused());

    tw.StepSeconds(10.0);  // far past the scripted duration
    // With the overlay up, time alone does not close the ad: only opened has been seen, and the ad
    // still counts as on screen.
    EXPECT_EQ(seen, (std::vector<std::string>{"opened"}));
    EXPECT_EQ(AdsSdk::Get().fullScreenOnScreen(), 1);

    ASSERT_TRUE(UiDriver::Press(kClose));
    tw.StepFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(UiDriver::Exists("AdsSdkOverlay"));
    EXPECT_FALSE(tw.world().applicationPaused());
    EXPECT_EQ(AdsSdk::Get().fullScreenOnScreen(), 0);
    EXPECT_FALSE(UiDriver::Press(kClose));  // gone: one close only
    tw.StepFrames(2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(FullScreenOverlayTest, ARewardComesOnlyWhenTheAdIsClosedAfterIt) {
    for (bool waitForReward : {false, true}) {
        SCOPED_TRACE(waitForReward ? "closed after the reward" : "closed early");
        // Both passes share one fixture, so the events of the first must not leak into the second.
        seen.clear();
        auto ad = Loaded(waitForReward ? "reward-2" : "reward-1", AdFormat::Rewarded);
        ASSERT_TRUE(ad);
        // The script has to be queued for this unit before Show. Its steps are spread over 2 s.
        AdsSdk::Get().behaviour().QueueShow(ad->unitId(), AdShowOutcome::Steps({AdShowStep::Opened,
                                                                               AdShowStep::Clicked,
                                                                               AdShowStep::Reward,
                                                                               AdShowStep::Closed},
                                                                              2.0));
        Watch(*ad);
        ad->Show([this](Reward) { seen.push_back("reward"); });
        // After 0.5 s only the opened step has run. After 2.5 s the click and the reward have come
        // too, yet the scripted close has not taken the overlay down, so the button can still be
        // pressed.
        tw.StepSeconds(waitForReward ? 2.5 : 0.5);
        ASSERT_TRUE(UiDriver::Press(kClose));
        // Runs past the rest of the script, to show that an ad closed early does not deliver its
        // click or reward late.
        tw.StepSeconds(3.0);
        if (waitForReward)
            EXPECT_EQ(seen, (std::vector<std::string>{"opened", "clicked", "reward", "closed"}));
        else
            EXPECT_EQ(seen, (std::vector<std::string>{"opened", "closed"}));
    }
}

// Without an overlay there is no button to press, so the closed event must come from time alone,
// within about 2.1 s of Show.
TEST_F(FullScreenOverlayTest, HeadlessBuildsNoOverlayAndClosesAfterTheScriptedDuration) {
    AdsSdk::Get().SetFullScreenOverlay(false);
    auto ad = Loaded("inter-1", AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    Watch(*ad);
    ad->Show();
    tw.Step();
    EXPECT_FALSE(UiDriver::Exists("AdsSdkOverlay"));
    tw.StepSeconds(2.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "closed"}));
    // An empty value withdraws the forced choice, and the SDK decides for itself again.
    AdsSdk::Get().SetFullScreenOverlay(std::nullopt);
    EXPECT_FALSE(AdsSdk::Get().DrawsFullScreenOverlay());  // no window in a test
}

}  // namespace
