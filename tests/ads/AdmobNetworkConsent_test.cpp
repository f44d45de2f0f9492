// The network's consent step over the consent stand-in: every completion path ends the check,
// the SDK starts only when ads may be requested, and a consent service that never answers
// does not hold the start-up.
#include <gtest/gtest.h>

#include "ads/AdmobNetworkController.h"
#include "ads/AdsManager.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "support/AdsHarness.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using engine::ConsentBehaviour;
using engine::DebugGeography;
using testing_support::AdsHarness;
using testing_support::TestWorld;

namespace {

using Form = ConsentBehaviour::FormAnswer;

// Scripted consent and SDK answers go in at one end, and the network's status and log lines are
// checked at the other. The two table tests build a new world and harness for each row, set the
// script, and then run the start, which reads it; a script set later would miss the start. The
// manager ends Initialized even in consent rows where its network ends Failed, so the network's
// own status is compared. The test between the tables calls the consent step directly, without a
// start.
struct ConsentCase {
    const char* name;
    DebugGeography region;
    Form form;
    const char* updateError;  // "" for none
    bool updateAnswers;
    bool obtainedBefore;
    // Expected status of the network, not of the manager. It also decides whether the SDK must
    // have been started.
    InitiationStatus network;
    std::vector<const char*> lines;
};

TEST(AdmobNetworkConsent, EveryPathEndsTheCheckAndStartsTheSdkOnlyWhenAdsMayBeRequested) {
    const ConsentCase cases[] = {
        {"not required", DebugGeography::NotEEA, Form::Consent, "", true, false, InitiationStatus::Initialized,
         {"UMP Update NOTREQUIRED -- Consent has already been gathered or not required"}},
        {"obtained in an earlier run", DebugGeography::EEA, Form::Never, "", true, true,
         InitiationStatus::Initialized,
         {"UMP Update OBTAINED -- Consent has already been gathered or not required"}},
        {"form consented", DebugGeography::EEA, Form::Consent, "", true, false, InitiationStatus::Initialized,
         {"AdsManager------: REQUIRED --> LOAD AND SHOW ConsentForm If Required",
          "UMP OBTAINED --> LOAD AND SHOW SUCCESS"}},
        {"form dismissed", DebugGeography::EEA, Form::Dismiss, "", true, false, InitiationStatus::Failed,
         {"UMP REQUIRED --> LOAD AND SHOW SUCCESS", "CanRequestAds: FALSE --> NOT INIT"}},
        {"form error", DebugGeography::EEA, Form::Error, "", true, false, InitiationStatus::Failed,
         {"UMP REQUIRED --> The consent form could not be shown.", "CanRequestAds: FALSE --> NOT INIT"}},
        {"form never reports", DebugGeography::EEA, Form::Never, "", true, false, InitiationStatus::Failed,
         {"UMP REQUIRED --> no answer in 60 s, going on", "CanRequestAds: FALSE --> NOT INIT"}},
        {"update error", DebugGeography::EEA, Form::Consent, "Network unreachable.", true, false,
         InitiationStatus::Failed, {"UMP UNKNOWN --> Network unreachable.", "CanRequestAds: FALSE --> NOT INIT"}},
        {"update never answers", DebugGeography::NotEEA, Form::Consent, "", false, false, InitiationStatus::Failed,
         {"UMP UNKNOWN --> no answer in 60 s, going on", "CanRequestAds: FALSE --> NOT INIT"}},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        // The stored answer goes in before the harness is built and the launch is simulated, so
        // the run begins with it. That row's form never reports, so it can reach Initialized only
        // if no form is waited for.
        if (c.obtainedBefore)
            engine::Prefs().SetInt(engine::ConsentSdk::kPrefsKey, static_cast<int>(engine::ConsentStatus::Obtained));
        AdsHarness ads{tw};
        ads.consent().NewLaunch();
        ConsentBehaviour b;
        b.region = c.region;
        b.form = c.form;
        b.updateError = c.updateError;
        b.updateAnswers = c.updateAnswers;
        ads.consent().SetBehaviour(b);
        ASSERT_TRUE(ads.StartAnalytics());
        AdsManager* m = &ads.manager();
        m->StartRoutine(m->DoInit());
        // Up to 1000 steps of 0.1 s give 100 simulated seconds, enough to outlast the 60 s wait in
        // the two rows where an answer never comes.
        ASSERT_TRUE(tw.StepUntil([m] { return m->status() == InitiationStatus::Initialized; }, 1000, 0.1));
        EXPECT_EQ(ads.network().status(), c.network);
        EXPECT_FALSE(ads.network().isChecking);
        // Ties the SDK to the consent result: a row that ends Failed must leave the SDK unstarted,
        // not merely marked as failed.
        EXPECT_EQ(ads.sdk().initialized(), c.network == InitiationStatus::Initialized);
        for (const char* line : c.lines) EXPECT_TRUE(tw.log().Contains(line)) << line;

        // The check ended, so a second one is not refused as still running.
        AdmobNetworkController* n = &ads.network();
        n->StartRoutine(n->RequestUMP());
        // Three frames are enough even for the row whose update never answers, because a refusal
        // is logged as soon as the routine starts. The match relies on capitals: the adapter lines
        // say "checking" in lower case.
        tw.StepFrames(3);
        EXPECT_FALSE(tw.log().Contains("CHECKING"));
    }
}

TEST(AdmobNetworkConsent, ACheckAlreadyRunningIsRefused) {
    TestWorld tw;
    AdsHarness ads{tw};
    ConsentBehaviour b;
    // With no answer to the update, the first check stays pending and is still running when the
    // second one begins.
    b.updateAnswers = false;
    ads.consent().SetBehaviour(b);
    AdmobNetworkController* n = &ads.network();
    n->StartRoutine(n->RequestUMP());
    n->StartRoutine(n->RequestUMP());
    // No frame is stepped before this, so the refusal comes from the part of the routine that runs
    // inside StartRoutine. The status reads UNKNOWN because no update has answered.
    EXPECT_TRUE(tw.log().Contains("AdsManager------: UMP UNKNOWN CHECKING"));
    EXPECT_EQ(ads.consent().journal().Count("Update"), 1u);
}

struct SdkStartCase {
    const char* name;
    engine::AdsInitOutcome init;
    InitiationStatus network;
    std::vector<const char*> lines;
};

TEST(AdmobNetworkConsent, TheSdkStartEndsOnEveryAnswerAndANetworkThatFailedStillRoutes) {
    // The first outcome keeps its defaults and stands for a normal start; the others differ from
    // it in one field each.
    engine::AdsInitOutcome ok, noStatus, silent;
    noStatus.succeed = false;
    silent.answer = false;
    const SdkStartCase cases[] = {
        {"started", ok, InitiationStatus::Initialized,
         {"AdsManager------: ADMOB Mediations checking status...", "ADMOB Adapter: GADMobileAds State: Ready",
          "AdsManager------: ADMOB Mediations checking done.", "AdsManager------: ADMOB Initialize: "}},
        {"no status", noStatus, InitiationStatus::Failed, {"ADMOB Failed to initialize the Google Mobile Ads SDK"}},
        {"never answers", silent, InitiationStatus::Failed,
         {"ADMOB the mobile ads SDK did not answer its start in 30 s --> NOT INIT"}},
    };
    for (const SdkStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        AdsHarness ads{tw};
        ads.sdk().behaviour().SetInit(c.init);
        const double t0 = engine::Time::realtimeSinceStartup();
        ASSERT_TRUE(ads.Start());
        // The silent row waits out the 30 s limit, and one more second is left for the steps
        // around it. A start that hung longer would fail here.
        EXPECT_LT(engine::Time::realtimeSinceStartup() - t0, 31.0);
        EXPECT_EQ(ads.network().status(), c.network);
        for (const char* line : c.lines) EXPECT_TRUE(tw.log().Contains(line)) << line;
        // The placements stay reachable; without a started SDK a load fails at once, unasked.
        ads.manager().LoadInterstitial(AdsType::Interstitial, PlacementOrder::One);
        const bool started = c.network == InitiationStatus::Initialized;
        // Checked without stepping a frame, so a started SDK shows a request still under way,
        // while the failure must be reported within the load call itself.
        EXPECT_EQ(ads.manager().GetAdsStatus(AdsType::Interstitial, PlacementOrder::One),
                  started ? AdsEvents::LoadRequest : AdsEvents::LoadFail);
        EXPECT_EQ(ads.sdk().RequestCount("inter-a"), started ? 1u : 0u);
        if (!started) {
            EXPECT_TRUE(tw.log().Contains("OnAdsLoadFailed inter-a Error: Ads SDK not started"));
        }
    }
}

}  // namespace
