// Placement paths beside the happy one: the retry and time-out timeline per kind of format, stale
// answers for every tagged format, a failed show, and SDK events raised off the main thread.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "ads/AdmobInterstitialOpenController.h"
#include "ads/AdmobRewardedController.h"
#include "ads/AdsManager.h"
#include "platform/core/GameObject.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using engine::AdLoadOutcome;
using engine::AdShowOutcome;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

// Maps a format to the prefix of its scripted unit ids, so Rewarded leads to "reward-a",
// "reward-b" and "reward-c". NativeOverlay has no case and gets "native" from the default; a new
// format without a case would be scripted under the native ids too.
std::string UnitPrefix(AdsType t) {
    switch (t) {
        case AdsType::Interstitial: return "inter";
        case AdsType::InterOpen: return "interopen";
        case AdsType::Rewarded: return "reward";
        case AdsType::AppOpen: return "appopen";
        case AdsType::Banner: return "banner";
        case AdsType::Mrec: return "mrec";
        case AdsType::MrecOpen: return "mrecopen";
        default: return "native";
    }
}

// One row of the timeline table. requestAt and units run in parallel, one entry per expected
// request, so both need autoReLoadMax + 1 entries.
struct TimelineCase {
    const char* name;
    AdsType type;
    bool silent;  // true: the SDK never answers (time-outs); false: every load fails after 0.5 s
    // Retries after the first request, so 2 means three requests in all.
    int autoReLoadMax;
    std::vector<double> requestAt;  // seconds after the first request
    double giveUpAt;                // LoadNotAvailable, seconds after the first request
    // Suffixes joined to the format's prefix, in the order the rotation should ask for them.
    std::vector<std::string> units;
};

TEST(AdsPlacementPaths, RetryAndTimeOutTimelineTable) {
    // Waits count from the failure, not from the request. Ordinary formats wait 5 s, then 10 s: an
    // error at 0.5 puts the next request at 5.5, and the error at 6.0 puts the last at 16.0. A
    // silent load is cut off after 5 s, hence 5 + 5 = 10 and 15 + 10 = 25. Splash formats wait
    // 0.125 s, then 0.25 s, hence 0.5 + 0.125 = 0.625 and 1.125 + 0.25 = 1.375.
    const TimelineCase cases[] = {
        {"ordinary, errors", AdsType::Rewarded, false, 2, {0, 5.5, 16.0}, 16.5, {"-a", "-b", "-c"}},
        {"ordinary, silent", AdsType::Rewarded, true, 2, {0, 10.0, 25.0}, 30.0, {"-a", "-b", "-c"}},
        {"banner, silent", AdsType::Banner, true, 2, {0, 10.0, 25.0}, 30.0, {"-a", "-b", "-c"}},
        {"splash, errors", AdsType::MrecOpen, false, 2, {0, 0.625, 1.375}, 1.875, {"-a", "-b", "-c"}},
        {"splash, silent", AdsType::MrecOpen, true, 2, {0, 5.125, 10.375}, 15.375, {"-a", "-b", "-c"}},
        {"no retries", AdsType::Interstitial, false, 0, {0}, 0.5, {"-a"}},
        {"one retry", AdsType::AppOpen, false, 1, {0, 5.5}, 6.0, {"-a", "-b"}},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        auto settings = AdsHarness::TestSettings();
        // Set before the harness is built from these settings, so that start-up already sees the
        // row's limit.
        settings->autoReLoadMax = c.autoReLoadMax;
        AdsHarness ads{tw, settings};
        ASSERT_TRUE(ads.Start());
        const std::string prefix = UnitPrefix(c.type);
        // A fill due after 1000 s lies far beyond the 5 s time-out and so counts as silence. All
        // three ids are scripted even for rows with fewer retries, so a surplus request fails as
        // well and shows up in the request count.
        for (const char* s : {"-a", "-b", "-c"})
            ads.sdk().behaviour().SetUnit(prefix + s, {c.silent ? AdLoadOutcome::Fill(1000.0)
                                                                : AdLoadOutcome::Error("No fill."),
                                                       {}});
        const double t0 = engine::Time::realtimeSinceStartup();
        ads.Load(c.type);
        ASSERT_TRUE(ads.StepUntilStatus(c.type, AdsEvents::LoadNotAvailable, 3000));
        EXPECT_NEAR(engine::Time::realtimeSinceStartup() - t0, c.giveUpAt, 0.05);
        auto requests = ads.sdk().Requests();
        // Fatal on a mismatch, because the loop below uses the request's position to index
        // requestAt and units.
        ASSERT_EQ(requests.size(), c.requestAt.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_NEAR(requests[i].time - requests[0].time, c.requestAt[i], 0.05) << i;
            EXPECT_EQ(requests[i].unitId, prefix + c.units[i]) << i;
        }
        // Per attempt: LoadRequest, (LoadTimeOut,) LoadFail; then LoadNotAvailable once.
        const std::string f = ToString(c.type);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.requestAt.size(); ++i) {
            expected.push_back(f + "_LoadRequest");
            // A time-out is reported in addition to the failure, not in place of it.
            if (c.silent) expected.push_back(f + "_LoadTimeOut");
            expected.push_back(f + "_LoadFail");
        }
        expected.push_back(f + "_LoadNotAvailable");
        // The trailing underscore keeps Mrec events apart from MrecOpen events, whose names start
        // with the same letters.
        EXPECT_EQ(ads.EventNamesStartingWith(f + "_"), expected);
        // Contains would also match a line that goes on with a retry notice, so the second check
        // is the one that proves no retry was announced. The expected text names the interstitial
        // and its unit, so another row without retries would need its own text.
        if (c.autoReLoadMax == 0) {
            EXPECT_TRUE(tw.log().Contains("Admob_Interstitial OnAdsLoadFailed inter-a Error: No fill."));
            EXPECT_FALSE(tw.log().Contains("re-trying"));
        }
        if (c.silent && c.type == AdsType::MrecOpen) {
            EXPECT_TRUE(tw.log().Contains("Admob_MrecOpen OnAdsLoadFailed mrecopen-a Error: TimeOut re-trying in "
                                          "0.125 seconds 1/2"));
        }
    }
}

