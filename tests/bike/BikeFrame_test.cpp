/*
 * Drives the bike by held keys and reads back what the simulation made of them: steering and lean,
 * a hand-brake slide, a wheelie and the spin of the front wheel. Each test spawns a bike and lets
 * a second pass before it launches or presses anything. A key stays down until it is released, so
 * later presses add to earlier ones.
 */
#include "BikeFixture.h"

using engine::KeyCode;

TEST_F(BikeTest, RightSteerTurnsRightAndLeansToNegativeRoll) {
    Spawn();
    Seconds(1);
    Launch(15.0f);
    Hold(KeyCode::UpArrow);
    Hold(KeyCode::RightArrow);
    Seconds(1);
    EXPECT_EQ(bike->CurrentSteerInput, 1);
    EXPECT_GT(RotatorT().forward().x, 0.1f);        // heading turned towards +X (right)
    EXPECT_GT(bike->transform().position().x, 0.3f);
    EXPECT_LT(bike->currentLeanAngle, -5.0f);
    const float roll = bike->bikeReferences.LeanTransform->transform().localEulerAngles().z;
    EXPECT_GT(roll, 180.0f);  // negative roll, read in 0..360
    // Both held: left wins.
    Hold(KeyCode::LeftArrow);
    Steps(2);
    EXPECT_EQ(bike->CurrentSteerInput, -1);
}

TEST_F(BikeTest, HandBrakeAtSpeedDriftsAndLaysSkidMarks) {
    Spawn();
    Seconds(1);
    Launch(20.0f);
    auto* marks = bike->skidmarkController();
    ASSERT_NE(marks, nullptr);
    const int before = marks->markIndex();
    Hold(KeyCode::Space);
    Hold(KeyCode::RightArrow);
    bool drifted = false;
    float slip = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        // The drift flag may come and go within the 60 steps, so one step with it set is enough;
        // slip likewise keeps its peak.
        drifted = drifted || bike->isDrifting;
        slip = std::max(slip, bike->TotalSlip_rearWheel);
    }
    EXPECT_TRUE(drifted);
    EXPECT_GT(slip, 0.4f);  // the locked rear wheel slides
    EXPECT_GT(marks->markIndex() - before, 5);
    EXPECT_GE(marks->uploads(), 1);
}

TEST_F(BikeTest, WheelieStartsOnTheRearWheelAndEndsWhenTheFrontLands) {
    Spawn();
    Seconds(1);
    Hold(KeyCode::LeftShift);
    Seconds(1);
    EXPECT_TRUE(bike->isDoingWheelie);
    EXPECT_FALSE(bike->frontWheelIsGrounded);
    const float pitch = bike->bikeReferences.WheelieTransform->transform().localEulerAngles().x;
    // Euler angles wrap, so a pitch of -30 can read as 330. DeltaAngle treats the two as equal.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(pitch, -bike->bikeSettings.maxWheelieAngle), 0.0f, 2.0f);

    Hold(KeyCode::LeftShift, false);
    Steps(2);
    EXPECT_TRUE(bike->isDoingWheelie);  // the front is still up
    ASSERT_TRUE(tw.StepUntil([&] { return bike->frontWheelIsGrounded; }, 200, kDt));
    Steps(1);
    EXPECT_FALSE(bike->isDoingWheelie);
}

TEST_F(BikeTest, WheelsSpinOnThroughEveryAngle) {
    Spawn();
    Seconds(1);
    Launch(3.0f);
    auto& wheel = bike->bikeReferences.FrontWheel->transform();
    float last = 0.0f, travelled = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        engine::Vector3 axis;
        float angle = 0.0f;
        engine::Quat::ToAngleAxis(wheel.localRotation(), angle, axis);
        // The axis may come out pointing either way along the axle, so its sign goes into the
        // angle. DeltaAngle then takes the short way round: 170 to -170 adds 20, not 340.
        const float signedAngle = axis.x < 0 ? -angle : angle;
        travelled += std::abs(engine::Mathf::DeltaAngle(last, signedAngle));
        last = signedAngle;
        // Close to no rotation the axis is ill-defined, so it is not checked there.
        if (angle > 1.0f) {
            EXPECT_LT(std::abs(axis.y) + std::abs(axis.z), 0.01f) << "only a twist about the axle";
        }
    }
    EXPECT_GT(travelled, 360.0f);  // it did not stick at 90 degrees
}
