#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/PngRead.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

using ShellRun = testing_support::CommandResult;
ShellRun Shell(const std::string& cmd) { return testing_support::RunCommand(cmd); }

int Diff(const int a[3], const int b[3]) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

// Windowed runs step a fixed 1/60 s per frame, so a loaded machine changes how long they take,
// never what they show.

// The start-up splash in a window: its canvas draws the loading panel with legible text (the
// white "MOTO" and the orange "METRO" of the title, the status line, the orange bar).
TEST(Screenshot, SplashPanelTextUnderXvfb) {
    if (Shell("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::TempDir dir;
    auto shot = dir.path() / "splash.png";
    ShellRun r = Shell("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                       std::string(MOTOMETRO_BINARY) + " --fixed-fps 60 --seconds 1 --width 640 --height 360 --screenshot " +
                       shot.string() + " --data-dir " + (dir.path() / "data").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto img = testing_support::ReadPngFile(shot);
    ASSERT_EQ(img.error, "");
    int white = 0, orange = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int c[3];
            img.Rgb(x, y, c[0], c[1], c[2]);
            if (c[0] > 220 && c[1] > 220 && c[2] > 220) ++white;
            if (c[0] > 220 && c[1] > 100 && c[1] < 180 && c[2] < 80) ++orange;
        }
    EXPECT_GT(white, 150) << "white title and status text";
    EXPECT_GT(orange, 150) << "orange title word and loading bar";
    EXPECT_LT(white, img.width * img.height / 10) << "text, not a white panel";
}

// A windowed ride on TestGround under a virtual X server with Mesa's software renderer: the
// final frame shows sky, ground and the bike in the middle of the picture.
TEST(Screenshot, TestGroundRideUnderXvfb) {
    if (Shell("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::TempDir dir;
    auto input = dir.path() / "ride.txt";
    std::ofstream(input) << "0 press accelerate\n2.5 press handbrake\n2.6 press left\n";
    auto shot = dir.path() / "shot.png";
    // Mesa's and X's libraries keep allocations until exit; the leak checker would fail the run.
    std::string cmd = "env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                      std::string(MOTOMETRO_BINARY) + " --scene TestGround --input " + input.string() +
                      " --fixed-fps 60 --seconds 5 --width 640 --height 360 --screenshot " + shot.string() + " --data-dir " +
                      (dir.path() / "data").string();
    ShellRun r = Shell(cmd);
    if (r.output.find("unknown scene") != std::string::npos) GTEST_SKIP() << "no TestGround scene";
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto img = testing_support::ReadPngFile(shot);
    ASSERT_EQ(img.error, "");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);

    std::set<int> colours;
    for (size_t i = 0; i + 2 < img.pixels.size(); i += 3 * 7)
        colours.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "the picture is not blank";

    int sky[3], ground[3];
    img.Rgb(img.width / 2, 5, sky[0], sky[1], sky[2]);
    img.Rgb(img.width / 2, img.height - 5, ground[0], ground[1], ground[2]);
    EXPECT_GT(Diff(sky, ground), 40) << "sky and ground differ";
    // The bike: pixels in the middle of the picture unlike both sky and ground.
    int bike = 0;
    for (int y = img.height * 3 / 10; y < img.height * 7 / 10; ++y)
        for (int x = img.width * 3 / 10; x < img.width * 7 / 10; ++x) {
            int c[3];
            img.Rgb(x, y, c[0], c[1], c[2]);
            if (Diff(c, sky) > 60 && Diff(c, ground) > 60) ++bike;
        }
    EXPECT_GT(bike, 30) << "the bike is in view";
    // The skid marks of the drift: pixels of the lower half, away from the bike's column, much
    // darker than the ground (the median there) and than the grid's lines.
    std::vector<std::array<int, 3>> lower;
    for (int y = img.height / 2; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (x > img.width * 4 / 10 && x < img.width * 6 / 10) continue;
            std::array<int, 3> c{};
            img.Rgb(x, y, c[0], c[1], c[2]);
            lower.push_back(c);
        }
    auto luma = [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; };
    std::vector<int> lumas;
    for (auto& c : lower) lumas.push_back(luma(c));
    std::nth_element(lumas.begin(), lumas.begin() + static_cast<long>(lumas.size() / 2), lumas.end());
    const int groundLuma = lumas[lumas.size() / 2];
    int marks = 0;
    for (auto& c : lower)
        if (luma(c) < groundLuma - 105) ++marks;
    EXPECT_GT(marks, 100) << "the skid marks are in view";
}

TEST(Screenshot, HeadlessRunsMakeNoPictureAndSaySo) {
    testing_support::TempDir dir;
    auto shot = dir.path() / "shot.png";
    ShellRun r = Shell("env -u DISPLAY " + std::string(MOTOMETRO_BINARY) + " --headless --frames 2 --screenshot " +
                  shot.string() + " --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("--screenshot needs a window"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(Screenshot, WindowedRunWithoutADisplayFailsClearly) {
    testing_support::TempDir dir;
    ShellRun r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 " +
                  std::string(MOTOMETRO_BINARY) + " --frames 2 --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("use --headless"), std::string::npos) << r.output;
}

}  // namespace
