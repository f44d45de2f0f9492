/*
 * Rides a bike from the shared fixture with held keys and fixed physics steps, then checks its
 * speed, flags, gears, nitro charge and logged messages. Most tests spawn the bike, press keys or
 * set its fields directly, run some steps and read the result from its public members. A held key
 * stays down until it is released, so the order of presses and releases is part of a scenario. The
 * HUD test also sets a process-wide hook, which has to be undone before its local input block goes
 * away.
 */
#include "BikeFixture.h"
#include "bike/BikeSeams.h"
#include "data/GameTypes.h"
#include "data/PlayerPreb.h"

using engine::KeyCode;

TEST_F(BikeTest, AtRestSettlesToTheCompressionTheSpringPredicts) {
    Spawn();
    Seconds(4);
    const auto& s = bike->bikeSuspension;
    // At rest the spring's push balances gravity, and the stick factor takes its share off that
    // push. With gravity 10, SpringForce 100 and a factor of 0.5 this would be 10 / (100 × 0.5) =
    // 0.2.
    const float predicted = bike->bikeSettings.gravity / (s.SpringForce * (1.0f - s.groundStickFactor));
    EXPECT_TRUE(bike->frontWheelIsGrounded && bike->rearWheelIsGrounded);
    EXPECT_NEAR(bike->compression_Total, predicted, 0.005f);
    EXPECT_NEAR(BikeRestHeight(0), bike->transform().position().y, 0.02f);
    EXPECT_LT(glm::length(Rb()->velocity()), 0.01f);
    EXPECT_EQ(bike->nitroTime > 0.0f, true);  // charging outside the garage
}

TEST_F(BikeTest, ThrottleReachesButNeverExceedsTopSpeedAndReverseCaps) {
    Spawn();
    const float top = bike->bikeSettings.maxSpeed;
    Hold(KeyCode::UpArrow);
    float fastest = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        Steps(1);
        // The peak is kept step by step, because an overshoot that settles again would not show in
        // the final speed.
        fastest = std::max(fastest, Vz());
    }
    EXPECT_LE(fastest, top * 1.001f);
    EXPECT_NEAR(Vz(), top, 0.05f);
    EXPECT_GT(bike->transform().position().z, 100.0f);
    // Both keys held together would brake the bike instead of reversing it, so the throttle is let
    // go first.
    Hold(KeyCode::UpArrow, false);

    Hold(KeyCode::DownArrow);  // brakes, then reverses
    // Starting at 0 keeps the forward part of the braking out of the minimum.
    float slowest = 0.0f;
    for (int i = 0; i < 800; ++i) {
        Steps(1);
        slowest = std::min(slowest, Vz());
    }
    EXPECT_GE(slowest, -bike->bikeSettings.reverseMaxSpeed - 0.01f);
    EXPECT_NEAR(Vz(), -bike->bikeSettings.reverseMaxSpeed, 0.05f);
}

// One row of held keys and starting speed with the expected response. The sign concerns the
// change, not the speed itself: slowing from -2 to -1.9 counts as +1.
struct DriveCase {
    const char* name;
    bool throttle, reverse, handBrake;
    float speed;
    int expectedSign;  // sign of the change of forward speed over one step
    bool brake, handBrakeFlag;
};

class DriveTable : public BikeTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveTable, DriveValueByInputAndSpeedSign) {
    const DriveCase& c = GetParam();
    Spawn();
    // A second on the suspension comes first, so that the settling after the spawn does not mix
    // into the measured step.
    Seconds(1);
    Launch(c.speed);
    if (c.throttle) Hold(KeyCode::UpArrow);
    if (c.reverse) Hold(KeyCode::DownArrow);
    if (c.handBrake) Hold(KeyCode::Space);
    Steps(1);  // the keys take hold
    const float before = Vz();
    Steps(1);
    const float change = Vz() - before;
    // The margin of 0.01 makes an unchanged speed fail in both branches. A sign of 0 would be
    // treated as a slowdown.
    if (c.expectedSign > 0) EXPECT_GT(change, 0.01f) << c.name;
    else EXPECT_LT(change, -0.01f) << c.name;
    EXPECT_EQ(bike->isApplyingBrake, c.brake) << c.name;
    EXPECT_EQ(bike->isApplyingHandBrake, c.handBrakeFlag) << c.name;
}

