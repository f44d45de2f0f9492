#include "analytics/AppsFlyerManager.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "analytics/AppsFlyerSettings.h"
#include "platform/assets/Resources.h"
#include "platform/sdk/AttributionSdk.h"
#include "support/SdkTestSupport.h"
#include "support/TestWorld.h"

namespace {

using Vantorix::Base::AppsFlyer::AppsFlyerManager;
using Vantorix::Base::AppsFlyer::AppsFlyerSettings;

class AppsFlyerManagerTest : public ::testing::Test {
protected:
    // Points the resource root at the world's own folder, so that the asset found is the one
    // WriteSettings makes. The cached settings are dropped, or an earlier test's values would be
    // used.
    void SetUp() override {
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(tw_.dataDir());
        AppsFlyerSettings::ClearInstance();
    }
    // The root is restored before the cache is cleared, so the next load can only read the
    // restored place. The variables are unset because they would carry over into later tests in
    // the same process.
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot_);
        AppsFlyerSettings::ClearInstance();
        unsetenv(AppsFlyerSettings::kDevKeyVariable);
        unsetenv(AppsFlyerSettings::kAppIdVariable);
    }
    void WriteSettings(const std::string& json) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the settings are read.
        std::ofstream(tw_.dataDir() / "AppsFlyerSettingsAsset.json") << json;
    }
    // Steps frames until the routine is done and gives false if it doesn't end within the helper's
    // limit, so callers assert on it.
    bool Start() {
        auto* host = testing_support::RoutineHost::Create();
        host->Run(AppsFlyerManager::Instance()->DoInit());
        return testing_support::SettledStepUntil(tw_, [host] { return host->done; });
    }
    engine::AttributionSdk& sdk() { return engine::AttributionSdk::Get(); }
    std::vector<std::string> LoggedMethods() {
        std::vector<std::string> out;
        for (const auto& e : sdk().journal().Find("Log")) out.push_back(e.detail);
        return out;
    }

    testing_support::TestWorld tw_;
    std::filesystem::path previousRoot_;
};

TEST_F(AppsFlyerManagerTest, WithConversionDataTheManagerHearsTheCallbacks) {
    WriteSettings(R"({"devKey": "", "appID": "", "getConversionData": true, "isDebug": true})");
    ASSERT_TRUE(Start());
    // The conversion callback comes after start-up has ended, so a few more frames are needed
    // before the journal holds it.
    testing_support::SettledSteps(tw_, 2);
    EXPECT_TRUE(sdk().started());
    EXPECT_TRUE(sdk().isDebug());
    EXPECT_EQ(sdk().journal().Find("WaitForATTUserAuthorization")[0].detail, "60");
    EXPECT_EQ(sdk().journal().Find("InitSDK")[0].detail, "devKey empty, appId empty, receiver yes");
    // Only this callback is raised by hand. The conversion data arrives from the start-up itself,
    // which is why it comes first in the list below.
    sdk().RaiseAppOpenAttribution(R"({"link":"x"})");
    testing_support::SettledSteps(tw_);
    EXPECT_EQ(LoggedMethods(), (std::vector<std::string>{"didReceiveConversionData", "onAppOpenAttribution"}));
    EXPECT_TRUE(tw_.log().Contains("AppsFlyer: didReceiveConversionData: {\"af_status\""));
}

TEST_F(AppsFlyerManagerTest, WithoutConversionDataNoCallbackReachesTheManager) {
    WriteSettings(R"({"getConversionData": false})");
    ASSERT_TRUE(Start());
    // One step more than the test with conversion data needs, so an empty list means that no
    // callback was sent and not that it was still on its way.
    testing_support::SettledSteps(tw_, 3);
    EXPECT_TRUE(sdk().started());
    EXPECT_EQ(sdk().journal().Find("InitSDK")[0].detail, "devKey empty, appId empty, receiver no");
    EXPECT_TRUE(LoggedMethods().empty());
}

TEST_F(AppsFlyerManagerTest, AMissingSettingsAssetIsLoggedAndStartUpGoesOn) {
    // No asset was written, so the load finds nothing in the empty root. This must cost one
    // warning and not the start-up.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Warning, "AppsFlyerSettings: no usable asset AppsFlyerSettingsAsset"));
    EXPECT_TRUE(sdk().started());
}

