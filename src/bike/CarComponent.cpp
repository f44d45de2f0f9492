/*
 * Adds the game's own rules to a CarController. OnEnable loads the car's stats with its upgrades
 * and keeps the resulting top speed as the base that OnOffNitro raises and restores. During play,
 * FixedUpdate runs the brake light, the distance, the mission arrow, nitro and the air-time score.
 * Distance gathers in a total reached through RideSeams and is handed to UserDataManager on
 * disable or pause. The hooks for HUD and screen effects may be unset, so they are tested before
 * use.
 */
#include "bike/CarComponent.h"

#include "base/GameStateManager.h"
#include "bike/BikeSeams.h"
#include "bike/CarCustomManager.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/city/CarController.h"
#include "platform/city/PathDrawer.h"
#include "platform/city/VehicleSceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"

namespace {
bool InPlay() { return GameStateManager::CurrentState() == GameState::Play; }
// The arrow is known here only by its interface, so the object's components are tried in turn and
// the first match wins.
IDirectionArrow* Arrow(engine::GameObject* g) {
    if (!g) return nullptr;
    for (auto& c : g->components())
        if (auto* a = dynamic_cast<IDirectionArrow*>(c.get())) return a;
    return nullptr;
}
IScoreTitles* Titles() { return RideSeams::scoreTitles ? RideSeams::scoreTitles() : nullptr; }
engine::Camera* MainCamera() {
    auto* scene = engine::VehicleSceneManager::Instance();
    if (engine::Camera* c = scene ? scene->activeMainCamera.Get() : nullptr) return c;
    return engine::Camera::main();
}
// Tweens are found by their target, so this ends the nitro shake along with any other tween on
// that camera's transform.
void KillMainCameraTweens() {
    if (engine::Camera* cam = MainCamera()) engine::Tweens::Kill(&cam->transform());
}
void SetPlayerCameraFov(float minFov, float maxFov) {
    auto* scene = engine::VehicleSceneManager::Instance();
    if (engine::VehicleCamera* cam = scene ? scene->activePlayerCamera.Get() : nullptr) {
        cam->tpsMinimumFOV = minFov;
        cam->tpsMaximumFOV = maxFov;
    }
}
}  // namespace

CarComponent* CarComponent::ActivePlayer() {
    auto* scene = engine::VehicleSceneManager::Instance();
    engine::CarController* car = scene ? scene->activePlayerVehicle.Get() : nullptr;
    return car ? car->GetComponent<CarComponent>() : nullptr;
}

// An id with no record leaves the car's present values alone.
void CarComponent::GetCarData(int id) {
    engine::CarController* car = carController.Get();
    if (!car) return;
    auto* user = UserDataManager::Instance();
    for (const auto& rec : GameDataManager::Instance()->carGameData.playerCar) {
        if (rec.id != id) continue;
        auto level = [&](UpgradeType t) { return static_cast<float>(user->GetCarUpgrade(t, id)); };
        // Half the record's speed is the base and the upgrade adds the other half by percent: a
        // speed of 200 gives 100 at level 0, 150 at level 50 and 200 at level 100.
        car->maxSpeed = rec.speed * 0.5f + rec.speed * 0.5f * level(UpgradeType::Speed) * 0.01f;
        car->engineTorque = EngineTorqueNm(rec.accel + level(UpgradeType::Accel) * 10.0f);
        // One value serves both stability and traction: handling 80 at level 2 gives 0.8 + 0.1 =
        // 0.9.
        const float grip = rec.handling / 100.0f + level(UpgradeType::Handling) * 0.05f;
        car->stabilityStrength = grip;
        car->tractionStrength = grip;
        // A record value of 12 at level 6 gives 2 + 1 = 3.
        car->nitroDuration = rec.nitro / 6.0f + level(UpgradeType::Nitro) / 6.0f;
    }
}

