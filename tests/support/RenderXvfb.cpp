/*
 * Lets a test run start itself again under a virtual display, and gives the tests in that child a
 * hidden window to draw in.
 */
#include "support/RenderXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/RenderSystem.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace testing_support {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The executable's path is resolved here because /proc/self inside the shell would name another
// process. The filter goes in single quotes to keep its `*` from the shell.
void ExpectWindowedTestsPass(const char* childFlag, const std::string& filter, int expectedTests) {
    // Mesa's and X's libraries keep allocations until exit; the leak checker would fail the run.
    const CommandResult r = RunCommand(std::string("env ") + childFlag +
                                       "=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' " +
                                       std::filesystem::read_symlink("/proc/self/exe").string() +
                                       " --gtest_filter='" + filter + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The count follows the bracket directly, so expecting 3 does not match 13.
    const std::string passed = "[  PASSED  ] " + std::to_string(expectedTests) + (expectedTests == 1 ? " test." : " tests");
    EXPECT_NE(r.output.find(passed), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("SKIPPED"), std::string::npos) << r.output;
}

engine::RenderSystem* AdoptHiddenWindow(TestWorld& tw, int width, int height, bool scripted) {
    engine::RenderOptions o;
    o.scripted = scripted;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.hidden = true;
    auto rs = engine::RenderSystem::Create(o);
    // Taken before the move empties `rs`; the world owns the system from then on.
    engine::RenderSystem* raw = rs.get();
    if (rs) tw.world().AdoptSystem(std::move(rs));
    return raw;
}

}  // namespace testing_support
