/*
 * Draws the city in a real window of fixed size and judges the picture by counting pixels of a
 * given colour in chosen regions. An ordinary run skips the BigCityWindowed tests;
 * BigCityWindow.UnderXvfb starts them again in a child run under Xvfb, marked by an environment
 * variable. In the child each test places the bike if it needs another view, steps frames, reads
 * one frame back into Pixels and counts. Colour limits are loose ranges and not exact values, so
 * changes to lights, materials or the camera can move a count across its threshold.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/BigCityScene.h"
#include "content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderSystem.h"
#include "support/RenderXvfb.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Read on both sides: the windowed tests run only when it is set, and the launcher skips itself
// when it is set, which keeps the child from starting another child.
constexpr const char* kChildFlag = "MOTOMETRO_CITY_WINDOW_CHILD";
constexpr int kW = 640, kH = 360;

// MOTOMETRO_CITY_SHOTS=<folder> keeps the pictures for a look.
void Keep(RenderSystem* rs, const char* name) {
    if (const char* dir = std::getenv("MOTOMETRO_CITY_SHOTS")) rs->SaveFrame(std::string(dir) + "/" + name);
}

struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Row 0 at the top.
    void At(int x, int y, int& r, int& g, int& b) const {
        // The buffer holds its bottom row first, so y is flipped. In a 640 by 360 frame, x 0 and y
        // 0 give row 359 and byte (359 * 640 + 0) * 4 = 919040. There is no bounds check, so
        // callers must stay inside w and h.
        const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        r = rgba[i];
        g = rgba[i + 1];
        b = rgba[i + 2];
    }
    // The rectangle is half open: x1 and y1 are left out, so kW and kH can be passed as they are.
    template <class F> int Count(int x0, int y0, int x1, int y1, F pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int r, g, b;
                At(x, y, r, g, b);
                if (pred(r, g, b)) ++n;
            }
        return n;
    }
    int Brightness(int x0, int y0, int x1, int y1) const {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int r, g, b;
                At(x, y, r, g, b);
                sum += r + g + b;
            }
        // The mean is of r + g + b, so it runs from 0 to 765 and not to 255. An empty rectangle
        // divides by 1 and gives 0.
        return static_cast<int>(sum / std::max(1, (x1 - x0) * (y1 - y0)));
    }
};

class BigCityWindowed : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the null rs and city are
        // never touched in an ordinary run.
        if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs under Xvfb through BigCityWindow.UnderXvfb";
        RegisterAllContent();
        // The bare city: the bike on its start point, without the city controller.
        SetBigCityBikePlacer(nullptr);
        rs = testing_support::AdoptHiddenWindow(tw, kW, kH);
        ASSERT_TRUE(rs) << "no window under Xvfb";
        ASSERT_TRUE(tw.LoadScene(kBigCitySceneName));
        city = BigCityLayout::Current();
        ASSERT_TRUE(city);
        ASSERT_TRUE(city->bike);
    }
    Pixels Frame() {
        Pixels p;
        EXPECT_TRUE(rs->ReadFrame(p.rgba, p.w, p.h));
        return p;
    }
    testing_support::TestWorld tw;
    RenderSystem* rs = nullptr;
    BigCityLayout* city = nullptr;
};

}  // namespace

TEST_F(BigCityWindowed, StreetShowsAsphaltMarkingsAndTheMinimap) {
    tw.StepFrames(30);
    Keep(rs, "street.png");
    const Pixels p = Frame();
    ASSERT_EQ(p.w, kW);
    // Asphalt under the bike, sky above the street.
    EXPECT_GT(p.Count(0, kH * 3 / 4, kW, kH, [](int r, int g, int b) { return r < 90 && g < 90 && b < 100 && std::abs(r - b) < 20; }),
              kW * kH / 10);
    EXPECT_GT(p.Count(kW / 3, 0, kW * 2 / 3, kH / 8, [](int r, int, int b) { return b > 180 && b > r + 20; }), 100);
    // Yellow centre lines of the avenue.
    EXPECT_GT(p.Count(0, kH / 2, kW, kH, [](int r, int g, int b) { return r > 200 && g > 150 && b < 90; }), 200);
    // The minimap in the top right: its dark rim and the light streets inside it.
    const int mx0 = kW - kW * 200 / 1000, my1 = kH * 250 / 1000;
    // With the 640 by 360 window mx0 is 640 - 128 = 512 and my1 is 90, so the region is the 128 by
    // 90 corner.
    EXPECT_GT(p.Count(mx0, 0, kW, my1, [](int r, int g, int b) { return r < 40 && g < 40 && b < 45; }), 60) << "rim";
    EXPECT_GT(p.Count(mx0, 0, kW, my1, [](int r, int g, int) { return r > 220 && g > 190; }), 60) << "streets";
}

TEST_F(BigCityWindowed, DockLooksOutOverTheWater) {
    GameObject* bike = city->bike.Get();
    bike->transform().SetPositionAndRotation({884.0f, 0.1f, -1.75f}, Quat::Euler(0, 120, 0));
    // The bike was moved in one jump, so frames are stepped before the picture to let the view
    // catch up with it.
    tw.StepFrames(90);
    Keep(rs, "dock.png");
    const Pixels p = Frame();
    EXPECT_GT(p.Count(0, kH / 3, kW, kH * 2 / 3, [](int r, int g, int b) { return b > r + 40 && b > 110 && g < b; }), 500)
        << "water beyond the quay";
}

TEST_F(BigCityWindowed, PostVolumeDrawsAFullScreenPass) {
    tw.StepFrames(20);
    // Taken before the overrides are switched on, as the reference for the brightness comparison
    // below.
    const Pixels plain = Frame();
    Vignette* v = nullptr;
    ASSERT_TRUE(city->volume->sharedProfile->TryGet(v));
    v->active = true;
    v->intensity = 0.6f;
    ColorAdjustments* c = nullptr;
    ASSERT_TRUE(city->volume->sharedProfile->TryGet(c));
    c->active = true;
    c->saturation = -100.0f;
    tw.StepFrames(1);
    Keep(rs, "post.png");
    const Pixels post = Frame();
    // A strip 40 pixels wide at the left edge, lower half, must lose more than 30 on the 0 to 765
    // scale.
    EXPECT_LT(post.Brightness(0, kH / 2, 40, kH), plain.Brightness(0, kH / 2, 40, kH) - 30) << "vignette darkens the corner";
    // Saturation -100: the sky turns grey.
    int r, g, b;
    post.At(kW / 2, 5, r, g, b);
    EXPECT_LT(std::abs(r - b), 6);
}

// The ramp park and a garage door, seen from the saddle: the mega ramp's orange and the garage's
// red walls are in the picture.
TEST_F(BigCityWindowed, RampParkAndGarageAreInView) {
    GameObject* bike = city->bike.Get();
    bike->transform().SetPositionAndRotation({-380.0f, 0.1f, 496.0f}, Quat::Euler(0, 0, 0));
    tw.StepFrames(90);
    Keep(rs, "ramppark.png");
    Pixels p = Frame();
    EXPECT_GT(p.Count(0, 0, kW, kH, [](int r, int g, int b) { return r > 180 && g > 90 && g < 170 && b < 80; }), 2000)
        << "the mega ramp";
    const CityGarage& g = city->data->garages[0];
    bike->transform().SetPositionAndRotation(g.position + Vector3(0, 0.1f, -14.0f), Quat::Euler(0, 20, 0));
    tw.StepFrames(90);
    Keep(rs, "garage.png");
    p = Frame();
    // The green channel is called gr here because g already names the garage.
    EXPECT_GT(p.Count(0, 0, kW, kH, [](int r, int gr, int b) { return r > 100 && r > gr + 50 && r > b + 50; }), 1500)
        << "the garage's red walls";
}

TEST(BigCityWindow, UnderXvfb) {
    if (std::getenv(kChildFlag)) GTEST_SKIP() << "this is the child run";
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // The 4 matches the number of BigCityWindowed tests above and has to change along with them.
    testing_support::ExpectWindowedTestsPass(kChildFlag, "BigCityWindowed.*", 4);
}