void CarComponent::OnEnable() {
    if (auto* custom = carCustomManager.Get()) GetCarData(custom->id);
    if (engine::CarController* car = carController.Get()) {
        // Must follow GetCarData to hold the upgraded values. OnOffNitro writes maxSpeed from
        // defaultSpeed in each step, so a top speed set elsewhere later doesn't last.
        defaultSpeed = car->maxSpeed;
        defaultTorque = car->engineTorque;
    }
    // Otherwise the first step would count the jump from the last recorded place as distance
    // ridden.
    previousLoc = transform().position();
    const MissionType m = RideSeams::Mission();
    if (m == MissionType::Shipper || m == MissionType::Rada)
        if (auto* a = directionArrow.Get()) a->SetActive(true);
}

void CarComponent::OnOffBrakeLight(float input) {
    auto* light = brakeLight.Get();
    if (!light) return;
    const bool on = input >= 0.05f;
    // Touches the object only when the state changes, as this is called in each physics step.
    if (light->activeSelf() != on) light->SetActive(on);
}

void CarComponent::RecordDistance() {
    if (RideSeams::Mission() != MissionType::None || !InPlay()) return;
    const engine::Vector3 p = transform().position();
    if (RideSeams::hudTotalDistance)
        if (float* total = RideSeams::hudTotalDistance()) *total += engine::Vec3::Distance(p, previousLoc) / kUnitsPerKm;
    // Moves on even when there is no total to add to, so that stretch isn't counted later.
    previousLoc = p;
}

// The first particle system speaks for all the effects; effectsOn_ decides only when the list is
// empty or its first slot is.
bool CarComponent::NitroEffectsOn() const {
    if (!nitros.empty())
        if (engine::ParticleSystem* first = nitros.front().Get()) return first->isPlaying();
    return effectsOn_;
}

void CarComponent::OnOffNitro() {
    engine::CarController* car = carController.Get();
    if (!car) return;
    IScoreTitles* titles = Titles();
    if (car->boostInput > 0.0f) {
        car->maxSpeed = defaultSpeed + kNitroExtraSpeed;
        // The raised top speed is written in each boosted step, but what follows must happen once
        // per boost: the goals would count steps, and the shakes would pile up.
        if (NitroEffectsOn()) return;
        effectsOn_ = true;
        for (auto& n : nitros)
            if (auto* ps = n.Get()) ps->Play();
        // Equal limits pin the field of view at 70 for the boost; the release branch below opens
        // the range to 38 to 56.
        SetPlayerCameraFov(70.0f, 70.0f);
        // A loop count of -1 never ends, so the shake lasts until KillMainCameraTweens.
        if (engine::Camera* cam = MainCamera())
            engine::DOShakePosition(cam->transform(), 1.0f, engine::Vector3(0.03f), 10)
                ->SetLoops(-1, engine::LoopType::Yoyo);
        if (RideSeams::speedLines) RideSeams::speedLines(true);
        const int goal = static_cast<int>(GoalType::UseNitro), achievement = static_cast<int>(AchievementType::UseNitro);
        PlayerPreb::SetDailyGoal(goal, PlayerPreb::GetDailyGoal(goal) + 1.0f);
        PlayerPreb::SetDailyAchievement(achievement, PlayerPreb::GetDailyAchievement(achievement) + 1.0f);
        if (TorquixBP_Pro::BikeSeams::chromaticAberration) TorquixBP_Pro::BikeSeams::chromaticAberration(true);
        if (titles && !titles->nitroTimeRunning()) titles->StartScoreCount(ScoreTitleType::NitroTime);
        return;
    }
    // The top speed comes back every step; the camera and effects only once.
    car->maxSpeed = defaultSpeed;
    if (!NitroEffectsOn()) return;
    effectsOn_ = false;
    SetPlayerCameraFov(38.0f, 56.0f);
    KillMainCameraTweens();
    if (RideSeams::speedLines) RideSeams::speedLines(false);
    if (TorquixBP_Pro::BikeSeams::chromaticAberration) TorquixBP_Pro::BikeSeams::chromaticAberration(false);
    for (auto& n : nitros)
        if (auto* ps = n.Get()) ps->Stop();
    if (titles && titles->nitroTimeRunning()) titles->EndScoreCount(ScoreTitleType::NitroTime);
}

