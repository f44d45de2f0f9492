/*
 * Sets the bike up and runs its gears, stops and nitro boost. Awake spawns the skid mark and smoke
 * objects, and Start then measures the wheels, passes the tyre width to the marks and takes over
 * the HUD's input. UpdateGearShift picks a gear from the speed and may start a routine that
 * briefly clears canAccelerate, a flag StopBike and StartBike also write, with stoppedByStopBike_
 * settling who wins. OnNitro raises the limits in bikeSettings and OffNitro restores them, with
 * UpdateNitro counting the charge between the two.
 */
#include "bike/TorquixBikeControllerPro.h"

#include <cmath>

#include "base/GameStateManager.h"
#include "bike/BikeCustom.h"
#include "bike/BikeSeams.h"
#include "bike/SkidmarkController.h"
#include "data/GameTypes.h"
#include "data/PlayerPreb.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace TorquixBP_Pro {

// Both hooks start empty, and the HUD hook may also return null, so callers here test the function
// first and then the pointer.
std::function<BikeInput*()> BikeSeams::hudBikeInput;
std::function<bool(bool)> BikeSeams::chromaticAberration;

using engine::Mathf::Deg2Rad;

namespace {
float ReachDistance(float radius, float angleDegrees) {
    // Adds the radius to the radius stretched by the wheel's angle: 0.3 at 60 degrees gives 0.3 +
    // 0.6 = 0.9, and at 0 degrees 0.6. The zero test only guards the division.
    const float c = std::cos(angleDegrees * Deg2Rad);
    return radius + (c != 0.0f ? radius / c : 0.0f);
}
IBikeCameraRig* CameraRig(GameObject* camera) {
    if (!camera) return nullptr;
    // Searches by interface, so whichever component implements the rig is found; with no camera or
    // no rig the callers just skip the field of view change.
    for (auto& c : camera->components())
        if (auto* rig = dynamic_cast<IBikeCameraRig*>(c.get())) return rig;
    return nullptr;
}
}  // namespace

engine::ParticleSystem* TorquixBikeControllerPro::tireSmoke_ps() const { return tireSmoke_.Get(); }

bool TorquixBikeControllerPro::InMain() const { return GameStateManager::CurrentState() == GameState::Main; }

bool TorquixBikeControllerPro::Ready() const {
    const auto& r = bikeReferences;
    return r.Rotator && r.WheelieTransform && r.LeanTransform && r.FrontWheelParent && r.RearWheelParent &&
           r.FrontWheel && r.RearWheel && r.BikeRb;
}

void TorquixBikeControllerPro::Awake() {
    auto& refs = bikeReferences;
    // Marks come before smoke because the smoke part returns early when something is missing, and
    // that must not cost the bike its marks.
    if (!InMain()) {
        if (!refs.skidmarksPrefab.empty()) {
            // Spawned without a parent: the marks hold world positions and must not move with the
            // bike.
            GameObject* marks = engine::Templates::Instantiate(refs.skidmarksPrefab, nullptr);
            if (marks) skidmarkController_ = marks->GetComponent<SkidmarkController>();
            if (!skidmarkController_) engine::Debug::LogWarning("No Skidmarks Controller found in the prefab");
        } else {
            engine::Debug::LogWarning("No Skidmarks Prefab has been assigned");
        }
    }
    if (refs.tireSmokePrefab.empty()) {
        engine::Debug::LogWarning("No Tire Smoke Prefab has been assigned");
        return;
    }
    // The smoke is a child of the rear wheel's object, so without that wheel none is made and the
    // warning below is logged.
    GameObject* smoke = refs.RearWheel ? engine::Templates::Instantiate(refs.tireSmokePrefab, refs.RearWheel.Get())
                                       : nullptr;
    if (smoke) smoke->transform().SetLocalPosition({0.0f, bikeGeometry.RearWheelRadius, 0.0f});
    tireSmoke_ = smoke ? smoke->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!tireSmoke_) {
        engine::Debug::LogWarning("No ParticleSystem found in the Tire Smoke prefab");
        return;
    }
    // The saved smoke colour, resolved now whatever order the bike's components wake in.
    engine::Color c{0.8f, 0.8f, 0.8f, 1.0f};
    if (auto* custom = GetComponent<BikeCustom>()) {
        custom->TakeSavedSmoke();
        c = custom->smokecolor;
    }
    // Only red, green and blue come from the saved colour; the alpha is fixed at 0.3.
    tireSmoke_->startColor = engine::Color{c.r, c.g, c.b, 0.3f};
    tireSmoke_->Stop();
}

