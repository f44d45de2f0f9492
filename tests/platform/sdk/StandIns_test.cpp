// The analytics, remote-config and attribution stand-ins as their callers see them.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/storage/Storage.h"
#include "support/SdkTestSupport.h"
#include "support/TestWorld.h"

namespace {

using engine::ConfigValue;
using engine::LastFetchStatus;
using engine::RemoteConfigSdk;
using engine::SdkOutcome;
using testing_support::SettledSteps;

// Parses each line on its own. A line that is not valid JSON, even a blank one, throws and fails
// the test; a missing file gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// written out before a fetch can follow.
void WriteServer(const testing_support::TestWorld& tw, const std::string& text) {
    std::ofstream(tw.dataDir() / RemoteConfigSdk::kServerFile) << text;
}

TEST(AnalyticsSdk, EventsAreAppendedAsJsonLinesWithTypedParameters) {
    testing_support::TestWorld tw;
    auto& sdk = engine::AnalyticsSdk::Get();
    EXPECT_TRUE(std::filesystem::exists(tw.dataDir() / "analytics.jsonl")) << "created with the stand-in";
    sdk.LogEvent("plain");
    sdk.LogEvent("typed", {{"count", std::int64_t{5}}, {"ratio", 0.25}, {"where", "main_city"}});
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("dropped");

    // Read without stepping the world: an event is in the file by the time LogEvent returns. The
    // event logged while collection was off leaves no line, hence two and not three.
    auto lines = ReadLines(tw.dataDir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "plain");
    // An event without parameters still writes an empty object, so readers of the file need not
    // handle a missing "params".
    EXPECT_TRUE(lines[0]["params"].is_object() && lines[0]["params"].empty());
    EXPECT_TRUE(lines[0]["t"].is_number());
    EXPECT_EQ(lines[1]["params"]["count"], 5);
    EXPECT_TRUE(lines[1]["params"]["count"].is_number_integer());
    EXPECT_DOUBLE_EQ(lines[1]["params"]["ratio"].get<double>(), 0.25);
    EXPECT_EQ(lines[1]["params"]["where"], "main_city");
}

// The typed views fail the way the real SDK's do.
TEST(ConfigValue, TypedViews) {
    struct Case {
        const char* text;
        // An empty optional in these three columns means that the view must throw. "0.5", for
        // instance, reads as a double but throws as a long and as a bool.
        std::optional<std::int64_t> asLong;
        std::optional<bool> asBool;
        std::optional<double> asDouble;
    };
    const Case cases[] = {
        {"42", 42, std::nullopt, 42.0},
        {" -7 ", -7, std::nullopt, -7.0},
        {"+3", 3, std::nullopt, 3.0},
        {"0.5", std::nullopt, std::nullopt, 0.5},
        {"1e3", std::nullopt, std::nullopt, 1000.0},
        {"1", 1, true, 1.0},
        {"0", 0, false, 0.0},
        {"TRUE", std::nullopt, true, std::nullopt},
        {"off", std::nullopt, false, std::nullopt},
        {"", std::nullopt, false, std::nullopt},
        {"0,5", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        ConfigValue v(c.text, engine::ConfigValueSource::RemoteValue);
        EXPECT_EQ(v.StringValue(), c.text);
        if (c.asLong) EXPECT_EQ(v.LongValue(), *c.asLong);
        else EXPECT_ANY_THROW(v.LongValue());
        if (c.asBool) EXPECT_EQ(v.BooleanValue(), *c.asBool);
        else EXPECT_THROW(v.BooleanValue(), std::invalid_argument);
        if (c.asDouble) EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.asDouble);
        else EXPECT_THROW(v.DoubleValue(), std::invalid_argument);
    }
    // Too large is told apart from not a number: twenty nines exceed the 64-bit limit of about
    // 9.2e18, which gives out_of_range, not invalid_argument. The table accepts any exception from
    // LongValue, so the kind is pinned here.
    EXPECT_THROW(ConfigValue("99999999999999999999", {}).LongValue(), std::out_of_range);
}

class RemoteConfigSdkTest : public ::testing::Test {
protected:
    // The clock reads nowMs_ anew at each call, so a test only has to change the member.
    void SetUp() override { sdk().SetWallClock([this] { return nowMs_; }); }
    // Asks Get() at each use, so no test holds a reference across NewSdkLaunch().
    RemoteConfigSdk& sdk() { return RemoteConfigSdk::Get(); }
    // Takes the greatest accepted cache age in hours and passes it on in seconds: 12 becomes
    // 43200, and 0 accepts no cached values. The steps let the task settle before it is returned.
    engine::SdkTask<> Fetch(double hours = 12) {
        auto t = sdk().FetchAsync(hours * 3600);
        SettledSteps(tw_);
        return t;
    }
    void Activate() {
        sdk().ActivateAsync();
        SettledSteps(tw_);
    }