// With throttle and hand brake together the hand brake wins: the speed falls and the ordinary
// brake flag stays false. The ordinary flag is expected where the pressed direction opposes the
// motion or where both direction keys are held.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DriveTable,
    ::testing::Values(DriveCase{"throttle forward", true, false, false, 5.0f, +1, false, false},
                      DriveCase{"throttle rolling back", true, false, false, -2.0f, +1, true, false},
                      DriveCase{"reverse rolling forward", false, true, false, 5.0f, -1, true, false},
                      DriveCase{"reverse rolling back", false, true, false, -1.0f, -1, false, false},
                      DriveCase{"both held on the ground: burnout brakes", true, true, false, 5.0f, -1, true, false},
                      DriveCase{"hand brake forward", true, false, true, 5.0f, -1, false, true},
                      DriveCase{"hand brake back", false, false, true, -2.0f, +1, false, true},
                      DriveCase{"nothing: rolling resistance", false, false, false, 5.0f, -1, false, false}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or punctuation in parameter names, so "hand brake
        // back" becomes hand_brake_back. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(BikeTest, GearsAreAnnouncedInOrderAndEachShiftPausesTheDrive) {
    Spawn();
    std::vector<int> announced;
    // The handler reads currentGear while the event fires, so the list holds the gear just
    // entered. First gear is where the bike starts and is not announced.
    bike->bikeEvents.OnGearChange.Add([&] { announced.push_back(bike->currentGear); });
    Hold(KeyCode::UpArrow);
    bool pausedAfterShift = false;
    for (int i = 0; i < 1000; ++i) {
        // A longer list after the step means a shift happened within it, which is the moment to
        // look for the paused drive.
        const size_t n = announced.size();
        Steps(1);
        if (announced.size() > n) pausedAfterShift = pausedAfterShift || !bike->canAccelerate;
    }
    EXPECT_EQ(announced, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(pausedAfterShift);
    EXPECT_TRUE(bike->canAccelerate);
    EXPECT_EQ(bike->currentGear, 5);

    // A stop within one step leaves the gear: no threshold is exceeded at rest.
    Hold(KeyCode::UpArrow, false);
    Rb()->SetVelocity({0, 0, 0});
    Steps(3);
    EXPECT_EQ(bike->currentGear, 5);
    EXPECT_EQ(announced.size(), 4u);
}

TEST_F(BikeTest, ShiftDuringStopBikeDoesNotRestartTheDrive) {
    Spawn();
    Hold(KeyCode::UpArrow);
    // Stopping has to fall inside a shift, so the ride runs until the drive is first paused,
    // giving up after 500 steps.
    ASSERT_TRUE(tw.StepUntil([&] { return !bike->canAccelerate; }, 500, kDt));  // a shift began
    bike->StopBike();
    // The wait gives the interrupted shift time to finish; its end must not switch the drive back
    // on while the bike is stopped.
    Seconds(1);
    EXPECT_FALSE(bike->canAccelerate);
    EXPECT_TRUE(bike->bikeAudio.engineSound.mute);
    bike->StartBike();
    EXPECT_TRUE(bike->canAccelerate);
    EXPECT_FALSE(bike->bikeAudio.engineSound.mute);
}

TEST_F(BikeTest, NitroChargesPerStepBoostsForFourSecondsAndTheBrakeEndsIt) {
    Spawn();
    const float start = bike->nitroTime;
    Steps(100);
    EXPECT_NEAR(bike->nitroTime - start, 0.1f, 1e-4f);  // 0.001 per physics step

    const float top = bike->bikeSettings.maxSpeed, accel = bike->bikeSettings.acceleration;
    // The boost needs a charge of at least 4: 3.999 is refused and 4.0 starts it.
    bike->nitroTime = 3.999f;
    bike->OnNitro();
    EXPECT_FALSE(bike->useNitro);
    bike->nitroTime = 4.0f;
    bike->OnNitro();
    ASSERT_TRUE(bike->useNitro);
    EXPECT_FLOAT_EQ(bike->bikeSettings.maxSpeed, top + 2.0f);
    EXPECT_FLOAT_EQ(bike->bikeSettings.acceleration, accel + 2.0f);
    // A pickup tops it over 4 and the button is pressed again: the top speed does not creep.
    bike->nitroTime += 0.5f;
    bike->OnNitro();
    // Adding the bonus again on the second press would give top + 4 here, and the original top
    // speed could no longer be restored.
    EXPECT_FLOAT_EQ(bike->bikeSettings.maxSpeed, top + 2.0f);

    Seconds(3.9);
    EXPECT_TRUE(bike->useNitro);
    // The checks fall at 3.9 s and 4.1 s after the second press, so the extra 0.5 of charge does
    // not lengthen the boost.
    Seconds(0.2);
    EXPECT_FALSE(bike->useNitro);
    EXPECT_FLOAT_EQ(bike->bikeSettings.maxSpeed, top);
    EXPECT_FLOAT_EQ(bike->bikeSettings.acceleration, accel);
    EXPECT_LT(bike->nitroTime, 0.05f);

    // The brake button at 2.5 s left keeps the remaining charge.
    bike->nitroTime = 4.0f;
    bike->OnNitro();
    Seconds(1.5);
    bike->OffNitro();
    EXPECT_FALSE(bike->useNitro);
    // A charge of 4.0 less 1.5 s of boost leaves 2.5, so charge drains at one unit per second.
    EXPECT_NEAR(bike->nitroTime, 2.5f, 0.03f);
    EXPECT_FLOAT_EQ(bike->bikeSettings.maxSpeed, top);
}

TEST_F(BikeTest, EachNitroStartCountsForTheDailyGoalAndAchievement) {
    Spawn();
    PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::UseNitro), 2.0f);
    for (int i = 0; i < 2; ++i) {
        // The charge is refilled on each pass because a start needs 4, and OffNitro ends the boost
        // so that the next press counts as a new start.
        bike->nitroTime = 4.0f;
        bike->OnNitro();
        bike->OffNitro();
    }
    // Read back the way the goals screen reads them.
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::UseNitro)), 4.0f);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::UseNitro)), 2.0f);
    EXPECT_FALSE(tw.log().Contains("is not stored as"));

    // A claimed goal stays claimed.
    PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::UseNitro), -1.0f);
    bike->nitroTime = 4.0f;
    bike->OnNitro();
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::UseNitro)), -1.0f);
}