TEST_F(AppsFlyerManagerTest, TheDeveloperKeyComesFromTheEnvironmentAndIsNeverLogged) {
    WriteSettings(R"({"devKey": "", "getConversionData": false})");
    setenv(AppsFlyerSettings::kDevKeyVariable, "K3Y-FROM-ENV", 1);
    ASSERT_TRUE(Start());
    // Shows that the key did arrive; without this the searches below would pass even if the
    // variable were ignored.
    EXPECT_TRUE(sdk().hasDevKey());
    for (const auto& e : tw_.log().Entries()) EXPECT_EQ(e.message.find("K3Y-FROM-ENV"), std::string::npos);
    for (const auto& e : sdk().journal().Entries()) EXPECT_EQ(e.detail.find("K3Y-FROM-ENV"), std::string::npos);
}

// The key and app id come from the asset or, over it, the environment; neither reaches a log line,
// the journal or the attribution file.
TEST_F(AppsFlyerManagerTest, KeyAndAppIdComeFromTheAssetOrTheEnvironmentAndAreNeverWritten) {
    // Each row names where the two values come from. The last one mixes the sources, the key from
    // the file and the app id from the environment, so each value has to be resolved by itself.
    struct Case {
        const char* fileKey;
        const char* fileApp;
        const char* envKey;  // null: unset
        const char* envApp;
        const char* init;
    } cases[] = {
        {"", "", nullptr, nullptr, "devKey empty, appId empty, receiver no"},
        {"FILE-KEY-1", "FILE-APP-1", nullptr, nullptr, "devKey set, appId set, receiver no"},
        {"", "", "ENV-KEY-2", "ENV-APP-2", "devKey set, appId set, receiver no"},
        {"FILE-KEY-3", "", nullptr, "ENV-APP-3", "devKey set, appId set, receiver no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.init + std::string(" / ") + c.fileKey + c.fileApp);
        WriteSettings(std::string(R"({"getConversionData": false, "devKey": ")") + c.fileKey + R"(", "appID": ")" +
                      c.fileApp + R"("})");
        // The settings loaded for the previous row are still cached and its variables still set.
        // Without this clean-up, row two would keep the empty key of row one.
        AppsFlyerSettings::ClearInstance();
        unsetenv(AppsFlyerSettings::kDevKeyVariable);
        unsetenv(AppsFlyerSettings::kAppIdVariable);
        if (c.envKey) setenv(AppsFlyerSettings::kDevKeyVariable, c.envKey, 1);
        if (c.envApp) setenv(AppsFlyerSettings::kAppIdVariable, c.envApp, 1);
        ASSERT_TRUE(Start());
        // All rows share one journal, so the entry of this start is the last one.
        EXPECT_EQ(sdk().journal().Find("InitSDK").back().detail, c.init);
        // Puts a record into the attribution file, so that the search through it below has
        // something to look at.
        AppsFlyerManager::Instance()->LogImpression({{"country", "VN"}});
    }
    std::ifstream in(tw_.dataDir() / "attribution.jsonl");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("Ads_Impression"), std::string::npos);
    // These two fragments occur in each key and app id of the table, such as FILE-KEY-1 and
    // ENV-APP-2, so two searches cover every row.
    for (const char* secret : {"KEY-", "APP-"}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        for (const auto& e : tw_.log().Entries()) EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
        for (const auto& e : sdk().journal().Entries()) EXPECT_EQ(e.detail.find(secret), std::string::npos) << e.detail;
    }
}

// Start is not called here: both calls are recorded without it, in the order in which they were
// made.
TEST_F(AppsFlyerManagerTest, OneImpressionGivesOneEventAndOneRevenueRecordInThatOrder) {
    auto* m = AppsFlyerManager::Instance();
    const AppsFlyerManager::Values impression{{"mediation", "admob"}, {"monetizationNetwork", "admob"},
                                               {"ad_format", "INTER"}, {"ad_unit_name", "unit"},
                                               {"country", "VN"}, {"revenue", "0.002"}, {"currency", "USD"}};
    m->LogImpression(impression);
    m->LogRevenue("admob", engine::MediationNetwork::GoogleAdMob, "USD", 0.002,
                  {{"ad_unit", "unit"}, {"ad_type", "INTER"}, {"country", "VN"}});
    auto records = sdk().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, "event");
    EXPECT_EQ(records[0].name, "Ads_Impression");
    // Compares the whole map, so a value that is added, lost or reformatted, such as the revenue
    // text 0.002, fails the test.
    EXPECT_EQ(records[0].values, impression);
    EXPECT_EQ(records[1].kind, "ad_revenue");
    EXPECT_EQ(records[1].revenue.mediationNetwork, engine::MediationNetwork::GoogleAdMob);
    EXPECT_DOUBLE_EQ(records[1].revenue.eventRevenue, 0.002);
    EXPECT_EQ(records[1].values.at("ad_type"), "INTER");
}

}  // namespace
