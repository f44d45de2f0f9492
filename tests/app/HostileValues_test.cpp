// The executable handed hostile values: a city file with bytes after a NUL, a wanted level far past
// five in the preferences, and a script whose first throttle comes before the bike is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

std::string Field(const std::string& out, const std::string& key) {
    const size_t line = out.rfind("summary:");
    if (line == std::string::npos) return "";
    const size_t at = out.find(" " + key + "=", line);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() + 2;
    return out.substr(start, out.find_first_of(" \n", start) - start);
}

testing_support::CommandResult RunGameWith(const std::string& args) {
    // A hang is a failure, not a stuck test run.
    return testing_support::RunCommand("env -u MOTOMETRO_DATA_DIR timeout 300 " + std::string(MOTOMETRO_BINARY) + " " +
                                       args + " 2>&1");
}

TEST(HostileValuesRun, ACityFileWithBytesAfterANulIsNotBuilt) {
    testing_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(MOTOMETRO_SOURCE_DATA_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "city" / "bigcity.json", std::ios::binary | std::ios::app)
        << std::string("\0 this is not JSON {{{", 22);
    const auto r = RunGameWith("--headless --fixed-fps 30 --frames 30 --scene BigCity --assets '" + assets.string() +
                       "' --data-dir '" + (dir.path() / "data").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    EXPECT_NE(r.output.find("BigCity: city: the file 'city/bigcity' cannot be read as JSON"), std::string::npos)
        << r.output.substr(0, 4000);
    EXPECT_NE(r.output.find("the city is not built"), std::string::npos) << r.output.substr(0, 4000);
    EXPECT_EQ(Field(r.output, "traffic"), "0");
}

TEST(HostileValuesRun, TheSummaryPrintsTheWantedLevelTheGameUses) {
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const std::string common = "--headless --seconds 12 --data-dir '" + data.string() + "'";
    ASSERT_EQ(RunGameWith(common).exitCode, 0);
    for (const auto& [stored, shown] : {std::pair{"2147483647", "5"}, std::pair{"-9", "0"}, std::pair{"3", "3"}}) {
        SCOPED_TRACE(stored);
        const auto sql = testing_support::RunCommand(
            "sqlite3 '" + (data / "motometro.db").string() +
            "' \"INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('WantedStar', 'int', " + stored + ");\"");
        ASSERT_EQ(sql.exitCode, 0) << sql.output;
        const auto r = RunGameWith(common);
        ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
        EXPECT_EQ(Field(r.output, "scene"), "Garage");
        EXPECT_EQ(Field(r.output, "wanted"), shown) << r.output.substr(r.output.rfind("summary:"));
    }
}

// The city's bike loads some frames after the scene: a throttle at 0 s is held for it.
TEST(HostileValuesRun, AThrottleBeforeTheBikeLoadsRidesTheCity) {
    testing_support::TempDir dir;
    const fs::path script = dir.path() / "go.txt";
    std::ofstream(script) << "0 press accelerate\n";
    const auto r = RunGameWith("--headless --scene BigCity --seconds 8 --input '" + script.string() + "' --data-dir '" +
                       (dir.path() / "data").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    ASSERT_FALSE(Field(r.output, "distance").empty()) << r.output.substr(0, 4000);
    EXPECT_GT(std::stof(Field(r.output, "distance")), 20.0f) << r.output.substr(r.output.rfind("summary:"));
}

// A boost cannot wait for a bike the way a held key does: with none riding it is refused.
TEST(HostileValuesRun, ABoostWithNoBikeRidingEndsTheRunWithExitCodeThree) {
    testing_support::TempDir dir;
    const fs::path script = dir.path() / "boost.txt";
    std::ofstream(script) << "0 press nitro\n";
    const auto r = RunGameWith("--headless --scene BigCity --seconds 3 --input '" + script.string() + "' --data-dir '" +
                       (dir.path() / "data").string() + "'");
    EXPECT_EQ(r.exitCode, 3) << r.output.substr(0, 4000);
    EXPECT_NE(r.output.find("nitro refused: no bike is riding"), std::string::npos) << r.output.substr(0, 4000);
}

}  // namespace
