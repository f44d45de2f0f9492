#include "analytics/FirebaseManager.h"

#include <clocale>
#include <cmath>
#include <locale>

#include "analytics/AnalyticsFixture.h"

namespace {

using engine::AnalyticsParameter;
using engine::LogLevel;
using engine::SdkOutcome;
using Vantorix::Base::Firebase::EventParameters;

class FirebaseManagerTest : public AnalyticsFixture {};

TEST_F(FirebaseManagerTest, StartWithDefaultsWalksTheStatusesAndContinuesOnTheMainThread) {
    // A default value is needed for the Fetching and Fetched statuses to appear, as an empty set
    // skips that stage.
    ASSERT_TRUE(Start(RemoteDefaults{{"k", std::int64_t{1}}}));
    EXPECT_EQ(fm().Status(), FirebaseStatus::Initialized);
    std::vector<std::string> statuses;
    // Collects the status lines in order. The prefix "Firebase Status: " is 17 characters long,
    // hence the substr below.
    for (const auto& e : tw_.log().Entries())
        if (e.message.rfind("Firebase Status: ", 0) == 0) statuses.push_back(e.message.substr(17));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Initializing", "Available", "Fetching", "Fetched", "Initialized"}));
    EXPECT_TRUE(tw_.log().Contains("Firebase CheckDependencies: Available"));
    EXPECT_TRUE(tw_.log().Contains("Firebase Analytics Initialized"));
    EXPECT_TRUE(tw_.log().Contains("Firebase RemoteConfig Initialized"));

    for (const char* call : {"CheckAndFixDependenciesAsync", "SetDefaultsAsync"}) {
        SCOPED_TRACE(call);
        // The two calls belong to different SDK objects, each with its own journal.
        auto& journal = std::string(call) == "SetDefaultsAsync" ? remote().journal() : analytics().journal();
        auto answers = journal.Find(call, "answer");
        auto continuations = journal.Find(call, "continuation");
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_EQ(continuations.size(), 1u);
        // The answer comes from a worker thread but the manager's continuation must run on the
        // main one; code that touches the world from there depends on this.
        EXPECT_FALSE(answers[0].onMainThread);
        EXPECT_TRUE(continuations[0].onMainThread);
    }
}

TEST_F(FirebaseManagerTest, StartWithoutDefaultsSkipsRemoteConfig) {
    // An empty map is passed here, not a missing one, and it too must lead straight to Initialized
    // without a call to SetDefaultsAsync.
    ASSERT_TRUE(Start(RemoteDefaults{}));
    EXPECT_EQ(fm().Status(), FirebaseStatus::Initialized);
    EXPECT_EQ(remote().journal().Count("SetDefaultsAsync"), 0u);
    EXPECT_FALSE(tw_.log().Contains("Firebase Status: Fetching"));
}

// Each way the start-up can go wrong still ends the routine.
TEST_F(FirebaseManagerTest, StartUpFailurePaths) {
    struct Case {
        const char* name;
        std::function<void(AnalyticsFixture&)> script;
        FirebaseStatus expected;
        LogLevel level;
        const char* line;
    };
    // Only the dependency check can fail the start-up, and the first four rows do so. Trouble with
    // analytics collection or the remote defaults is logged and the manager still becomes
    // Initialized. A call that never answers is given up after 15 s.
    const Case cases[] = {
        {"dependency missing",
         [](AnalyticsFixture& f) { engine::AnalyticsSdk::Get().SetDependencyStatus(engine::DependencyStatus::UnavailableMissing); (void)f; },
         FirebaseStatus::InitializeFailed, LogLevel::Error, "Firebase CheckDependencies: UnavailableMissing"},
        {"null task",
         [](AnalyticsFixture&) { engine::AnalyticsSdk::Get().script().Once("CheckAndFixDependenciesAsync", SdkOutcome::NullTask()); },
         FirebaseStatus::InitializeFailed, LogLevel::Error, "Firebase CheckDependencies: task NULL"},
        {"faulted check",
         [](AnalyticsFixture&) { engine::AnalyticsSdk::Get().script().Once("CheckAndFixDependenciesAsync", SdkOutcome::Failure("no services")); },
         FirebaseStatus::InitializeFailed, LogLevel::Error, "Firebase CheckDependencies: no services"},
        {"check never answers",
         [](AnalyticsFixture&) { engine::AnalyticsSdk::Get().script().Once("CheckAndFixDependenciesAsync", SdkOutcome::NeverAnswer()); },
         FirebaseStatus::InitializeFailed, LogLevel::Error, "Firebase CheckDependencies: no answer within 15 s"},
        {"collection throws",
         [](AnalyticsFixture&) { engine::AnalyticsSdk::Get().script().Once("SetAnalyticsCollectionEnabled", SdkOutcome::Throw("denied")); },
         FirebaseStatus::Initialized, LogLevel::Error, "Firebase Analytics Initialized denied\n"},
        {"defaults throw",
         [](AnalyticsFixture&) { engine::RemoteConfigSdk::Get().script().Once("SetDefaultsAsync", SdkOutcome::ThrowOther("bad map")); },
         FirebaseStatus::Initialized, LogLevel::Error, "Firebase RemoteConfig Initialized bad map\n"},
        {"defaults fail",
         [](AnalyticsFixture&) { engine::RemoteConfigSdk::Get().script().Once("SetDefaultsAsync", SdkOutcome::Failure()); },
         FirebaseStatus::Initialized, LogLevel::Info, "Firebase RemoteConfig Initialized"},
        {"defaults never answer",
         [](AnalyticsFixture&) { engine::RemoteConfigSdk::Get().script().Once("SetDefaultsAsync", SdkOutcome::NeverAnswer()); },
         FirebaseStatus::Initialized, LogLevel::Error, "Firebase RemoteConfig Initialized: no answer within 15 s"},
    };
    // All rows use the same manager, so this also shows that DoInit can run again after a failed
    // start as well as after a successful one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tw_.log().Clear();
        // The first row changes a lasting status, unlike the scripted outcomes, which are used
        // once. Without this reset the later rows would fail at the check too.
        analytics().SetDependencyStatus(engine::DependencyStatus::Available);
        c.script(*this);
        // The rows that never answer have to sit out the 15 s, so the frame limit is raised from
        // the default 600.
        ASSERT_TRUE(Start(RemoteDefaults{{"k", true}}, 2000)) << "the start-up routine must end";
        EXPECT_EQ(fm().Status(), c.expected);
        EXPECT_TRUE(tw_.log().Contains(c.level, c.line));
    }
}

