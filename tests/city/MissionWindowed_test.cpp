// A level of each mission type drawn in a window (under Xvfb): what the level adds shows on
// screen. MOTOMETRO_CITY_SHOTS=<folder> keeps the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "MissionRider.h"
#include "platform/render/RenderSystem.h"
#include "support/RenderXvfb.h"

using engine::GameObject;

namespace {

// Set in the environment of the child run. Without it the MissionWindowed tests skip themselves;
// with it UnderXvfb skips, so the child does not start a child of its own.
constexpr const char* kChildFlag = "MOTOMETRO_MISSION_WINDOW_CHILD";
constexpr int kW = 960, kH = 540;

class MissionWindowed : public MissionFixture {
protected:
    void SetUp() override {
        if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs under Xvfb through MissionWindow.UnderXvfb";
        rs = testing_support::AdoptHiddenWindow(tw, kW, kH);
        ASSERT_TRUE(rs) << "no window under Xvfb";
    }
    // Pixels of the frame matching `pred` (r, g, b).
    template <class F> int Count(F pred) {
        // Four bytes make a pixel, and the fourth is not looked at. The read is checked with
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(rs->ReadFrame(rgba, w, h));
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (pred(rgba[i], rgba[i + 1], rgba[i + 2])) ++n;
        return n;
    }
    void Keep(const std::string& name) {
        if (const char* dir = std::getenv("MOTOMETRO_CITY_SHOTS")) rs->SaveFrame(std::string(dir) + "/" + name + ".png");
    }
    // Starts the mission and rides toward `toward` for a moment.
    void RideIn(MissionType type, int level, bool onRoads, double seconds) {
        StartMission(type, level);
        ASSERT_TRUE(WaitForStart());
        // Aims at the first checkpoint if the level has any, otherwise at the finish. The gate
        // course aims at its last gate, so that the bike heads down the row of gates. A level with
        // no target is left without a ride.
        GameObject* target = Level()->shipPos.empty() ? Level()->endPos.Get() : Level()->shipPos.front().Get();
        if (type == MissionType::ZigZag) target = Level()->gameObject()->FindChild("gates")->children().back();
        MissionRider rider(tw, bike);
        // The condition never holds, so it does not cut the ride short: what matters is the
        // picture, not arriving.
        if (target) rider.RideTo(target->transform().position(), onRoads, seconds, [] { return false; });
        tw.StepFrames(2);
    }
    engine::RenderSystem* rs = nullptr;
};

// Ranges instead of exact colours leave room for light and shade. Orange and yellow are told apart
// by green: (200, 120, 40) is orange only, (200, 180, 40) yellow only.
bool Orange(int r, int g, int b) { return r > 150 && g > 50 && g < 170 && b < 90 && r > g + 40; }
bool Yellow(int r, int g, int b) { return r > 160 && g > 130 && b < 90 && std::abs(r - g) < 60; }
bool Cyan(int r, int g, int b) { return b > 170 && g > 150 && r < 100; }
bool Green(int r, int g, int b) { return g > 160 && r < 120 && b < 130; }

}  // namespace

TEST_F(MissionWindowed, TheTimeTrialShowsItsCheckpointArchAndTheArrow) {
    StartMission(MissionType::Rada, 2);
    ASSERT_TRUE(WaitForStart());
    // Put down 30 m before the first checkpoint, looking at it.
    GameObject* cp = Level()->shipPos.front().Get();
    // Stepping back along the checkpoint's forward axis puts the bike on the side it is ridden in
    // from. The heading is set on the Rotator child, since that part carries it rather than the
    // bike's root.
    bike->transform().SetPosition(cp->transform().position() - cp->transform().forward() * 30.0f + engine::Vector3(0, 0.6f, 0));
    if (GameObject* r = bike->bikeReferences.Rotator.Get()) r->transform().SetRotation(cp->transform().rotation());
    tw.StepFrames(60);
    Keep("mission_rada");
    // Cyan is looked for as the arch and green as the arrow, the same green as in the delivery's
    // picture.
    EXPECT_GT(Count(Cyan), 50);
    EXPECT_GT(Count(Green), 20);
}

TEST_F(MissionWindowed, TheDeliveryShowsTheArrow) {
    RideIn(MissionType::Shipper, 0, true, 3.0);
    Keep("mission_shipper");
    EXPECT_GT(Count(Green), 20);
}

TEST_F(MissionWindowed, TheRampCourseShowsItsRampAndFinish) {
    RideIn(MissionType::MegaRamp, 20, false, 1.5);
    Keep("mission_megaramp");
    EXPECT_GT(Count(Orange), 200);
}

TEST_F(MissionWindowed, TheGateCourseShowsItsGates) {
    RideIn(MissionType::ZigZag, 5, false, 1.0);
    Keep("mission_zigzag");
    EXPECT_GT(Count(Orange), 50);
}

TEST_F(MissionWindowed, TheRobberyShowsTheTimer) {
    RideIn(MissionType::RopeBank, 0, true, 3.0);
    Keep("mission_ropebank");
    EXPECT_GT(Count(Yellow), 50);
}

TEST(MissionWindow, UnderXvfb) {
    if (std::getenv(kChildFlag)) GTEST_SKIP() << "this is the child run";
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // The 5 matches the number of MissionWindowed tests above, so keep the two in step when adding
    // or removing one.
    testing_support::ExpectWindowedTestsPass(kChildFlag, "MissionWindowed.*", 5);
}
