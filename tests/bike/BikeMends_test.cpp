// Faults found riding the bike: gears that hunt, the missing audio service, the smoke colour
// taken too late, and the frame-step rules that had no test.
#include "BikeFixture.h"
#include "bike/BikeCustom.h"
#include "bike/SoundControl.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "platform/app/AppHooks.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "bike/TorquixBikeControllerPro.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

using engine::GameObject;
using engine::KeyCode;

namespace {
// Counts the steps after which the gear differs from the step before. A shift up and back counts
// as two, which is how hunting between gears shows.
int CountGearChanges(TorquixBP_Pro::TorquixBikeControllerPro* bike, testing_support::TestWorld& tw, int steps) {
    int changes = 0, last = bike->currentGear;
    for (int i = 0; i < steps; ++i) {
        tw.StepFrames(1, 0.02);
        if (bike->currentGear != last) ++changes;
        last = bike->currentGear;
    }
    return changes;
}
}  // namespace

// Two situations where speed hardly changes, so a gearbox that shifts back and forth would show
// it: a circle at full lock and a climb.
TEST_F(BikeTest, ASteadySpeedHoldsOneGearOnAFullLockCircleAndUpTheSlope) {
    Spawn();
    Hold(KeyCode::UpArrow);
    Hold(KeyCode::RightArrow);
    Seconds(4.0);  // into the circle's steady speed
    const int circle = CountGearChanges(bike, tw, 750);  // 15 s
    EXPECT_LE(circle, 1) << "the gear hunted at " << engine::Vec3::Magnitude(bike->localBikeVelocity);
    Hold(KeyCode::RightArrow, false);
    Hold(KeyCode::UpArrow, false);

    // Up a long 10-degree slope from a rolling start.
    auto* slope = GameObject::Create("Slope");
    // Tilted by 10 degrees and centred at z = 60, the 40-long box runs from about z = 40 to 80.
    // Its lower top edge lies at 3 + 0.49 - 3.47, about 0.02 above the ground, so the bike rolls
    // on without a step.
    slope->transform().SetPositionAndRotation({200, 3.0f, 60}, engine::Quat::Euler(-10, 0, 0));
    slope->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 40});
    bike->transform().SetPosition({200, BikeRestHeight(0) + 0.02f, 20});
    // The circle left the bike heading anywhere, so it is pointed at the slope again before it
    // gets its speed.
    RotatorT().SetRotation(engine::Quat::identity);
    Rb()->SetVelocity({0, 0, 15});
    Steps(1);
    Hold(KeyCode::UpArrow);
    const int climb = CountGearChanges(bike, tw, 150);
    EXPECT_LE(climb, 2) << "the gear hunted on the slope";
}

TEST_F(BikeTest, TheSmokeColourIsTakenWhenTheBikeIsMadeAndFollowsLaterChanges) {
    const auto& colours = GameDataManager::Instance()->garaCustomData.color;
    Spawn();
    auto* custom = bike->GetComponent<BikeCustom>();
    const engine::Color saved = custom->smokecolor;
    // Checked straight after Spawn with no step between, so the colour must be in place before the
    // first frame.
    EXPECT_FLOAT_EQ(bike->tireSmoke_ps()->startColor.r, saved.r) << "the saved colour from the first frame";
    // The tyre smoke has an alpha of its own; only the colour comes from the catalogue.
    EXPECT_FLOAT_EQ(bike->tireSmoke_ps()->startColor.a, 0.3f);
    custom->CustomCar(ItemType::Smoke, colours[5].id);
    EXPECT_FLOAT_EQ(bike->tireSmoke_ps()->startColor.g, colours[5].color.g) << "a change afterwards shows";
    auto sprite = bike->tireSmoke_ps()->material;
    ASSERT_TRUE(sprite && sprite->mainTexture);
    const auto& tex = *sprite->mainTexture;
    // The sprite has to fade out towards its edges, or the puffs would show as squares.
    EXPECT_LT(tex.GetPixel(0, 0).a, 0.05f) << "round: clear in the corners";
    EXPECT_GT(tex.GetPixel(tex.width() / 2, tex.height() / 2).a, 0.9f);
}

// Runs the start-up steps twice and then loads a scene; the service must still be the same single
// object, with its music playing.
TEST(AudioService, StartUpMakesItOnceAndItOutlivesSceneLoads) {
    testing_support::TestWorld tw;
    RegisterAllContent();
    for (auto& step : engine::AppHooks::StartupSteps()) step();
    for (auto& step : engine::AppHooks::StartupSteps()) step();  // a second start-up makes no second service
    SoundControl* sc = SoundControl::Instance();
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(tw.LoadScene("TestGround"));
    EXPECT_EQ(SoundControl::Instance(), sc) << "the same service after the load";
    EXPECT_EQ(engine::FindObjectsOfType<SoundControl>().size(), 1u);
    auto* music = sc->music_source.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    float db = 0.0f;
    ASSERT_TRUE(sc->audioMixer->GetFloat("volume", db));
    // The mixer holds decibels, so the effects volume of 0.9 is compared after the same
    // conversion.
    EXPECT_NEAR(db, SoundControl::EffectsDb(0.9f), 1e-3f);
}

