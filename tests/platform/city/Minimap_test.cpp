/*
 * Checks the minimap from the painted texture to the widget on a canvas. The painter tests read
 * pixels back, while the fixture paints a single road, hands the finished texture to the map
 * together with the world rectangle it covers, and lets the map follow a bike. From there the
 * tests compare world positions with map positions, count the vertices of the built mesh, and step
 * the world to watch fades. The expected numbers rest on the sizes chosen in the fixture, so
 * changing those means working them out again.
 */
#include <gtest/gtest.h>

#include "platform/city/Minimap.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct MinimapFixture : ::testing::Test {
    testing_support::TestWorld tw;
    Minimap* map = nullptr;
    GameObject* bike = nullptr;

    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        GameObject* canvas = UiFactory::Canvas("Canvas", {1920, 1080}, 1.0f);
        GameObject* node = UiFactory::Node("MiniMap", canvas, {314, 314}, {0, 0});
        map = node->AddComponent<Minimap>();
        map->borderWidth = 7.0f;  // inner radius 150
        // 100 world units span the inner radius of 150, so one unit is 1.5 on the map: 50 units
        // away is 75 from the centre.
        map->viewRadius = 100.0f;
        MinimapPainter painter(Rect::MinMaxRect(-500, -500, 500, 500), 256, 256, Color::black());
        painter.Line({-500, 0}, {500, 0}, 20.0f, Color::white());
        map->SetMap(painter.Finish(), Rect::MinMaxRect(-500, -500, 500, 500));
        bike = GameObject::Create("Rotator");
        map->SetFollowTarget(bike);
        tw.Step();
    }
};

}  // namespace

// One pixel per map unit, so pixel and map coordinates are the same numbers. The road of width 10
// around y=50 covers 45 to 55, which leaves y=40 dark.
TEST(MinimapPainter, PaintsRoadsOnceWithAWhitePatchOutsideTheMap) {
    MinimapPainter p(Rect::MinMaxRect(0, 0, 100, 100), 100, 100, Color::black());
    p.Line({0, 50}, {100, 50}, 10.0f, Color::white());
    p.FillRect(Rect::MinMaxRect(10, 10, 20, 20), {1, 0, 0, 1});
    auto tex = p.Finish();
    EXPECT_EQ(tex->height(), 100 + MinimapPainter::kStripRows);
    EXPECT_FALSE(tex->repeat);
    EXPECT_GT(tex->GetPixel(50, 50).r, 0.9f) << "the road";
    EXPECT_LT(tex->GetPixel(50, 40).r, 0.1f) << "beside the road";
    EXPECT_GT(tex->GetPixel(15, 15).r, 0.9f);
    EXPECT_LT(tex->GetPixel(15, 15).g, 0.1f);
    EXPECT_GT(tex->GetPixel(3, 100 + 3).g, 0.9f) << "the patch flat shapes sample";
    // The last row of the strip must be dark because, without repeat, reads past the top edge take
    // their colour from it.
    EXPECT_LT(tex->GetPixel(3, 100 + MinimapPainter::kStripRows - 1).g, 0.1f) << "clamped reads stay dark";
}

TEST_F(MinimapFixture, FollowsTheTargetHeadingUpAndClampsMarkersToTheRim) {
    // The target sits away from the origin and is turned, so a mapping that forgets either the
    // offset or the rotation fails below.
    bike->transform().SetPositionAndRotation({100, 0, 0}, Quat::Euler(0, 90, 0));  // heading east
    Vector2 at;
    // 50 ahead (east) is straight up, half-way to the rim.
    EXPECT_TRUE(map->WorldToMap({150, 0, 0}, at, false));
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 75.0f, 1e-3f);
    // South of an east-bound rider is to the right.
    EXPECT_TRUE(map->WorldToMap({100, 0, -50}, at, false));
    EXPECT_NEAR(at.x, 75.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    // Far away: beyond the rim, put on the rim when asked.
    EXPECT_FALSE(map->WorldToMap({100, 0, 900}, at, true));
    // The result is false although the point was written: the return value tells whether the
    // position is in view, not whether it can be used. The clamped point lies 2 inside the inner
    // radius of 150.
    EXPECT_NEAR(std::sqrt(at.x * at.x + at.y * at.y), 148.0f, 1e-2f);
    EXPECT_LT(at.x, 0.0f) << "north of an east-bound rider is to the left";

    map->rotateWithTarget = false;
    // The bike still faces east; with rotation off its heading no longer matters, and +Z is up.
    EXPECT_TRUE(map->WorldToMap({100, 0, 50}, at, false));
    EXPECT_NEAR(at.y, 75.0f, 1e-3f) << "north up";

    // Markers and dots are drawn; a dot beyond the rim is not.
    map->rotateWithTarget = true;
    // The mesh without markers or dots is the baseline, so the count below does not depend on how
    // the map itself is built.
    std::vector<UIVertex> plain;
    map->PopulateMesh(plain);
    map->AddMarker(Vector3(100, 0, 900), Color::white());
    GameObject* goal = GameObject::Create("Goal");
    const int id = map->AddMarker(goal, Color::white());
    map->dotSource = [](std::vector<MinimapDot>& dots) {
        // The first dot is 10 units from the bike and so in view; the second is 4900 away and must
        // add nothing, unlike the far marker, which is still drawn.
        dots.push_back({{110, 0, 0}});
        dots.push_back({{5000, 0, 0}});
    };
    std::vector<UIVertex> full;
    map->PopulateMesh(full);
    // Two markers (outline and fill: 4 triangles each) and one dot (4 triangles).
    EXPECT_EQ(full.size(), plain.size() + (4 + 4 + 4) * 3);
    map->RemoveMarker(id);
    // The fixed marker remains; dots are not counted as markers.
    EXPECT_EQ(map->markerCount(), 1);
}

TEST_F(MinimapFixture, FadesOnRealTimeAndSwitchesBackOn) {
    const Vector2 centre = UiDriver::ScreenCenter(map->gameObject());
    // Shows that the map does catch presses at first, without which the nullptr below would prove
    // nothing.
    ASSERT_EQ(EventSystem::Raycast(centre), map->gameObject());
    map->FadeOut(0.3f);
    // No frame has run since FadeOut, so presses must stop at the call itself and not when the
    // fade ends.
    EXPECT_EQ(EventSystem::Raycast(centre), nullptr) << "a map on its way out catches no presses";
    // With game time stopped, the fade can only advance on unscaled time.
    Time::SetTimeScale(0.0f);
    tw.StepSeconds(0.15, 0.01);
    // 0.15 of 0.3 seconds is half-way; the tolerance of 0.06 amounts to 0.018 seconds, just under
    // two steps.
    EXPECT_NEAR(map->alpha(), 0.5f, 0.06f);
    tw.StepSeconds(0.2, 0.01);
    EXPECT_FLOAT_EQ(map->alpha(), 0.0f);
    EXPECT_TRUE(map->gameObject()->activeSelf()) << "faded out, still on";
    // Switched off by hand so that FadeIn has to switch the object on again itself.
    map->gameObject()->SetActive(false);
    map->FadeIn(0.2f);
    EXPECT_TRUE(map->gameObject()->activeSelf());
    tw.StepSeconds(0.3, 0.01);
    EXPECT_FLOAT_EQ(map->alpha(), 1.0f);
    EXPECT_EQ(EventSystem::Raycast(centre), map->gameObject());
    // The time scale is static, not part of the fixture, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}