// The answer to a timed-out request arrives after its retry has asked again: it is dropped (and
// its ad destroyed), the newer answer counts.
TEST(AdsPlacementPaths, AStaleAnswerIsDroppedByEveryTaggedFormat) {
    // The second value is the journal entry left when that format's ad is destroyed.
    const std::pair<AdsType, const char*> cases[] = {{AdsType::Rewarded, "DestroyRewarded"},
                                                     {AdsType::AppOpen, "DestroyAppOpen"},
                                                     {AdsType::NativeOverlay, "DestroyNativeOverlay"}};
    for (auto [type, destroyCall] : cases) {
        SCOPED_TRACE(ToString(type));
        TestWorld tw;
        AdsHarness ads{tw};
        ASSERT_TRUE(ads.Start());
        const std::string prefix = UnitPrefix(type);
        // A held load stays unanswered until CompleteHeld, which lets the test choose the order of
        // the answers.
        ads.sdk().behaviour().QueueLoad(prefix + "-a", AdLoadOutcome::Held());
        ads.sdk().behaviour().QueueLoad(prefix + "-b", AdLoadOutcome::Held());
        ads.Load(type);
        tw.StepSeconds(5.2);  // time-out; the retry asks 5 s later
        // The clock now stands at about 10.2 s: past the retry at 5 + 5 = 10 s, but well before
        // the second request would time out at 15 s.
        tw.StepSeconds(5.0);
        auto held = ads.sdk().HeldLoads();
        ASSERT_EQ(held.size(), 2u);
        ads.sdk().CompleteHeld(held[0].id, AdLoadOutcome::Fill());
        tw.StepFrames(2);
        // The late fill must not make the placement available, since the second request is still
        // open.
        EXPECT_EQ(ads.manager().GetAdsStatus(type, PlacementOrder::One), AdsEvents::LoadRequest);
        EXPECT_EQ(ads.sdk().journal().Count(destroyCall), 1u);
        ads.sdk().CompleteHeld(held[1].id, AdLoadOutcome::Fill());
        tw.StepFrames(2);
        EXPECT_EQ(ads.manager().GetAdsStatus(type, PlacementOrder::One), AdsEvents::LoadAvailable);
        // Still one destroy call: only the stale ad went, and the newer one is kept.
        EXPECT_EQ(ads.sdk().journal().Count(destroyCall), 1u);
    }
}

