// Start-up lines a maintainer reads a run by: the attribution start, the splash going on without an
// opening interstitial, and a remote time-out that was rejected (not logged as if applied).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "analytics/RemoteConfigKeys.h"
#include "support/Process.h"
#include "support/TestWorld.h"

TEST(StartLogLines, AttributionStartSplashSkipAndRejectedTimeOut) {
    testing_support::TempDir dir;
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "ads.json") << R"({"default":{"fill":false,"latency":0.2}})";
    std::ofstream(data / "remote_config.json") << R"({"adLoadTimeOut":-3,"adUseNativeTimeReLoad":100000})";
    auto r = testing_support::RunGame("--headless --seconds 20 --data-dir " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("AppsFlyer: started"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Splash: no opening interstitial is ready"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Remote: adLoadTimeOut -3 rejected"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Remote: adUseNativeTimeReLoad 100000 rejected"), std::string::npos) << r.output;
}

TEST(StartLogLines, RemoteDurationsAboveZeroAndUpToADayAreApplied) {
    testing_support::TestWorld tw;
    struct Case {
        float value, expected;
    };
    for (const Case c : {Case{7.5f, 7.5f}, Case{86400.0f, 86400.0f}, Case{0.0f, 5.0f}, Case{-1.0f, 5.0f},
                         Case{86401.0f, 5.0f}}) {
        EXPECT_EQ(RemoteConfigKeys::Duration("adLoadTimeOut", c.value, 5.0f), c.expected) << c.value;
    }
    EXPECT_EQ(tw.log().Count("rejected"), 3u);
}