void CarComponent::FixedUpdate() {
    if (!InPlay()) return;
    engine::CarController* car = carController.Get();
    OnOffBrakeLight(car && car->brakeInput >= 0.1f ? 1.0f : 0.0f);
    RecordDistance();
    const MissionType m = RideSeams::Mission();
    if (auto* arrow = Arrow(directionArrow.Get())) {
        if (m == MissionType::Shipper) arrow->GetDirShipper();
        else if (m == MissionType::Rada) arrow->GetDirRada();
    }
    OnOffNitro();
    IScoreTitles* titles = Titles();
    // Only the air-time score needs the titles, so this check comes after the nitro handling,
    // which works without them.
    if (!car || !titles) return;
    const bool grounded = car->isGrounded();
    // Starting needs a speed above 20, ending needs only ground contact, so a jump already being
    // scored goes on counting if the car slows in the air.
    if (grounded && titles->isAirTime()) titles->EndScoreCount(ScoreTitleType::AirTime);
    else if (!grounded && car->speed() > 20.0f && !titles->isAirTime()) titles->StartScoreCount(ScoreTitleType::AirTime);
}

void CarComponent::LateUpdate() {
    if (!InPlay()) return;
    engine::CarController* car = carController.Get();
    // Let go of both pedals and the car coasts on a light brake.
    if (car && car->brakeInput == 0.0f && car->throttleInput == 0.0f && car->speed() > 0.0f) car->brakeInput = 0.1f;
}

void CarComponent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("ArrowSpeed")) return;
    if (RideSeams::colorAdjustments) RideSeams::colorAdjustments(true);
    engine::CarController* car = carController.Get();
    engine::Rigidbody* rb = car ? car->rigidbody() : nullptr;
    // Falls back to a body on this object when the controller is missing or has none.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    // One push on entry, not one per step inside the trigger; with ForceMode::Force a heavier car
    // gains less speed from it.
    if (rb) rb->AddForce(transform().forward() * kBoostForce, engine::ForceMode::Force);
}

void CarComponent::OnTriggerExit(engine::Collider* other) {
    if (other && other->CompareTag("ArrowSpeed") && RideSeams::colorAdjustments) RideSeams::colorAdjustments(false);
}

void CarComponent::DrawPath(engine::Transform* target) {
    if (auto* drawer = pathDrawer.Get()) drawer->DrawPath(target);
}

void CarComponent::StopPath() {
    if (auto* drawer = pathDrawer.Get()) drawer->StopPath();
}

void CarComponent::PlayCamWin() {
    auto* anim = camWin.Get();
    if (!anim) return;
    anim->gameObject()->SetActive(true);
    anim->Play("CamWin");
}

// The total is zeroed after the hand-over, so the next call passes only what was ridden since.
void CarComponent::SaveDistance() {
    if (!RideSeams::hudTotalDistance) return;
    float* total = RideSeams::hudTotalDistance();
    if (!total) return;
    UserDataManager::Instance()->SetUserKm(*total);
    *total = 0.0f;
}

void CarComponent::OnDisable() {
    SaveDistance();
    // Once disabled, OnOffNitro no longer runs to end the endless shake, so it is ended here. The
    // instance test skips this when the scene manager is already gone.
    if (engine::VehicleSceneManager::Instance()) KillMainCameraTweens();
}

// The flag is ignored, so pausing and resuming both save; the zeroed total keeps the second call
// from passing the same distance again.
void CarComponent::OnApplicationPause(bool) { SaveDistance(); }