void TorquixBikeControllerPro::Start() {
    auto& refs = bikeReferences;
    if (!InMain() && refs.cameraController) refs.cameraController->SetActive(true);
    if (refs.BikeRb) refs.BikeRb->SetUseGravity(false);
    wasGrounded = bikeIsGrounded;
    maxFrontRaycastDistance = ReachDistance(bikeGeometry.FrontWheelRadius, bikeGeometry.FrontWheelAngle);
    maxRearRaycastDistance = ReachDistance(bikeGeometry.RearWheelRadius, bikeGeometry.RearWheelAngle);
    if (refs.FrontWheel && refs.RearWheel)
        wheelbase = engine::Vec3::Distance(refs.FrontWheel->transform().position(), refs.RearWheel->transform().position());
    if (refs.Rotator) {
        projectedBikeForward = refs.Rotator->transform().forward();
        projectedBikeUp = refs.Rotator->transform().up();
        if (refs.FrontWheelParent && refs.RearWheelParent) {
            // The angle between the rotator's forward and the line from rear to front wheel
            // parent; it is zero when the two run parallel.
            const Vector3 axis = engine::Vec3::Normalized(refs.FrontWheelParent->transform().position() -
                                                          refs.RearWheelParent->transform().position());
            projectedForwardOffsetAngle = engine::Vec3::Angle(refs.Rotator->transform().forward(), axis);
        }
    }
    // The marks object comes from Awake; in the Main state none was spawned and this is skipped.
    if (auto* marks = skidmarkController_.Get()) marks->SkidmarkWidth = bikeGeometry.RearWheelWidth;
    // Copies the HUD's input once, at the start of a ride; outside Play the bike keeps the input
    // it already has.
    if (GameStateManager::CurrentState() == GameState::Play && BikeSeams::hudBikeInput)
        if (BikeInput* hud = BikeSeams::hudBikeInput()) bikeInput = *hud;
    lastPosition_ = transform().position();
    if (!Ready()) engine::Debug::LogWarning("TorquixBikeControllerPro on '" + gameObject()->name() + "' is missing references; it will not ride");
}

// ---- gears -----------------------------------------------------------------------------

void TorquixBikeControllerPro::UpdateGearShift() {
    // Thresholds must rise, since the loop stops at the first one not exceeded. With 10, 20 and
    // 30, a speed of 25 passes two and gives gear 2.
    const float speed = engine::Vec3::Magnitude(localBikeVelocity);
    int gear = currentGear;
    for (size_t i = 0; i < gearSpeeds.size() && speed > static_cast<float>(gearSpeeds[i]); ++i)
        gear = static_cast<int>(i) + 1;
    // A change down waits until the speed is a margin below the threshold it fell under, so a
    // steady speed on a threshold holds one gear.
    if (gear < currentGear && gearDownshiftMargin > 0.0f) {
        // With those thresholds and a margin of 2, gear 3 holds at 29 because 29 is above 28. At
        // 19 it is given up, and the while loop then settles on gear 2 rather than 1, because 19
        // is still above 20 - 2.
        const int held = currentGear - 1;  // the threshold that put the bike in its gear
        if (held >= 0 && held < static_cast<int>(gearSpeeds.size()) &&
            speed > static_cast<float>(gearSpeeds[static_cast<size_t>(held)]) - gearDownshiftMargin)
            gear = currentGear;
        else
            while (gear + 1 < currentGear &&
                   speed > static_cast<float>(gearSpeeds[static_cast<size_t>(gear)]) - gearDownshiftMargin)
                ++gear;
    }
    currentGear = gear;
    if (currentGear != currentGearTemp) SetCurrntGearProperty(currentGear);
}

void TorquixBikeControllerPro::SetCurrntGearProperty(int value) {
    // Recorded before the conditions are tested, so a change made in the air or off the throttle
    // is used up and brings no late shift on landing.
    currentGearTemp = value;
    // The sound doubles as a lock: while it plays, another gear change starts neither a new sound
    // nor a second routine.
    if (bikeInput.AccelerateHeld() && localBikeVelocity.z > 0.0f && !bikeAudio.gearShiftSound.isPlaying() &&
        bikeIsGrounded) {
        bikeEvents.OnGearChange.Invoke();
        bikeAudio.gearShiftSound.Play();
        StartRoutine(shiftingGear());
    }
    bikeAudio.engineSound.volume = 0.5f;
}