TEST_F(FirebaseManagerTest, ALateAnswerAfterTheTimeOutChangesNothing) {
    analytics().script().Once("CheckAndFixDependenciesAsync", SdkOutcome::NeverAnswer());
    ASSERT_TRUE(Start(std::nullopt, 2000));
    EXPECT_EQ(fm().Status(), FirebaseStatus::InitializeFailed);
    // Lets the held answer through after the routine has given up. The count of 1 shows there was
    // one to release.
    ASSERT_EQ(analytics().ReleaseHeld("CheckAndFixDependenciesAsync"), 1u);
    Settle();
    // The continuation did run, so the unchanged status below means that the late answer was
    // ignored and not that it failed to arrive.
    EXPECT_EQ(analytics().journal().Count("CheckAndFixDependenciesAsync", "continuation"), 1u);
    EXPECT_EQ(fm().Status(), FirebaseStatus::InitializeFailed);
}

TEST_F(FirebaseManagerTest, ASecondStartWhileOneRunsIsIgnored) {
    // The answer is delayed so far that the first start is still waiting when the second one
    // begins.
    analytics().script().Once("CheckAndFixDependenciesAsync", SdkOutcome::Success().After(3600));
    auto* host = testing_support::RoutineHost::Create();
    host->Run(fm().DoInit());
    ASSERT_EQ(fm().Status(), FirebaseStatus::Initializing);
    auto* second = testing_support::RoutineHost::Create();
    second->Run(fm().DoInit());
    // The second routine must not ask the SDK again, and it ends within a frame instead of waiting
    // for the first.
    EXPECT_EQ(analytics().journal().Count("CheckAndFixDependenciesAsync"), 1u);
    Settle(1);
    EXPECT_TRUE(second->done);
}