// One bike goes through a burnout, a drop from the air and a hard landing. The parts follow on
// from each other, so keys are released and the bike comes to rest before the next begins.
TEST_F(BikeTest, FrameStepRulesThatHadNoTest) {
    Spawn();
    // Burnout at a standstill with a steer: the bike spins about its front wheel.
    Hold(KeyCode::UpArrow);
    Hold(KeyCode::DownArrow);
    Hold(KeyCode::LeftArrow);
    const float yaw0 = RotatorT().eulerAngles().y;
    Seconds(2.0);
    EXPECT_TRUE(bike->isBournoutRotating);
    // Yaw wraps at 360, so the turn is measured as the shortest difference.
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(yaw0, RotatorT().eulerAngles().y)), 3.0f);
    EXPECT_LT(engine::Vec3::Magnitude(bike->localBikeVelocity), 1.5f) << "it barely moves";
    EXPECT_TRUE(bike->tireSmoke_ps()->isPlaying()) << "smoke while the rear slips";
    for (auto k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow}) Hold(k, false);
    Seconds(1.5);
    EXPECT_FALSE(bike->tireSmoke_ps()->isPlaying()) << "and none once it stops";

    // Take-off and landing raise one event each; in the air the steer turns the bars only.
    int takeoffs = 0, landings = 0;
    // Added after the burnout, so that the counts start with the drop.
    bike->bikeEvents.OnTakeOff.Add([&] { ++takeoffs; });
    bike->bikeEvents.OnGrounded.Add([&] { ++landings; });
    bike->transform().SetPosition(bike->transform().position() + engine::Vector3(0, 3, 0));
    // With no speed left the bike falls straight down, and any turn in the air would come from the
    // steer.
    Rb()->SetVelocity({0, 0, 0});
    Steps(2);
    EXPECT_EQ(takeoffs, 1);
    EXPECT_FALSE(bike->bikeIsGrounded);
    const float yaw1 = RotatorT().eulerAngles().y, lean1 = bike->currentLeanAngle;
    Hold(KeyCode::RightArrow);
    Steps(10);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw1, RotatorT().eulerAngles().y), 0.0f, 0.5f) << "no air steering";
    EXPECT_FLOAT_EQ(bike->currentLeanAngle, lean1) << "the lean holds in the air";
    Hold(KeyCode::RightArrow, false);
    ASSERT_TRUE(tw.StepUntil([&] { return bike->bikeIsGrounded; }, 200, kDt));
    EXPECT_EQ(landings, 1);
    // The hard landing over-compresses the fork: one snap, cleared once it recovers.
    bool snapped = false;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        // The snap lasts only until the fork recovers, so it is caught on whichever of the 30
        // steps it shows.
        snapped = snapped || bike->bikeSnappedToGround;
    }
    EXPECT_TRUE(snapped);
    EXPECT_EQ(landings, 1) << "no bounce off the ground";
}

// Loads the scene itself instead of using the fixture, so input is reset by hand before and after.
TEST(TestGroundEdge, AFullThrottleRunEndsAtTheWallNotOffTheWorld) {
    testing_support::TestWorld tw;
    engine::Input::Reset();
    RegisterAllContent();
    ASSERT_TRUE(tw.LoadScene("TestGround"));
    auto* bike = engine::FindObjectOfType<TorquixBP_Pro::TorquixBikeControllerPro>();
    ASSERT_NE(bike, nullptr);
    engine::Input::SetKey(KeyCode::UpArrow, true);
    tw.StepFrames(1250, 0.02);  // 25 s: far enough for the 300 m to the edge
    engine::Input::Reset();
    const engine::Vector3 p = bike->transform().position();
    EXPECT_GT(p.z, 250.0f) << "it rode to the edge";
    // The wall stands near z = 300; the bounds accept a bike stopped by it or thrown back a
    // little, but not one that went through.
    EXPECT_LT(p.z, 301.0f);
    EXPECT_GT(p.y, -1.0f) << "still on the ground";
    // A limit on the speed after the impact, so a collision that flings the bike away fails too.
    EXPECT_LT(engine::Vec3::Magnitude(bike->bikeReferences.BikeRb->velocity()), 60.0f);
}
