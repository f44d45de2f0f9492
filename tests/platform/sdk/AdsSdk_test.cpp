// The ads SDK stand-in on a manual clock: latency, threads, behaviour files, held loads, shows.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/sdk/AdsFullScreenAd.h"
#include "platform/sdk/AdsSdk.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// What one load callback delivered. The defaults mean it has not run yet; thread is the thread the
// callback ran on, not the one that asked.
struct Answer {
    std::shared_ptr<FullScreenAd> ad;
    std::optional<AdError> error;
    std::thread::id thread;
    bool done = false;
};

// The callback keeps a reference to out, so the Answer must outlive the load.
void Load(const std::string& unit, Answer& out, AdFormat format = AdFormat::Interstitial) {
    FullScreenAd::Load(format, unit, AdRequest{}, [&out](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
        out = {ad, e, std::this_thread::get_id(), true};
    });
}

TEST(AdsSdkStandIn, DefaultFillsAfterHalfASecondFromTheWorkerUnlessRaisedOnMain) {
    TestWorld tw;
    Answer a;
    Load("u1", a);
    // 0.45 s stops just short of the half-second default; the next 0.1 s brings the total to 0.55
    // s and past it.
    tw.StepSeconds(0.45);
    EXPECT_FALSE(a.done);
    tw.StepSeconds(0.1);
    ASSERT_TRUE(a.done);
    EXPECT_TRUE(a.ad && a.ad->CanShowAd());
    EXPECT_NE(a.thread, std::this_thread::get_id());

    AdsSdk::Get().SetRaiseAdEventsOnUnityMainThread(true);
    Answer b;
    Load("u1", b);
    tw.StepSeconds(0.6);
    EXPECT_EQ(b.thread, std::this_thread::get_id());
    // The count is kept per unit and covers both loads of "u1", whichever thread answered them.
    EXPECT_EQ(AdsSdk::Get().RequestCount("u1"), 2u);
}

TEST(AdsSdkStandIn, AdsJsonScriptsUnitsAndBadContentKeepsTheDefault) {
    TestWorld tw;
    std::ofstream(tw.dataDir() / "ads.json")
        << R"({"units":{"bad":{"fill":false,"error":"No fill.","latency":1.0},"odd":{"latency":"soon"}}})";
    Answer bad, odd;
    Load("bad", bad);
    Load("odd", odd);
    // At 0.6 s "odd" has filled on the default latency, because its text value was refused, while
    // "bad" still waits for its scripted 1.0 s. Another 0.5 s makes 1.1 s.
    tw.StepSeconds(0.6);
    EXPECT_TRUE(odd.done && odd.ad);
    EXPECT_FALSE(bad.done);
    tw.StepSeconds(0.5);
    ASSERT_TRUE(bad.done);
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->message, "No fill.");
    EXPECT_TRUE(tw.log().Contains("'latency' must be a number"));
}

TEST(AdsSdkStandIn, HeldLoadsCompleteInAnyOrder) {
    TestWorld tw;
    AdsSdk& sdk = AdsSdk::Get();
    // One queued outcome is used up by each load of the unit, so two loads need two entries.
    sdk.behaviour().QueueLoad("h", AdLoadOutcome::Held());
    sdk.behaviour().QueueLoad("h", AdLoadOutcome::Held());
    Answer first, second;
    Load("h", first);
    Load("h", second);
    tw.StepSeconds(2.0);
    // Held loads are listed in the order they were requested, so held[1] belongs to second.
    // Completing it first shows that neither load waits for the other.
    auto held = sdk.HeldLoads();
    ASSERT_EQ(held.size(), 2u);
    sdk.CompleteHeld(held[1].id, AdLoadOutcome::Error("late"));
    tw.Step();
    EXPECT_TRUE(second.done && second.error);
    EXPECT_FALSE(first.done);
    sdk.CompleteHeld(held[0].id, AdLoadOutcome::Fill());
    tw.Step();
    EXPECT_TRUE(first.done && first.ad);
}

TEST(AdsSdkStandIn, AShowPausesTheHostRunsItsStepsAndResumesOnClose) {
    TestWorld tw;
    // With events raised on the main thread, the handlers below can append to seen without a lock.
    AdsSdk::Get().SetRaiseAdEventsOnUnityMainThread(true);
    Answer a;
    Load("r", a, AdFormat::Rewarded);
    tw.StepSeconds(0.6);
    ASSERT_TRUE(a.ad);
    std::vector<std::string> seen;
    a.ad->OnAdFullScreenContentOpened.Add([&] { seen.push_back("opened"); });
    a.ad->OnAdImpressionRecorded.Add([&] { seen.push_back("impression"); });
    a.ad->OnAdPaid.Add([&](AdValue v) { seen.push_back("paid " + std::to_string(v.Value)); });
    a.ad->OnAdFullScreenContentClosed.Add([&] { seen.push_back("closed"); });
    a.ad->Show([&](Reward) { seen.push_back("reward"); });
    // The ad is spent as soon as Show is called, before any frame has run.
    EXPECT_FALSE(a.ad->CanShowAd());
    tw.Step();
    EXPECT_TRUE(tw.world().applicationPaused());
    tw.StepSeconds(2.1);
    EXPECT_FALSE(tw.world().applicationPaused());
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 12000", "reward", "closed"}));
}

}  // namespace