// Names of 32 characters or more are cut to 32 and lower-cased; shorter ones keep their capitals.
TEST_F(FirebaseManagerTest, EventNameRules) {
    ASSERT_TRUE(Start());
    // Two groups of eleven characters and one of nine make 31, the longest name that is left
    // alone. One more letter reaches the limit, where the name is lower-cased even though nothing
    // is cut off.
    const std::string n31 = "Abcdefghij_Abcdefghij_Abcdefghi";
    const std::string n32 = n31 + "J";
    const std::string n40 = n32 + "KLMNOPQR";
    struct Case {
        std::string given, sent;
    };
    const Case cases[] = {
        {"Interstitial_ShowSuccess", "Interstitial_ShowSuccess"},
        {n31, n31},
        {n32, "abcdefghij_abcdefghij_abcdefghij"},
        {n40, "abcdefghij_abcdefghij_abcdefghij"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        fm().LogEvent(c.given);
        auto events = analytics().Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, c.sent);
        // The length sent is the given one up to 32: 31 stays 31, while 40 becomes 32.
        EXPECT_EQ(events.back().name.size(), std::min<size_t>(c.given.size(), 32));
        EXPECT_TRUE(tw_.log().Contains("Firebase Log Event " + c.sent));
    }
}

TEST_F(FirebaseManagerTest, ParameterTypesAndTheirLogLine) {
    ASSERT_TRUE(Start());
    // One value of each type the parameters can hold, with capitals in some keys to show the
    // lower-casing.
    EventParameters params{
        {"adUnitID", std::string("ca-app-1")},
        {"Level", std::int32_t{3}},
        {"Big", std::int64_t{5'000'000'000}},
        {"ratio", 0.5f},
        {"revenue", 0.25},
        {"flag", true},
        {"nothing", std::monostate{}},
    };
    fm().LogEvent("x_custom", params);
    auto events = analytics().Events();
    ASSERT_EQ(events.size(), 1u);
    // The 32-bit integer is widened to 64 bits and the float to a double; 0.5 is exact in both, so
    // plain equality works.
    const std::vector<AnalyticsParameter> expected{
        {"adunitid", "ca-app-1"},
        {"level", std::int64_t{3}},
        {"big", std::int64_t{5'000'000'000}},
        {"ratio", 0.5},
        {"revenue", 0.25},
    };
    EXPECT_EQ(events[0].params, expected) << "keys lower-cased; a bool or null value gives no parameter";
    // The log line differs from what is sent: it keeps the keys as given and also lists the bool
    // and the null value, the latter as empty text.
    EXPECT_TRUE(tw_.log().Contains(
        "Firebase Param adUnitID ca-app-1 | Level 3 | Big 5000000000 | ratio 0.5 | revenue 0.25 | flag True | nothing  | "));
}

TEST_F(FirebaseManagerTest, EventsAreDroppedBeforeStartAndWithoutName) {
    fm().LogEvent("x_screen_loading");
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "Firebase not initialized"));
    ASSERT_TRUE(Start());
    fm().LogEvent("");
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "eventName IsNullOrEmpty"));
    // Empty after both calls, so the event logged before the start was dropped and not held back
    // for later.
    EXPECT_TRUE(analytics().Events().empty());
}

