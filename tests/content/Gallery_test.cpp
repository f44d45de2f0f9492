// The gallery as the executable takes it, without a window: every shot's panel must be shown,
// active and on top when its picture would be taken, at the desktop and the phone size.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ui/Gallery.h"
#include "platform/app/AppHooks.h"
#include "platform/render/WindowApp.h"
#include "support/TestWorld.h"

namespace {

class GalleryRun : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GalleryRun, EveryShotShowsItsOwnPanelOnTop) {
    RegisterAllContent();
    engine::WindowApp::RegisterOptions();
    const auto [width, height] = GetParam();
    testing_support::TestWorld tw;
    engine::WindowApp::options().width = width;
    engine::WindowApp::options().height = height;
    bool applied = false;
    for (const auto& option : engine::AppHooks::Options())
        if (option.name == "--gallery") applied = option.apply((tw.dataDir() / "shots").string());
    ASSERT_TRUE(applied);
    engine::WindowApp::Start(tw.world(), /*headless=*/true);
    for (auto& step : engine::AppHooks::StartupSteps()) step();
    ASSERT_TRUE(tw.world().LoadSceneNow("Garage"));
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().quitRequested(); }, 120 * 80));
    std::string faults;
    for (const auto& f : Gallery::ShotFaults()) faults += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults;
    EXPECT_GE(Gallery::ShotsChecked(), 48) << "every shot was taken";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryRun, ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
