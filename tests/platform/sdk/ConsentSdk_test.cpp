// The consent stand-in: the region and form table, and the decision kept across launches.
#include <gtest/gtest.h>

#include "platform/sdk/ConsentSdk.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The region and the form's answer are the inputs; the status and canRequest are what they must
// lead to.
struct ConsentCase {
    DebugGeography region;
    ConsentBehaviour::FormAnswer form;
    ConsentStatus expected;
    bool canRequest;
};

// Plays one launch's consent flow: set the behaviour, update, then ask for the form. The status is
// read only after both callbacks have had their turn.
ConsentStatus RunConsent(TestWorld& tw, const ConsentCase& c) {
    ConsentSdk& sdk = ConsentSdk::Get();
    ConsentBehaviour b;
    b.region = c.region;
    b.form = c.form;
    sdk.SetBehaviour(b);
    bool updated = false, formDone = false;
    sdk.Update({}, [&](std::optional<FormError>) { updated = true; });
    // The form is asked for once the update has answered. The callbacks write to locals of this
    // function, which is another reason to wait for them here.
    tw.StepUntil([&] { return updated; }, 200);
    sdk.LoadAndShowConsentFormIfRequired([&](std::optional<FormError>) { formDone = true; });
    tw.StepUntil([&] { return formDone; }, 200);
    return sdk.GetConsentStatus();
}

TEST(ConsentSdkStandIn, RegionAndFormTable) {
    const ConsentCase cases[] = {
        {DebugGeography::NotEEA, ConsentBehaviour::FormAnswer::Dismiss, ConsentStatus::NotRequired, true},
        {DebugGeography::EEA, ConsentBehaviour::FormAnswer::Consent, ConsentStatus::Obtained, true},
        {DebugGeography::EEA, ConsentBehaviour::FormAnswer::Dismiss, ConsentStatus::Required, false},
        {DebugGeography::EEA, ConsentBehaviour::FormAnswer::Error, ConsentStatus::Required, false},
        {DebugGeography::RegulatedUSState, ConsentBehaviour::FormAnswer::Consent, ConsentStatus::Obtained, true},
    };
    for (const auto& c : cases) {
        // Each row gets a new world because decisions persist: the Obtained of the second row
        // would otherwise carry over into the Dismiss row after it.
        TestWorld tw;
        EXPECT_EQ(RunConsent(tw, c), c.expected) << ToString(c.region);
        EXPECT_EQ(ConsentSdk::Get().CanRequestAds(), c.canRequest) << ToString(c.region);
    }
}

TEST(ConsentSdkStandIn, TheDecisionPersistsAndAFailedUpdateChangesNothing) {
    TestWorld tw;
    RunConsent(tw, {DebugGeography::EEA, ConsentBehaviour::FormAnswer::Consent, ConsentStatus::Obtained, true});
    ConsentSdk::Get().NewLaunch();
    // Read before any Update of the new launch, so the status can only come from what was stored.
    EXPECT_EQ(ConsentSdk::Get().GetConsentStatus(), ConsentStatus::Obtained);
    ConsentBehaviour b;
    b.region = DebugGeography::EEA;
    b.updateError = "offline";
    ConsentSdk::Get().SetBehaviour(b);
    std::optional<FormError> error;
    bool done = false;
    ConsentSdk::Get().Update({}, [&](std::optional<FormError> e) {
        error = e;
        done = true;
    });
    ASSERT_TRUE(tw.StepUntil([&] { return done; }, 200));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "offline");
    // The update reported "offline", yet the consent given in the earlier launch still allows
    // requests.
    EXPECT_TRUE(ConsentSdk::Get().CanRequestAds());
}

}  // namespace