TEST_F(FirebaseManagerTest, SdkExceptionsWhileLoggingAreOneErrorLine) {
    ASSERT_TRUE(Start());
    // The two scripted kinds of exception end in different log lines, FirebaseException for the
    // SDK's own and Exception for others. Neither may leave LogEvent.
    analytics().script().Once("LogEvent", SdkOutcome::Throw("quota"));
    fm().LogEvent("a");
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "FirebaseLogEvent FirebaseException: quota"));
    analytics().script().Once("LogEvent", SdkOutcome::ThrowOther("odd"));
    fm().LogEvent("b", EventParameters{{"k", 1}});
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "FirebaseLogEvent Exception: odd"));
    EXPECT_TRUE(analytics().Events().empty());
}

TEST_F(FirebaseManagerTest, FailedFetchKeepsValuesAndSkipsTheCompletion) {
    // The default is 120 and the server holds 90, so the number read back tells which of the two
    // is in force.
    ASSERT_TRUE(Start(RemoteDefaults{{"timeToShowCommercial", std::int64_t{120}}}));
    WriteServer(R"({"timeToShowCommercial": 90})");
    int completions = 0;
    remote().script().Once("FetchAsync", SdkOutcome::Failure());
    fm().FetchRemoteData([&] { ++completions; }, 12);
    Settle();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "FetchAsync task (Faulted) was unsuccessful\nLastFetchStatus: Failure"));
    // The failed fetch must leave 120 in place and not call the completion. The same call succeeds
    // next, as the scripted failure is used up, and then gives 90.
    EXPECT_EQ(fm().RemoteGetValueInt("timeToShowCommercial", 0), 120);

    fm().FetchRemoteData([&] { ++completions; }, 12);
    // A successful fetch is followed by an activation, which has its own answer to wait for, so it
    // gets one step more.
    Settle(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(fm().RemoteGetValueInt("timeToShowCommercial", 0), 90);
    EXPECT_TRUE(tw_.log().Contains("Remote data loaded and ready for use. Last fetch time "));
}

TEST_F(FirebaseManagerTest, FetchBeforeStartAndThrowingOrSilentFetches) {
    // One counter serves all four fetches below: before the start, throwing, without a task, and
    // failing in the activation. It must still be 0 at the end.
    int completions = 0;
    fm().FetchRemoteData([&] { ++completions; }, 12);
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "Firebase not initialized"));
    ASSERT_TRUE(Start());
    remote().script().Once("FetchAsync", SdkOutcome::Throw("offline"));
    fm().FetchRemoteData([&] { ++completions; }, 12);
    // Checked without stepping a frame, because the exception is caught inside the call itself.
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "FirebaseDoFetchRemoteData FirebaseException: offline"));
    remote().script().Once("FetchAsync", SdkOutcome::NullTask());
    fm().FetchRemoteData([&] { ++completions; }, 12);
    Settle();
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "Retrieval hasn't finished."));
    // Here the fetch succeeds and the activation after it fails, which must hold back the
    // completion as well.
    remote().script().Once("ActivateAsync", SdkOutcome::Failure("disk full"));
    fm().FetchRemoteData([&] { ++completions; }, 12);
    Settle(3);
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "Remote data activation failed: disk full"));
    EXPECT_EQ(completions, 0);
}

// A numeric punctuation with a decimal comma, as on a device set to German.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Switches both the C++ and the C locale to a decimal comma for its lifetime and then puts them
// back, since both are global to the process and would affect other tests.
class DecimalCommaLocale {
public:
    // The new locale owns the facet and deletes it. It has no name, so making it global leaves the
    // C locale as it was; that one is changed separately below.
    DecimalCommaLocale() : previous_(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))) {
        // Copied into a string, because a later setlocale call may overwrite the text this pointer
        // leads to.
        if (const char* old = std::setlocale(LC_NUMERIC, nullptr)) oldC_ = old;
        // Takes the first name installed on the machine. If none is, the C locale stays unchanged
        // and only the C++ side uses the comma.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) break;
    }
    ~DecimalCommaLocale() {
        // This goes first: restoring a named C++ locale also sets the whole C locale, so the
        // numeric part saved here has to be put back after it.
        std::locale::global(previous_);
        std::setlocale(LC_NUMERIC, oldC_.c_str());
    }

