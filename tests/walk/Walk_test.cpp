// Seeded play-throughs of the whole game from a fresh data folder: random presses of whatever
// button is on top, riding in between, checked after every step. A failing seed prints the
// script that replays it in the executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "Walker.h"
#include "support/Process.h"

namespace {

std::string Report(uint32_t seed, const walk::WalkResult& r) {
    std::ostringstream out;
    out << "seed " << seed << ": " << r.faults.size() << " fault(s)\n";
    for (const auto& f : r.faults) out << "  at " << f.time << " s: " << f.what << "\n";
    out << "replay with: " << r.Command(seed) << " --data-dir <fresh folder>\nwalk.txt:\n" << r.script;
    return out.str();
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

std::string Summary(const walk::WalkResult& r) {
    std::string scenes;
    for (const auto& s : r.scenes) scenes += " " + s;
    std::string missions;
    for (const auto& m : r.missions) missions += " " + m;
    return "scenes:" + scenes + "; missions:" + (missions.empty() ? " none" : missions) + "; " + std::to_string(r.pressed.size()) + " buttons pressed; ended in " +
           r.finalScene + " with " + std::to_string(r.coins) + " coins, " + std::to_string(r.gems) + " gems" +
           (r.known.empty() ? "" : "; known faults met (not counted):\n  " + Join(r.known, "\n  "));
}

// Faults the walk still meets whose mend is under way elsewhere: matched by a piece of the
// fault's text, reported, and not counted. Remove a row when its mend lands.
struct Known {
    const char* text;
    const char* why;
};
// None open now; a row is added while a fault the walk meets waits for its mend elsewhere.
const std::vector<Known> kKnown = {};

void AddKnown(walk::Walker& w) {
    for (const Known& k : kKnown) w.Known(k.text, k.why);
}

struct Seed {
    uint32_t seed;
    double seconds;
};

void PrintTo(const Seed& s, std::ostream* os) { *os << "seed " << s.seed << ", " << s.seconds << " s"; }

class Walk : public ::testing::TestWithParam<Seed> {};

TEST_P(Walk, ANewPlayersGameMeetsNoBlockedButtonNoStrandedTimeScaleAndNoDoublePay) {
    const Seed p = GetParam();
    walk::Walker walker(p.seed, p.seconds);
    AddKnown(walker);
    const walk::WalkResult r = walker.Run();
    std::printf("%s\n", Summary(r).c_str());
    // A walk that never left the start-up screens would prove nothing.
    EXPECT_TRUE(r.scenes.count("Garage") && r.scenes.count("BigCity")) << Summary(r);
    EXPECT_TRUE(r.faults.empty()) << Report(p.seed, r);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Walk, ::testing::Values(Seed{1, 240}, Seed{2, 240}, Seed{17, 300},
                                                           // The rate popup, refused under another popup, froze the ride.
                                                           Seed{42, 70}, Seed{153, 100},
                                                           // The city ad's gift over the pause screen left a frozen ride bare.
                                                           Seed{633, 360}),
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

// The script a walk writes is what the executable replays: the same seed and script end the
// run in the same scene with the same coins, so a failing seed's script shows its fault.
TEST(WalkReplay, TheExecutableRunningAWalksScriptEndsWhereTheWalkEnded) {
    constexpr uint32_t kSeed = 42;
    walk::Walker walker(kSeed, 60.0);
    const walk::WalkResult r = walker.Run();
    ASSERT_TRUE(r.faults.empty()) << Report(kSeed, r);
    testing_support::TempDir dir;
    const auto script = dir.path() / "walk.txt";
    std::ofstream(script) << r.script;
    const auto run = testing_support::RunGame("--headless --seed 42 --seconds 60 --data-dir " +
                                              (dir.path() / "data").string() + " --input " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, std::regex("summary: scene=(\\S+) .* coins=(-?\\d+)"))) << run.output;
    EXPECT_EQ(m[1].str(), r.finalScene) << r.script;
    EXPECT_EQ(m[2].str(), std::to_string(r.coins)) << r.script;
    EXPECT_NE(run.output.find("state_hash=" + r.stateHash), std::string::npos) << run.output;
}

// tools/walk runs this one seed at a time: MOTOMETRO_WALK_SEED, MOTOMETRO_WALK_SECONDS.
TEST(WalkFromEnvironment, OneSeed) {
    const char* seedText = std::getenv("MOTOMETRO_WALK_SEED");
    if (!seedText) GTEST_SKIP() << "MOTOMETRO_WALK_SEED is not set";
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10));
    const char* secondsText = std::getenv("MOTOMETRO_WALK_SECONDS");
    const double seconds = secondsText ? std::strtod(secondsText, nullptr) : 300.0;
    walk::Walker walker(seed, seconds > 0 ? seconds : 300.0);
    if (!std::getenv("MOTOMETRO_WALK_ALL")) AddKnown(walker);
    // MOTOMETRO_WALK_RETURNING: a player who has been through the first-run screens before.
    if (std::getenv("MOTOMETRO_WALK_RETURNING"))
        for (const char* key : {"FirstTimeOpen", "FirstTimeTryCar", "ShowDaily"}) walker.SetPref(key, 1);
    const walk::WalkResult r = walker.Run();
    std::printf("%s\n", Summary(r).c_str());
    EXPECT_TRUE(r.faults.empty()) << Report(seed, r);
}

}  // namespace
