// The free ride as the executable runs it: a scripted ride in "BigCity" ends in a summary that
// names the ride's state, and the same script gives the same line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

std::string SummaryLine(const std::string& out) {
    const auto at = out.find("summary:");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

std::string Field(const std::string& line, const std::string& key) {
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) return "<none>";
    const auto from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

}  // namespace

TEST(FreeRideRun, AScriptedRideEndsInTheSameSummaryTwice) {
    testing_support::TempDir dir;
    const std::string script = (dir.path() / "ride.txt").string();
    std::ofstream(script) << "0.5 press accelerate\n3.0 press left\n3.6 release left\n";
    std::string lines[2];
    for (int run = 0; run < 2; ++run) {
        const std::string data = (dir.path() / ("data" + std::to_string(run))).string();
        auto r = testing_support::RunGame("--headless --data-dir " + data + " --scene BigCity --seed 7 --input " +
                                          script + " --seconds 8");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        lines[run] = SummaryLine(r.output);
    }
    ASSERT_FALSE(lines[0].empty());
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(Field(lines[0], "scene"), "BigCity");
    // Whatever it hit in its first 8 s, the wanted meter counts nothing yet.
    EXPECT_EQ(Field(lines[0], "wanted"), "0");
    EXPECT_EQ(Field(lines[0], "police_chasing"), "0");
    const int hp = std::stoi(Field(lines[0], "hp"));
    EXPECT_GE(hp, 0);
    EXPECT_LE(hp, 100);
    EXPECT_NE(Field(lines[0], "km"), "<none>");
    EXPECT_EQ(Field(lines[0], "coins"), "2000");
    EXPECT_GT(std::stof(Field(lines[0], "distance")), 20.0f) << lines[0];
}
