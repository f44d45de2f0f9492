// The store-review stand-in: its answers by behaviour, its data-folder file, and the store page
// it builds from the fixed host and the encoded package id.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdk/ReviewSdk.h"
#include "support/SdkTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Runs the request and, when it gives review information, the launch; the error codes seen.
struct Flow {
    // An empty request means no answer came within the wait. An empty launch means either that the
    // launch was never tried, because the request failed, or that it did not answer.
    std::optional<ReviewErrorCode> request, launch;
};
// Chains the two calls the way a caller would, and steps the world until the chain ends or the
// step limit is reached.
Flow RunFlow(TestWorld& tw) {
    Flow f;
    ReviewSdk& sdk = ReviewSdk::Get();
    bool done = false;
    sdk.RequestReviewFlow().ContinueWithOnMainThread([&](SdkTask<ReviewRequestAnswer> t) {
        f.request = t.Result().error;
        // A failed request has no review information to launch with, so the flow ends here and
        // f.launch stays empty.
        if (*f.request != ReviewErrorCode::NoError) {
            done = true;
            return;
        }
        // The launch starts inside the request's continuation because it needs the info carried by
        // that answer.
        sdk.LaunchReviewFlow(t.Result().info).ContinueWithOnMainThread([&](SdkTask<ReviewLaunchAnswer> l) {
            f.launch = l.Result().error;
            done = true;
        });
    });
    // The limit of 20 ends the wait for the Never behaviours, where done stays false. The result
    // is not checked, since running out is an expected outcome there.
    testing_support::SettledStepUntil(tw, [&] { return done; }, 20);
    return f;
}

}  // namespace

TEST(ReviewSdkStandIn, AnswersByBehaviour) {
    TestWorld tw;
    using R = ReviewBehaviour::Request;
    using L = ReviewBehaviour::Launch;
    using E = ReviewErrorCode;
    struct Case {
        R request;
        L launch;
        // An empty value means that no answer is expected, not that any answer will do. For
        // example, Request::Error expects ErrorRequestingFlow and then no launch answer at all.
        std::optional<E> requestError, launchError;
    };
    const Case cases[] = {
        {R::Ok, L::Shown, E::NoError, E::NoError},
        {R::Ok, L::Error, E::NoError, E::ErrorLaunchingFlow},
        {R::Error, L::Shown, E::ErrorRequestingFlow, std::nullopt},
        {R::Unavailable, L::Shown, E::PlayStoreNotFound, std::nullopt},
        {R::Never, L::Shown, std::nullopt, std::nullopt},
        {R::Ok, L::Never, E::NoError, std::nullopt},
    };
    // The rows share one world, so each one replaces the whole behaviour before it runs.
    for (const Case& c : cases) {
        ReviewSdk::Get().SetBehaviour({c.request, c.launch});
        const Flow f = RunFlow(tw);
        EXPECT_EQ(f.request, c.requestError) << static_cast<int>(c.request);
        EXPECT_EQ(f.launch, c.launchError) << static_cast<int>(c.launch);
    }
    // By default there is no store on the machine.
    ReviewSdk::Get().SetBehaviour({});
    EXPECT_EQ(RunFlow(tw).request, E::PlayStoreNotFound);
}

TEST(ReviewSdkStandIn, ReviewInformationIsGoodForOneLaunchOfItsOwn) {
    TestWorld tw;
    ReviewSdk& sdk = ReviewSdk::Get();
    sdk.SetBehaviour({ReviewBehaviour::Request::Ok, ReviewBehaviour::Launch::Shown});
    std::vector<ReviewErrorCode> seen;
    // Waits for each answer before returning, so the codes in seen stand in the order of the
    // launches.
    auto launch = [&](const ReviewInfo& info) {
        bool done = false;
        sdk.LaunchReviewFlow(info).ContinueWithOnMainThread([&](SdkTask<ReviewLaunchAnswer> t) {
            seen.push_back(t.Result().error);
            done = true;
        });
        testing_support::SettledStepUntil(tw, [&] { return done; }, 20);
    };
    // Kept outside the continuation so that the same information can be launched twice below.
    ReviewInfo info;
    bool got = false;
    sdk.RequestReviewFlow().ContinueWithOnMainThread([&](SdkTask<ReviewRequestAnswer> t) {
        info = t.Result().info;
        got = true;
    });
    ASSERT_TRUE(testing_support::SettledStepUntil(tw, [&] { return got; }, 20));
    launch(info);
    launch(info);                  // already launched
    launch(ReviewInfo{"forged"});  // never handed out
    launch(ReviewInfo{});
    EXPECT_EQ(seen, (std::vector<ReviewErrorCode>{ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow,
                                                  ReviewErrorCode::ErrorLaunchingFlow, ReviewErrorCode::ErrorLaunchingFlow}));
    // Every answer came back on the main thread.
    for (const auto& e : sdk.journal().Entries())
        if (e.kind == "continuation") {
            // Only continuations are held to the main thread here; other kinds of journal entry
            // are passed over.
            EXPECT_TRUE(e.onMainThread) << e.call;
        }
}