    testing_support::TestWorld tw_;
    // Milliseconds, as in fetchTimeMs.
    std::int64_t nowMs_ = 1'700'000'000'000;
};

TEST_F(RemoteConfigSdkTest, DefaultsThenFetchedValuesAfterActivation) {
    sdk().SetDefaultsAsync({{"a", std::int64_t{1}}, {"flag", true}, {"f", 20.0}});
    SettledSteps(tw_);
    // Defaults are kept as text, and a whole double loses its fraction: 20.0 reads back as "20".
    EXPECT_EQ(sdk().GetValue("f").StringValue(), "20");
    EXPECT_EQ(sdk().GetValue("flag").StringValue(), "true");
    // Asking for an unknown key is no error; the value's source tells the caller that neither a
    // default nor a fetched value exists.
    EXPECT_EQ(sdk().GetValue("missing").Source(), engine::ConfigValueSource::StaticValue);

    WriteServer(tw_, R"({"a": "2", "b": 0.5, "on": false, "n": 7, "gone": null})");
    auto t = Fetch();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(sdk().Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(sdk().Info().fetchTimeMs, nowMs_);
    EXPECT_EQ(sdk().GetValue("a").StringValue(), "1") << "fetched values wait for activation";
    Activate();
    EXPECT_EQ(sdk().GetValue("a").StringValue(), "2");
    EXPECT_EQ(sdk().GetValue("a").Source(), engine::ConfigValueSource::RemoteValue);
    EXPECT_EQ(sdk().GetValue("b").StringValue(), "0.5");
    EXPECT_EQ(sdk().GetValue("on").StringValue(), "false");
    EXPECT_EQ(sdk().GetValue("n").LongValue(), 7);
    // The keys are the sorted union of defaults and active values. "a" appears once although both
    // have it, "f" and "flag" come from the defaults alone, and "gone" is left out because the
    // server sent null.
    EXPECT_EQ(*sdk().Keys(), (std::vector<std::string>{"a", "b", "f", "flag", "n", "on"}));
}

TEST_F(RemoteConfigSdkTest, CacheOfTwelveHoursSurvivesANewLaunch) {
    WriteServer(tw_, R"({"k": "first"})");
    Fetch();
    Activate();
    const auto firstFetch = sdk().Info().fetchTimeMs;

    testing_support::NewSdkLaunch();
    EXPECT_EQ(sdk().GetValue("k").StringValue(), "first") << "active values persist";
    WriteServer(tw_, R"({"k": "second"})");
    // Eleven hours is still inside the twelve that Fetch accepts, so the new server text is not
    // picked up even though it is already in the file.
    nowMs_ += 11 * 3600 * 1000;
    Fetch();
    Activate();
    EXPECT_EQ(sdk().GetValue("k").StringValue(), "first") << "the cache is younger than 12 hours";
    EXPECT_EQ(sdk().Info().fetchTimeMs, firstFetch);

    // Thirteen hours now separate this from the first fetch. The fetch answered from the cache did
    // not move the fetch time; had it done so, the age would be only two hours and "first" would
    // remain.
    nowMs_ += 2 * 3600 * 1000;
    Fetch();
    Activate();
    EXPECT_EQ(sdk().GetValue("k").StringValue(), "second");
}

TEST_F(RemoteConfigSdkTest, FailedFetchKeepsTheValuesInForce) {
    WriteServer(tw_, R"({"k": "first"})");
    Fetch();
    Activate();

    WriteServer(tw_, "{not json");
    // The clock has not moved since the good fetch, so the default of 12 hours would be met from
    // the cache. Zero forces the broken file to be read.
    auto broken = Fetch(0);
    EXPECT_TRUE(broken.IsFaulted());
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Error, "remote_config.json is not a JSON object"));
    sdk().script().Once("FetchAsync", SdkOutcome::Failure());
    // The server text is valid again, so the fault of the next fetch can only come from the
    // script.
    WriteServer(tw_, R"({"k": "second"})");
    auto scripted = Fetch(0);
    EXPECT_TRUE(scripted.IsFaulted());
    EXPECT_EQ(sdk().Info().lastFetchStatus, LastFetchStatus::Failure);
    // Activating after two failed fetches finds nothing new to apply, so the earlier value stays.
    Activate();
    EXPECT_EQ(sdk().GetValue("k").StringValue(), "first");
}