private:
    std::locale previous_;
    std::string oldC_ = "C";
};

TEST_F(FirebaseManagerTest, TypedReadsUnderADecimalCommaLocale) {
    // Set before anything else, so that the server file, the start-up and the reads all run under
    // the comma.
    DecimalCommaLocale locale;
    WriteServer(R"({
        "half": "0.5", "exp": "1e3", "blanks": " -2.5 ", "comma": "0,5", "nan": "NaN", "inf": "Infinity",
        "huge": "1e39", "text": "hello", "wrapped": "4294967297", "negative": "-1", "edge": "2147483648",
        "fraction": "1.5", "yes": "true", "one": "1", "maybe": "maybe", "plain": 7
    })");
    ASSERT_TRUE(Start());
    // An empty completion is allowed; the values are activated without one.
    fm().FetchRemoteData({}, 12);
    Settle(3);

    struct FloatCase { const char* key; float expected; };
    // -9 is not among the stored values, so it can only be the fallback. The comma text, NaN and
    // Infinity are refused, and so is 1e39, which is beyond the largest float of about 3.4e38.
    // Blanks around a number are accepted.
    for (auto c : {FloatCase{"half", 0.5f}, {"exp", 1000.0f}, {"blanks", -2.5f}, {"plain", 7.0f},
                   {"comma", -9.0f}, {"nan", -9.0f}, {"inf", -9.0f}, {"huge", -9.0f}, {"text", -9.0f},
                   {"absent", -9.0f}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fm().RemoteGetValueFloat(c.key, -9.0f), c.expected);
    }
    struct IntCase { const char* key; int expected; };
    // Integers are cut to their low 32 bits instead of being refused: 4294967297 is 2^32 + 1 and
    // gives 1, while 2147483648 is 2^31 and gives the smallest int. A fraction such as 1.5 does
    // fall back.
    for (auto c : {IntCase{"wrapped", 1}, {"negative", -1}, {"edge", std::numeric_limits<int>::min()},
                   {"plain", 7}, {"fraction", -9}, {"text", -9}, {"absent", -9}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fm().RemoteGetValueInt(c.key, -9), c.expected);
    }
    struct BoolCase { const char* key; bool fallback; bool expected; };
    // The unreadable text is tried with both fallbacks, which shows that the answer is the
    // caller's and not a fixed value.
    for (auto c : {BoolCase{"yes", false, true}, {"one", false, true}, {"maybe", true, true}, {"maybe", false, false},
                   {"absent", true, true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fm().RemoteGetValueBoolean(c.key, c.fallback), c.expected);
    }
    EXPECT_EQ(fm().RemoteGetValueString("text", "x"), "hello");
    EXPECT_EQ(fm().RemoteGetValueString("absent", "x"), "x");

    EXPECT_TRUE(tw_.log().Contains("-------> Firebase Remote: half | 0.5"));
    // A missing key is a warning, whereas a key whose text can't be converted is an error; both
    // give the caller's default.
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "-------> Firebase Remote: absent NOT FOUND"));
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "-------> Firebase Remote: nan Exception: "));
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, "-------> Firebase Remote: fraction Exception: "));
}

TEST_F(FirebaseManagerTest, ReadsBeforeStartOrWithoutAKeySetAnswerTheDefault) {
    EXPECT_EQ(fm().RemoteGetValueInt("k", 4), 4);
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "Firebase not initialized"));
    ASSERT_TRUE(Start(RemoteDefaults{{"k", std::int64_t{8}}}));
    EXPECT_EQ(fm().RemoteGetValueInt("k", 4), 8);
    // With no key set from the SDK the default 4 comes back although the value 8 is still stored,
    // so a read depends on the key list and not only on the value.
    remote().script().Once("Keys", SdkOutcome::NullTask());
    EXPECT_EQ(fm().RemoteGetValueInt("k", 4), 4);
}

}  // namespace