TEST(ReviewSdkStandIn, TheStorePageIsTheFixedHostAndTheEncodedIdAndHeadlessOnlyJournaled) {
    TestWorld tw;
    EXPECT_EQ(ReviewSdk::StorePageUrl("com.vantorix.motometro"),
              "https://play.google.com/store/apps/details?id=com.vantorix.motometro");
    // Whatever the id holds, it stays one query value on the store's host.
    EXPECT_EQ(ReviewSdk::StorePageUrl("a b&c=d/e?f#g@h:i"),
              "https://play.google.com/store/apps/details?id=a%20b%26c%3Dd%2Fe%3Ff%23g%40h%3Ai");
    // Encoding works byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9 and the newline becomes
    // %0A, while the unreserved characters -._~ pass through unchanged.
    EXPECT_EQ(ReviewSdk::StorePageUrl("\xC3\xA9\n-._~"), "https://play.google.com/store/apps/details?id=%C3%A9%0A-._~");
    EXPECT_EQ(ReviewSdk::StorePageUrl("@evil.example/"), "https://play.google.com/store/apps/details?id=%40evil.example%2F");

    ReviewSdk& sdk = ReviewSdk::Get();
    // With no browser to open, OpenStorePage can be checked through the journal alone: one entry
    // holding the address, and no "answer" entry.
    EXPECT_FALSE(sdk.OpensBrowser());
    sdk.OpenStorePage("com.vantorix.motometro");
    const auto calls = sdk.journal().Find("OpenStorePage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].detail, "https://play.google.com/store/apps/details?id=com.vantorix.motometro");
    EXPECT_EQ(sdk.journal().Count("OpenStorePage", "answer"), 0u) << "no browser was started";
}

TEST(ReviewSdkStandIn, TheDataFolderFileScriptsTheAnswersAndABadFieldKeepsItsDefault) {
    TestWorld tw;
    // The script is in place before this world's first ReviewSdk::Get(), and no SetBehaviour call
    // follows, so the values read below come from the file.
    std::ofstream(tw.dataDir() / ReviewSdk::kFileName) << R"({"request":"ok","launch":"error"})";
    ReviewSdk& sdk = ReviewSdk::Get();
    EXPECT_EQ(sdk.behaviour().request, ReviewBehaviour::Request::Ok);
    EXPECT_EQ(sdk.behaviour().launch, ReviewBehaviour::Launch::Error);

    struct Case {
        const char* text;
        ReviewBehaviour::Request request;
        ReviewBehaviour::Launch launch;
        // Text the error log must contain; null means that no error naming review.json may appear.
        const char* log;
    };
    // No row below spells out "error" or "never", so finding either value in the result proves
    // that the field was kept from base and not parsed.
    const ReviewBehaviour base{ReviewBehaviour::Request::Error, ReviewBehaviour::Launch::Never};
    const Case cases[] = {
        {R"({"request":"unavailable"})", ReviewBehaviour::Request::Unavailable, base.launch, nullptr},
        {R"({"request":"maybe","launch":"shown"})", base.request, ReviewBehaviour::Launch::Shown, "'request' must be"},
        {R"({"request":1,"launch":["shown"]})", base.request, base.launch, "'launch' must be"},
        {R"(["ok"])", base.request, base.launch, "not a JSON object"},
        {R"({"request":)", base.request, base.launch, "review.json"},
    };
    for (const Case& c : cases) {
        // The log is shared by the rows, so an error left by an earlier one could satisfy or spoil
        // the check of the next.
        tw.log().Clear();
        // Fields are judged one by one: with "maybe" and "shown", the request stays at base's
        // Error while the launch becomes Shown. Text that is no JSON object leaves both as they
        // were.
        const ReviewBehaviour b = ReviewSdk::ParseBehaviour(c.text, base);
        EXPECT_EQ(b.request, c.request) << c.text;
        EXPECT_EQ(b.launch, c.launch) << c.text;
        if (c.log) {
            EXPECT_TRUE(tw.log().Contains(LogLevel::Error, c.log)) << c.text;
        } else {
            EXPECT_FALSE(tw.log().Contains(LogLevel::Error, "review.json")) << c.text;
        }
    }
}