TEST(RemoteConfigSdk, UnreadableStoredStateStartsEmpty) {
    testing_support::TestWorld tw;
    engine::Saves().SaveRaw(RemoteConfigSdk::kSaveKey, "{broken");
    auto& sdk = RemoteConfigSdk::Get();
    EXPECT_EQ(sdk.Info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "stored remote values are unreadable"));
}

// Writes each callback down as a prefixed string in order of arrival, so one comparison covers
// which callbacks came, with what data and in which order.
class Receiver : public engine::Component, public engine::AttributionConversionReceiver {
public:
    std::vector<std::string> calls;
    void onConversionDataSuccess(const std::string& d) override { calls.push_back("success " + d); }
    void onConversionDataFail(const std::string& e) override { calls.push_back("fail " + e); }
    void onAppOpenAttribution(const std::string& d) override { calls.push_back("open " + d); }
    void onAppOpenAttributionFailure(const std::string& e) override { calls.push_back("openfail " + e); }
};

TEST(AttributionSdk, RecordsGoToTheFileAndTheKeyNeverDoes) {
    testing_support::TestWorld tw;
    auto& sdk = engine::AttributionSdk::Get();
    sdk.InitSDK("SECRET-DEV-KEY", "id123", nullptr);
    sdk.StartSDK();
    sdk.SendEvent("Ads_Impression", {{"country", "VN"}});
    sdk.LogAdRevenue({"admob", engine::MediationNetwork::GoogleAdMob, "USD", 0.0125}, {{"ad_type", "banner"}});

    // Only the event and the revenue record appear; InitSDK and StartSDK add no lines of their
    // own.
    auto lines = ReadLines(tw.dataDir() / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["values"]["country"], "VN");
    EXPECT_EQ(lines[1]["kind"], "ad_revenue");
    // The network is written as its number, not its name.
    EXPECT_EQ(lines[1]["mediationNetwork"], 1);
    EXPECT_DOUBLE_EQ(lines[1]["revenue"].get<double>(), 0.0125);
    EXPECT_EQ(lines[1]["params"]["ad_type"], "banner");

    std::ifstream in(tw.dataDir() / "attribution.jsonl");
    std::stringstream all;
    all << in.rdbuf();
    // Searches the raw text, not the parsed fields, so the key would be found wherever in a record
    // it stood. The journal and the log are searched the same way.
    EXPECT_EQ(all.str().find("SECRET"), std::string::npos);
    for (const auto& e : sdk.journal().Entries()) EXPECT_EQ(e.detail.find("SECRET"), std::string::npos);
    for (const auto& e : tw.log().Entries()) EXPECT_EQ(e.message.find("SECRET"), std::string::npos);
}

TEST(AttributionSdk, CallbacksReachALiveReceiverOnTheMainThread) {
    testing_support::TestWorld tw;
    auto& sdk = engine::AttributionSdk::Get();
    auto* receiver = engine::GameObject::Create("r")->AddComponent<Receiver>();
    sdk.SetConversionData(R"({"af_status":"Non-organic"})");
    sdk.InitSDK("", "", receiver);
    sdk.StartSDK();
    sdk.RaiseAppOpenAttribution("deep");
    // Nothing is delivered inline, not even the app-open data raised directly above; it all waits
    // for the steps. The app-open call then arrives before the conversion data, although StartSDK
    // came first.
    EXPECT_TRUE(receiver->calls.empty());
    SettledSteps(tw, 2);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"open deep", R"(success {"af_status":"Non-organic"})"}));

    sdk.script().Once("ConversionData", SdkOutcome::Failure("network down"));
    // A second start asks for conversion data again and still reaches the receiver given to
    // InitSDK earlier.
    sdk.StartSDK();
    SettledSteps(tw, 2);
    EXPECT_EQ(receiver->calls.back(), "fail network down");

    // The receiver goes with its game object, so its calls must not be read after this; the last
    // check is only that delivery does not crash.
    engine::DestroyImmediate(receiver->gameObject());
    sdk.StartSDK();
    EXPECT_NO_FATAL_FAILURE(SettledSteps(tw, 2));  // a destroyed receiver hears nothing
}

}  // namespace
