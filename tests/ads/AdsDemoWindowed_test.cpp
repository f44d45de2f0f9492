// The ads demo in a window under a virtual X server: after the start and a native load, both
// native views draw their filled templates (light cards, orange call-to-action buttons, the ad's
// picture) beside the button panel. With MOTOMETRO_SHOT_DIR set, the frames are kept as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ads/DemoManager.h"
#include "content/AdsDemoScene.h"
#include "content/Content.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiDriver.h"
#include "support/RenderXvfb.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;

namespace {

// Pixels read back from a real window are counted by colour to prove that the native views were
// drawn. An ordinary run skips the drawing test; the parent test at the end launches it again as a
// child, with this variable marking the child so that it draws instead of launching another. The
// drawing test compares a frame from before the load with one from after it.
constexpr const char* kChildFlag = "MOTOMETRO_ADS_DEMO_CHILD";

struct Counts {
    int card = 0, orange = 0, white = 0;
};

// Counts over columns x0 up to but not including x1, on all rows. The buffer must hold w * h
// pixels of four bytes, row by row.
Counts CountPixels(const std::vector<uint8_t>& rgba, int w, int h, int x0, int x1) {
    Counts c;
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x) {
            // In a frame 640 wide, the pixel at x = 320, y = 1 is number 960 and starts at byte
            // 3840.
            const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // The upper bound on red keeps pure white out: (240, 240, 230) counts as card, (255,
            // 255, 255) does not.
            if (p[0] > 235 && p[1] > 235 && p[2] > 225 && p[0] < 250) ++c.card;
            if (p[0] > 220 && p[1] > 110 && p[1] < 170 && p[2] < 60) ++c.orange;
            if (p[0] > 250 && p[1] > 250 && p[2] > 250) ++c.white;
        }
    return c;
}

void Keep(engine::RenderSystem* render, const char* name) {
    if (const char* dir = std::getenv("MOTOMETRO_SHOT_DIR")) render->SaveFrame(std::filesystem::path(dir) / name);
}

TEST(AdsDemoWindowed, NativeViewsDrawTheirTemplates) {
    if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs under Xvfb through AdsDemo.WindowedUnderXvfb";
    testing_support::TestWorld tw;
    engine::RenderSystem* render = testing_support::AdoptHiddenWindow(tw, 640, 360);
    ASSERT_TRUE(render) << "no window under Xvfb";
    RegisterAllContent();
    ASSERT_TRUE(tw.LoadScene(kAdsDemoSceneName));
    auto* demo = engine::FindObjectOfType<DemoManager>();
    ASSERT_TRUE(demo);
    tw.Step();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadFrame(rgba, w, h));
    Keep(render, "ads_demo.png");
    // Only the right half is counted, which keeps the button panel's colours out of the result.
    const Counts before = CountPixels(rgba, w, h, w / 2, w);
    EXPECT_LT(before.card, w * h / 100) << "no native view before a load";

    ASSERT_TRUE(engine::UiDriver::Press("AdsDemo/panel/initBtn"));
    ASSERT_TRUE(tw.StepUntil([&] { return demo->initDone(); }));
    ASSERT_TRUE(engine::UiDriver::Press("AdsDemo/panel/loadNativeBtn"));
    ASSERT_TRUE(tw.StepUntil([&] {
        return demo->nativeAdsMrec->Status() == AdsEvents::ShowSuccess &&
               demo->nativeAdsBanner->Status() == AdsEvents::ShowSuccess;
    }));
    tw.Step();
    ASSERT_TRUE(render->ReadFrame(rgba, w, h));
    Keep(render, "ads_demo_native.png");
    const Counts after = CountPixels(rgba, w, h, w / 2, w);
    // For a 640 x 360 frame the cards must cover more than 7680 pixels, while the limit before the
    // load was 2304.
    EXPECT_GT(after.card, w * h / 30) << "the light cards of the two views";
    EXPECT_GT(after.orange, 300) << "the call-to-action buttons";

    // The anchor list open over the panel.
    ASSERT_TRUE(engine::UiDriver::Press("AdsDemo/panel/MrecPosDropdown"));
    tw.Step();
    Keep(render, "ads_demo_dropdown.png");
}

TEST(AdsDemo, WindowedUnderXvfb) {
    if (std::getenv(kChildFlag)) GTEST_SKIP() << "this is the child run";
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::ExpectWindowedTestsPass(kChildFlag, "AdsDemoWindowed.*", 1);
}

}  // namespace
