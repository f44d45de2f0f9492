// The mission offer as the executable runs it: a returning rider's free ride and the offer after
// a minute, given up by a scripted tap or left to accept by itself.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/PlayerPreb.h"
#include "platform/storage/Storage.h"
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

TEST(OfferRun, AnOfferGivenUpByATapLeavesTheRideInFreeRideAndOneLeftAloneStartsItsMission) {
    testing_support::TempDir dir;
    const std::string giveUp = (dir.path() / "giveup.txt").string();
    const std::string ride = (dir.path() / "ride.txt").string();
    // The offer opens after 60 s of ride and accepts by itself 5.5 s later: the tap comes 3 s in
    // (a tap on a closed popup would end the run with an error).
    std::ofstream(ride) << "0.5 press accelerate\n2.0 release accelerate\n";
    std::ofstream(giveUp) << "0.5 press accelerate\n2.0 release accelerate\n"
                             "63.0 tap BigCity/Canvas/HUD/missionCall/main/btnGiveUp\n";
    auto run = [&](const std::string& script, int n) {
        const std::filesystem::path data = dir.path() / ("data" + std::to_string(n));
        // A returning rider: the city opens on the HUD, not on the first visit's cut scene.
        EXPECT_TRUE(engine::Storage::Open(data));
        PlayerPreb::SetFirstTimeOpenGame(1);
        engine::Storage::Close();
        auto r = testing_support::RunGame("--headless --data-dir " + data.string() + " --scene BigCity --seed 3 --input " +
                                          script + " --seconds 68");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return SummaryLine(r.output);
    };
    const std::string kept[2] = {run(giveUp, 0), run(giveUp, 1)};
    ASSERT_FALSE(kept[0].empty());
    EXPECT_EQ(kept[0], kept[1]);
    EXPECT_EQ(Field(kept[0], "scene"), "BigCity");
    EXPECT_EQ(Field(kept[0], "mission"), "None");
    const std::string accepted = run(ride, 2);
    const std::string mission = Field(accepted, "mission");
    EXPECT_TRUE(mission == "RopeBank" || mission == "Shipper" || mission == "Rada" || mission == "MegaRamp") << accepted;
}