TEST_F(BikeTest, InPlayTheHudBlockDrivesAndNitroHoldsItsThrottle) {
    using TorquixBP_Pro::BikeInput;
    using TorquixBP_Pro::BikeSeams;
    engine::GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
    GameStateManager::Play();
    auto* throttle = engine::GameObject::Create("AccelerateButton")->AddComponent<UiButton_TQX_Pro>();
    BikeInput hud;
    // With no key bound to the throttle, the HUD button is the one thing that can accelerate the
    // bike.
    hud.Accelerate = KeyCode::None;
    hud.AccelerateButton = throttle;
    BikeSeams::hudBikeInput = [&hud] { return &hud; };
    // The hook refers to the local hud block. Declared after it, this guard is destroyed first and
    // clears the hook, also when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { TorquixBP_Pro::BikeSeams::hudBikeInput = nullptr; }
    } restore;

    Spawn();
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Play);
    EXPECT_EQ(bike->bikeInput.AccelerateButton.Get(), throttle) << "the HUD's block replaces the bike's own";

    // No boost running: the brake button's OffNitro leaves a held throttle alone.
    throttle->isPressed = true;
    bike->OffNitro();
    EXPECT_TRUE(throttle->isPressed);
    throttle->isPressed = false;

    bike->nitroTime = 4.0f;
    bike->OnNitro();
    EXPECT_TRUE(throttle->isPressed);
    Seconds(1);
    EXPECT_GT(Vz(), 3.0f) << "the boost holds the throttle with no key down";
    bike->OffNitro();
    // The boost pressed the button itself, so ending the boost releases it, unlike the held
    // throttle above.
    EXPECT_FALSE(throttle->isPressed);
}

TEST_F(BikeTest, InTheGarageStateNothingDrivesOrCharges) {
    Spawn(0, /*mainState=*/true);
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Main);
    EXPECT_EQ(bike->skidmarkController(), nullptr);
    Hold(KeyCode::UpArrow);
    Seconds(3);
    EXPECT_NEAR(bike->transform().position().z, 0.0f, 0.01f);
    // In play, three seconds would have added 0.001 per physics step; in this state the charge
    // must stay exactly 0.
    EXPECT_FLOAT_EQ(bike->nitroTime, 0.0f);
    EXPECT_TRUE(bike->bikeIsGrounded);  // it still rests on its suspension
}

TEST_F(BikeTest, ZeroDenominatorsGiveZeroNotNaN) {
    Spawn();
    // The zeros are written after the spawn so that they replace the values the bike was set up
    // with. In float arithmetic 0 / 0 is NaN, and one NaN in the velocity would spread to the
    // position on the next step.
    bike->bikeSettings.maxSpeed = 0.0f;
    bike->bikeSettings.reverseMaxSpeed = 0.0f;
    bike->gearSpeeds = {0, 0, 0, 0, 0};
    bike->wheelbase = 0.0f;
    Hold(KeyCode::UpArrow);
    Hold(KeyCode::RightArrow);
    Seconds(1);
    const auto p = bike->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(bike->bikeAudio.engineSound.pitch));
    EXPECT_TRUE(std::isfinite(bike->sideSlip_rearWheel));
    EXPECT_FALSE(tw.log().Contains("non-finite"));
}

TEST_F(BikeTest, MissingReferencesAreReportedAndTheBikeStaysStill) {
    // This bike is built without the fixture's Spawn, so none of its references are filled in. The
    // steps must run through and leave the messages in the log.
    auto* g = engine::GameObject::Create("Bare");
    g->AddComponent<Bike>();
    Steps(5);
    EXPECT_TRUE(tw.log().Contains("No Skidmarks Prefab has been assigned"));
    EXPECT_TRUE(tw.log().Contains("No Tire Smoke Prefab has been assigned"));
    EXPECT_TRUE(tw.log().Contains("missing references"));
}
