#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"
#include "support/TestWorld.h"

namespace {
using testing_support::RunGame;

// Returns the text from "summary:" up to the line end, or an empty string if there is none.
// Callers that compare two results must therefore rule out the empty case, or two missing
// summaries would look equal.
std::string SummaryLine(const std::string& out) {
    auto pos = out.find("summary:");
    if (pos == std::string::npos) return {};
    // If no newline follows, npos - pos is a very large count, which substr cuts to the end of the
    // text.
    return out.substr(pos, out.find('\n', pos) - pos);
}
}  // namespace

TEST(App, HeadlessRunPrintsARepeatableSummary) {
    testing_support::TempDir dir;
    // Both runs share one folder, so the second starts with the files the first left behind and
    // must still print the same summary.
    std::string args = "--headless --seconds 2 --data-dir " + dir.path().string();
    auto a = RunGame(args);
    auto b = RunGame(args);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    std::string line = SummaryLine(a.output);
    // Without a step option a headless run makes 60 steps per second: 2 seconds give 120 frames.
    for (const char* key : {"summary: scene=", "frames=120", "sim_seconds=2.000", "state_hash="})
        EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
    EXPECT_EQ(line, SummaryLine(b.output));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "motometro.db"));
}

TEST(App, CommandLineErrors) {
    testing_support::TempDir dir;
    struct Case {
        std::string args;
        int exitCode;
        std::string text;
    };
    // A command line that cannot be used exits with 2 and names the trouble; asking for help is a
    // success and exits with 0.
    const Case cases[] = {
        {"--no-such-option", 2, "Usage: motometro"},
        {"--frames", 2, "--frames"},
        {"--seconds -1", 2, "--seconds"},
        {"--headless --frames 1 --scene NoSuchScene --data-dir " + dir.path().string(), 2, "unknown scene"},
        {"--help", 0, "--data-dir DIR"},
    };
    for (auto& c : cases) {
        auto r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.text), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(App, UnusableDataFolderIsAClearErrorAndNothingIsDeleted) {
    testing_support::TempDir dir;
    auto file = dir.path() / "not-a-folder";
    std::ofstream(file) << "keep me";
    // The parent of "sub" is a regular file, so no folder can be created there. The failure is one
    // of the environment, not of the command line, hence exit code 1 instead of 2.
    auto r = RunGame("--headless --frames 1 --data-dir " + (file / "sub").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("data folder"), std::string::npos) << r.output;
    std::ifstream in(file);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "keep me");
}

TEST(App, DataFolderFromEnvironmentAndXdg) {
    testing_support::TempDir dir;
    auto viaEnv = dir.path() / "env";
    // The second argument carries environment settings for the child. No --data-dir is given in
    // this test, so the folder has to come from them.
    auto r = RunGame("--headless --frames 1", "MOTOMETRO_DATA_DIR=" + viaEnv.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(viaEnv / "motometro.db"));

    auto xdg = dir.path() / "xdg";
    r = RunGame("--headless --frames 1", "XDG_DATA_HOME=" + xdg.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(xdg / "motometro" / "motometro.db"));

    // A relative XDG value is ignored: the home fallback is used.
    auto home = dir.path() / "home";
    r = RunGame("--headless --frames 1", "XDG_DATA_HOME=relative/path HOME=" + home.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(home / ".local/share/motometro/motometro.db"));
}

TEST(App, FixedStepOptionCountsFramesAndIsCheckedOnTheCommandLine) {
    testing_support::TempDir dir;
    auto r = RunGame("--headless --fixed-fps 30 --seconds 2 --data-dir " + dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string line = SummaryLine(r.output);
    // 30 steps per second for 2 seconds give 60 frames, while the simulated time stays 2.000.
    EXPECT_NE(line.find("frames=60 sim_seconds=2.000"), std::string::npos) << line;
    for (const char* bad : {"--fixed-fps", "--fixed-fps x", "--fixed-fps -5", "--fixed-fps 2000"}) {
        // The bad option comes first on purpose: in the bare "--fixed-fps" case the next word,
        // --headless, stands where the number should be and must be refused as one.
        r = RunGame(std::string(bad) + " --headless --frames 1 --data-dir " + dir.path().string());
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--fixed-fps needs"), std::string::npos) << bad << "\n" << r.output;
    }
    // Headless there is no wall clock to follow.
    r = RunGame("--headless --fixed-fps 0 --frames 1 --data-dir " + dir.path().string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("needs a window"), std::string::npos) << r.output;
}

// A scripted ride in a window is the headless ride with pictures: the same frames, the same
// summary line, however loaded the machine is. The script alone asks for the fixed step.
TEST(App, WindowedScriptedRunSummaryEqualsTheHeadlessOne) {
    if (testing_support::RunCommand("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    struct Ride {
        std::string name, options, script;
    };
    // The start-up shows its opening ad, which a window would draw for a player to close. The
    // city ride runs a minute among the traffic ring's cars and loose props: spawns and recycles
    // rebuild the simulation, where a window's own allocations once reordered it.
    const Ride rides[] = {
        {"start-up", "--seconds 8", "# nothing pressed: the opening ads and the garage run alone\n"},
        {"ground", "--scene TestGround --seconds 3",
         "0 press accelerate\n1.5 press handbrake\n1.6 press left\n2.5 release handbrake\n"},
        {"city", "--scene BigCity --seed 5 --seconds 60",
         "0.5 press accelerate\n6 press left\n7 release left\n20 press right\n20.6 release right\n"},
    };
    for (const Ride& r : rides) {
        SCOPED_TRACE(r.name);
        testing_support::TempDir dir;
        auto script = dir.path() / "ride.txt";
        std::ofstream(script) << r.script;
        const std::string ride = " " + r.options + " --input " + script.string() + " --data-dir ";
        auto first = RunGame("--headless" + ride + (dir.path() / "first").string());
        ASSERT_EQ(first.exitCode, 0) << first.output;
        const std::string expected = SummaryLine(first.output);
        ASSERT_FALSE(expected.empty()) << first.output;
        // With the release build as well (when the run names it): optimised code and another
        // allocator, headless and in a window, must ride as this build does.
        const auto binaries = testing_support::GameBinaries();
        for (size_t i = 0; i < binaries.size(); ++i) {
            const std::string& binary = binaries[i];
            SCOPED_TRACE(binary);
            const std::string data = (dir.path() / std::to_string(i)).string();
            if (i > 0) {
                auto headless = testing_support::RunGameWith(binary, "--headless" + ride + data + "h");
                ASSERT_EQ(headless.exitCode, 0) << headless.output;
                EXPECT_EQ(SummaryLine(headless.output), expected);
            }
            // The smallest window: the pictures do not matter here, only that a window draws them.
            auto windowed = testing_support::RunCommand(
                "env -u MOTOMETRO_DATA_DIR ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' " +
                binary + " --width 64 --height 64" + ride + data + "w");
            ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
            EXPECT_EQ(SummaryLine(windowed.output), expected);
        }
    }
}