TEST(AdsPlacementPaths, AFailedShowLeavesShowFailAndTheNextShowReloadsAFreshAd) {
    TestWorld tw;
    AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    AdsManager& m = ads.manager();
    m.LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    ads.sdk().behaviour().QueueShow("inter-a", AdShowOutcome::Failure("Boom."));
    // Remembered before the show, so that the failed attempt can be proved not to have moved the
    // time of the last shown ad.
    const double gate = m.lastTimeShowAd();
    int closed = 0;
    m.ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "t", [&] { ++closed; });
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::ShowFail, 300));
    EXPECT_TRUE(tw.log().Contains("Admob_Interstitial OnAdsShowFailed inter-a Error: Boom."));
    // Leaves time for a delayed close continuation to run, which must not happen after a failed
    // show.
    tw.StepSeconds(3.0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(m.lastTimeShowAd(), gate);  // nothing was shown
    EXPECT_EQ(m.fullScreenShowing(), 0);
    EXPECT_FALSE(tw.world().applicationPaused());
    EXPECT_EQ(m.GetAdsStatus(AdsType::Interstitial, PlacementOrder::One), AdsEvents::ShowFail);

    // ShowFail is not a showable state, so this call destroys the failed ad and starts a new load
    // instead of showing. Its callback is dropped along with the first one.
    m.ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "t", [&] { ++closed; });
    EXPECT_TRUE(tw.log().Contains("Admob_Interstitial is not ready --> Load Ads"));
    EXPECT_EQ(ads.sdk().journal().Count("DestroyInterstitial"), 1u);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    m.ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "t", [&] { ++closed; });
    tw.StepSeconds(4.0);
    // All three shows increment the same counter, so exactly 1 means that only the show that
    // really opened and closed ran its continuation.
    EXPECT_EQ(closed, 1);
}

// Counts the calls of the controller's format query made off the main thread: every status
// change and every placement log line asks it, so work done straight in an SDK callback shows.
template <class Base>
class ThreadProbe : public Base {
public:
    // Atomic because an SDK thread may increment it while the test thread owns the object.
    std::atomic<int> offMain{0};
    AdsType GetAdsType() override {
        if (std::this_thread::get_id() != main_) ++offMain;
        return Base::GetAdsType();
    }

private:
    // Captured at construction, so the probe has to be created on the thread that counts as the
    // main one.
    std::thread::id main_ = std::this_thread::get_id();
};

// Swaps the first controller of a list for a probe on a child object of the network. Call it after
// Start, when the list is filled, and before any load, because a request made by the replaced
// controller would not reach the probe.
template <class Probe, class T>
Probe* InstallProbe(AdmobNetworkController& n, std::vector<engine::Ref<T>>& list) {
    auto* probe = engine::GameObject::Create("probe", n.gameObject())->template AddComponent<Probe>();
    // Reads the placement from the old entry, so it must run before the slot is overwritten.
    probe->Init(list[0]->placement);
    list[0] = probe;
    return probe;
}

TEST(AdsPlacementPaths, RewardAndInterOpenCloseReachTheMainThreadWhenTheSdkRaisesOffIt) {
    TestWorld tw;
    AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    auto* rewarded = InstallProbe<ThreadProbe<AdmobRewardedController>>(ads.network(), ads.network().rewardedList);
    auto* open = InstallProbe<ThreadProbe<AdmobInterstitialOpenController>>(ads.network(), ads.network().interOpenList);
    ads.sdk().SetRaiseAdEventsOnUnityMainThread(false);
    AdsManager& m = ads.manager();
    m.LoadRewarded(PlacementOrder::One);
    m.LoadInterstitial(AdsType::InterOpen, PlacementOrder::One);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::InterOpen, AdsEvents::LoadAvailable));

    // A default thread id equals no running thread's id, so the check below also fails if the
    // reward callback never runs.
    std::thread::id rewardedOn;
    m.ShowRewarded(PlacementOrder::One, "t", [&] { rewardedOn = std::this_thread::get_id(); });
    tw.StepSeconds(4.0);
    EXPECT_EQ(rewardedOn, std::this_thread::get_id());
    EXPECT_TRUE(tw.log().Contains("Admob_Rewarded reward-a claimed"));

    // Moves the clock 30 s past the last show so that the gate between full-screen ads is open,
    // then runs a step of zero length before the next show.
    tw.clock().Set(m.lastTimeShowAd() + 30.0);
    tw.Step(0.0);
    m.ShowInterstitial(AdsType::InterOpen, PlacementOrder::One, "Inter Open", nullptr);
    ASSERT_TRUE(ads.StepUntilStatus(AdsType::InterOpen, AdsEvents::Close, 600));
    // A few more frames let work queued behind the close run before the counters are read.
    tw.StepFrames(3);
    EXPECT_EQ(rewarded->offMain.load(), 0);
    EXPECT_EQ(open->offMain.load(), 0);
}

}  // namespace
