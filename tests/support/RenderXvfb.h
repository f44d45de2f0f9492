#pragma once
// Windowed halves of render and input tests: the test executable runs itself again under a
// virtual X server (Mesa's software renderer) with a flag set, limited to the windowed tests.
#include <string>

namespace engine {
class RenderSystem;
}

namespace testing_support {

class TestWorld;

bool HaveXvfb();
// Runs this executable under xvfb-run with `childFlag`=1 and `--gtest_filter=filter`, and expects
// exactly `expectedTests` of them to pass with none skipped.
void ExpectWindowedTestsPass(const char* childFlag, const std::string& filter, int expectedTests);
// A small hidden window without vsync, adopted by the test's world; null when none opens.
// `scripted`: the window of a scripted run, which passes on no player input.
engine::RenderSystem* AdoptHiddenWindow(TestWorld& tw, int width = 64, int height = 64, bool scripted = false);

}  // namespace testing_support