engine::Routine TorquixBikeControllerPro::shiftingGear() {
    // Drive is cut for 0.3 seconds; a StartBike during the wait gives it back early.
    canAccelerate = false;
    co_await engine::WaitSeconds{0.3f};
    // A stop ordered during the shift holds until StartBike.
    if (!stoppedByStopBike_) canAccelerate = true;
}

void TorquixBikeControllerPro::StopBike() {
    // Only permissions and the engine sound change here; the bike's present velocity is left as it
    // is.
    canAccelerate = false;
    canTurn = false;
    stoppedByStopBike_ = true;
    bikeAudio.engineSound.mute = true;
}

void TorquixBikeControllerPro::StartBike() {
    canAccelerate = true;
    canTurn = true;
    stoppedByStopBike_ = false;
    bikeAudio.engineSound.mute = false;
}

// ---- nitro -----------------------------------------------------------------------------

void TorquixBikeControllerPro::UpdateNitro(float dt) {
    if (useNitro) {
        // A full charge of 4 lasts four seconds because it drains by dt. Refilling adds a fixed
        // 0.001 per call instead, so an empty charge takes about 4000 calls.
        nitroTime -= dt;
        if (nitroTime <= 0.0f) {
            // Must come before the flag is cleared, since OffNitro returns at once when useNitro
            // is false and the raised limits would stay.
            OffNitro();
            useNitro = false;
        }
    } else if (nitroTime < 4.0f) {
        nitroTime += 0.001f;
    }
}

void TorquixBikeControllerPro::OnNitro() {
    // Demands a full charge, so a partly refilled one does nothing.
    if (nitroTime < 4.0f) return;
    // A second start during a boost keeps the saved values: the top speed must not creep up.
    if (!useNitro) {
        maxSpeeddefaul = bikeSettings.maxSpeed;
        accelerationdefaul = bikeSettings.acceleration;
        bikeSettings.maxSpeed += 2.0f;
        bikeSettings.acceleration += 2.0f;
    }
    if (auto* rig = CameraRig(bikeReferences.cameraController.Get())) rig->SetFovRange(58.0f, 65.0f);
    // The flame depends on the hook's answer: without a hook, or when it returns false, the boost
    // runs with no flame.
    if (BikeSeams::chromaticAberration && BikeSeams::chromaticAberration(true))
        if (auto* flame = nitro.Get()) flame->Play();
    nitroTime = 4.0f;
    // Float counters, like the goals screen reads them; a claimed goal refuses the write.
    const int goal = static_cast<int>(GoalType::UseNitro), achievement = static_cast<int>(AchievementType::UseNitro);
    PlayerPreb::SetDailyGoal(goal, PlayerPreb::GetDailyGoal(goal) + 1.0f);
    PlayerPreb::SetDailyAchievement(achievement, PlayerPreb::GetDailyAchievement(achievement) + 1.0f);
    // Holds the HUD's accelerate button down for the boost; OffNitro releases it.
    if (BikeSeams::hudBikeInput)
        if (BikeInput* hud = BikeSeams::hudBikeInput())
            if (auto* b = hud->AccelerateButton.Get()) b->isPressed = true;
    useNitro = true;
}

void TorquixBikeControllerPro::OffNitro() {
    if (!useNitro) return;
    // Puts back the values saved by OnNitro, so a change made to these two settings during the
    // boost is lost. The charge is not touched, and after an early end it refills from what was
    // left.
    bikeSettings.maxSpeed = maxSpeeddefaul;
    bikeSettings.acceleration = accelerationdefaul;
    if (auto* rig = CameraRig(bikeReferences.cameraController.Get())) rig->SetFovRange(50.0f, 58.0f);
    if (BikeSeams::chromaticAberration && BikeSeams::chromaticAberration(false))
        if (auto* flame = nitro.Get()) flame->Stop();
    if (BikeSeams::hudBikeInput)
        if (BikeInput* hud = BikeSeams::hudBikeInput())
            if (auto* b = hud->AccelerateButton.Get()) b->isPressed = false;
    useNitro = false;
}

TorquixBikeControllerPro::Vector3 TorquixBikeControllerPro::RotateVector(const Vector3& v, const Vector3& axis,
                                                                         float degrees) {
    return engine::Quat::AngleAxis(degrees, axis) * v;
}

}  // namespace TorquixBP_Pro
