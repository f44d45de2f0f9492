// The executable's real start-up, headless, on a fresh data folder: the splash reaches the first
// game scene and the status events of the opening ads and the preloads are in analytics.jsonl.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

std::string RunHeadless(const std::filesystem::path& dir) {
    return testing_support::RunGame("--headless --seconds 30 --data-dir '" + dir.string() + "'").output;
}

std::vector<std::string> EventNames(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j["name"].is_string()) out.push_back(j["name"].get<std::string>());
    }
    return out;
}

TEST(AdsHeadlessRun, AFreshStartReachesTheGarageWithTheOpeningAdsAndPreloadsLogged) {
    testing_support::TestWorld tw;  // only for its temporary folder
    const auto dir = tw.dataDir() / "fresh";
    const std::string summary = RunHeadless(dir);
    EXPECT_NE(summary.find("summary: scene=Garage"), std::string::npos) << summary;
    const auto names = EventNames(dir / "analytics.jsonl");
    auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    for (const char* n : {"MrecOpen_LoadRequest", "MrecOpen_LoadAvailable", "MrecOpen_ShowSuccess",
                          "InterOpen_LoadRequest", "InterOpen_LoadAvailable", "InterOpen_ShowSuccess",
                          "InterOpen_Close", "Interstitial_LoadAvailable", "Rewarded_LoadAvailable",
                          "Mrec_LoadAvailable", "AppOpen_LoadAvailable", "Banner_LoadAvailable",
                          "splash_screen_show", "splash_screen_show_first"})
        EXPECT_TRUE(has(n)) << n;
    // The opening ads come before the preloads, and the closing splash ad shows no app-open ad.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("InterOpen_LoadAvailable"), at("Interstitial_LoadRequest"));
    EXPECT_FALSE(has("AppOpen_ShowSuccess"));
}

TEST(AdsHeadlessRun, TheAdsDemoSceneRunsOnItsOwn) {
    testing_support::TestWorld tw;
    const auto r = testing_support::RunGame("--scene AdsDemo --headless --seconds 5 --data-dir '" +
                                            (tw.dataDir() / "demo").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("summary: scene=AdsDemo frames=300"), std::string::npos) << r.output;
}

}  // namespace
