/*
 * Turns the bike controller's state into game effects. Enabling it loads the bike's stats and
 * marks the point from which distance is measured. Each physics step in Play then updates the
 * brake light, distance, arrow and score titles, while trigger contacts handle boosts and the
 * scene change. Disabling or pausing hands over the distance ridden. The rest of the game is
 * reached through the hooks in RideSeams and BikeSeams, and the optional ones are tested before
 * each call.
 */
#include "bike/BikeComponent.h"

#include "base/GameStateManager.h"
#include "bike/BikeCustom.h"
#include "bike/BikeSeams.h"
#include "bike/CameraController.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using TorquixBP_Pro::BikeSeams;

namespace {
bool InPlay() { return GameStateManager::CurrentState() == GameState::Play; }
IDirectionArrow* Arrow(engine::GameObject* g) {
    if (!g) return nullptr;
    // Searches by interface, so any component that implements IDirectionArrow will do; the first
    // one found is used.
    for (auto& c : g->components())
        if (auto* a = dynamic_cast<IDirectionArrow*>(c.get())) return a;
    return nullptr;
}
}  // namespace

// Copies the catalogue stats, raised by the player's upgrades, into the controller. An id that is
// not in the catalogue leaves the settings as they were.
void BikeComponent::GetCarData(int id) {
    auto* bike = torquixBikeController.Get();
    if (!bike) return;
    const auto& cars = GameDataManager::Instance()->carGameData.playerCar;
    for (const auto& car : cars) {
        if (car.id != id) continue;
        auto* user = UserDataManager::Instance();
        const float speedLevel = static_cast<float>(user->GetCarUpgrade(UpgradeType::Speed, id));
        const float accelLevel = static_cast<float>(user->GetCarUpgrade(UpgradeType::Accel, id));
        // Each speed level adds 5 % of the base: a catalogue speed of 300 at level 2 gives 60 + 60
        // * 2 * 0.05 = 66. Acceleration instead gains a flat 0.1 per level.
        bike->bikeSettings.maxSpeed = car.speed / 5.0f + car.speed / 5.0f * speedLevel * 0.05f;
        bike->bikeSettings.acceleration = car.accel + accelLevel * 0.1f;
        return;
    }
}

void BikeComponent::OnEnable() {
    const MissionType m = RideSeams::Mission();
    if (m == MissionType::Shipper || m == MissionType::Rada)
        if (auto* a = directionArrow.Get()) a->SetActive(true);
    // Without this, the first measured step would count the whole way from the old position.
    previousLoc = transform().position();
    if (auto* custom = GetComponent<BikeCustom>()) GetCarData(custom->id);
}

void BikeComponent::OnOffBrakeLight() {
    auto* light = brakeLight.Get();
    if (!light) return;
    bool on = false;
    if (BikeSeams::hudBikeInput)
        if (auto* hud = BikeSeams::hudBikeInput()) {
            auto* hand = hud->HandBrakeButton.Get();
            auto* reverse = hud->ReverseButton.Get();
            on = (hand && hand->isPressed) || (reverse && reverse->isPressed);
        }
    // Runs every physics step in Play, so the object is touched only when its state changes.
    if (light->activeSelf() != on) light->SetActive(on);
}

void BikeComponent::RecordDistance() {
    if (RideSeams::Mission() != MissionType::None || !InPlay()) return;
    const engine::Vector3 p = transform().position();
    // One kilometre is 800 units, so a step of 4 units adds 0.005.
    if (RideSeams::hudTotalDistance)
        if (float* total = RideSeams::hudTotalDistance()) *total += engine::Vec3::Distance(p, previousLoc) / kUnitsPerKm;
    // Moves on even when there is no counter, so distance missed meanwhile is not added later in
    // one jump.
    previousLoc = p;
}

void BikeComponent::FixedUpdate() {
    if (!InPlay()) return;
    OnOffBrakeLight();
    RecordDistance();
    const MissionType m = RideSeams::Mission();
    if (auto* arrow = Arrow(directionArrow.Get())) {
        if (m == MissionType::Shipper) arrow->GetDirShipper();
        else if (m == MissionType::Rada) arrow->GetDirRada();
    }
    auto* bike = torquixBikeController.Get();
    IScoreTitles* titles = RideSeams::scoreTitles ? RideSeams::scoreTitles() : nullptr;
    if (!bike || !titles) return;
    // The title's own flag is compared with the bike's state, so a count is started or ended when
    // the two differ and not in every step.
    if (bike->isDrifting && !titles->isDriftDis()) titles->StartScoreCount(ScoreTitleType::Drift);
    else if (!bike->isDrifting && titles->isDriftDis()) titles->EndScoreCount(ScoreTitleType::Drift);
    // Air time starts only above a speed of 1, so a bike that hangs almost still off the ground
    // does not score. Landing ends it at any speed.
    if (bike->bikeIsGrounded && titles->isAirTime()) titles->EndScoreCount(ScoreTitleType::AirTime);
    else if (!bike->bikeIsGrounded && engine::Vec3::Magnitude(bike->localBikeVelocity) > 1.0f && !titles->isAirTime())
        titles->StartScoreCount(ScoreTitleType::AirTime);
}

void BikeComponent::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (other->CompareTag("ArrowSpeed")) {
        if (RideSeams::colorAdjustments) RideSeams::colorAdjustments(true);
        auto* bike = torquixBikeController.Get();
        // Without a controller, the body on this object takes the push.
        auto* rb = bike ? bike->bikeReferences.BikeRb.Get() : GetComponent<engine::Rigidbody>();
        // Along the heading: the root never turns, the Rotator carries the bike's direction.
        engine::GameObject* rotator = bike ? bike->bikeReferences.Rotator.Get() : nullptr;
        const engine::Vector3 forward = rotator ? rotator->transform().forward() : transform().forward();
        // Applied once on entry, not for each step spent inside the pad.
        if (rb) rb->AddForce(forward * kBoostForce, engine::ForceMode::Force);
    } else if (other->CompareTag("Girl") && !isLoad) {
        // Set before the load is requested, so a second contact cannot ask for the scene again. No
        // method here clears it.
        isLoad = true;
        if (RideSeams::loadScene) RideSeams::loadScene("UnlockGirl");
    }
}

void BikeComponent::OnTriggerExit(engine::Collider* other) {
    if (other && other->CompareTag("ArrowSpeed") && RideSeams::colorAdjustments) RideSeams::colorAdjustments(false);
}

void BikeComponent::PlayCamWin() {
    auto* anim = camWin.Get();
    if (!anim) return;
    anim->gameObject()->SetActive(true);
    anim->Play("CamWin");
}

// Hands the view from the win camera to the city camera, which EndCamWinLater switches off again
// after three seconds.
void BikeComponent::EndCamWin() {
    if (auto* anim = camWin.Get()) anim->gameObject()->SetActive(false);
    if (auto* vc = RideSeams::cityVirtualCamera ? RideSeams::cityVirtualCamera() : nullptr) vc->SetActive(true);
    StartRoutine(EndCamWinLater());
}

engine::Routine BikeComponent::EndCamWinLater() {
    // Real seconds, so the wait also ends while game time is stopped.
    co_await engine::WaitRealSeconds{3.0f};
    // Camera and controller are looked up after the wait, since either may have gone in the
    // meantime.
    if (auto* vc = RideSeams::cityVirtualCamera ? RideSeams::cityVirtualCamera() : nullptr) vc->SetActive(false);
    auto* bike = torquixBikeController.Get();
    if (auto* rig = bike ? bike->bikeReferences.cameraController.Get() : nullptr)
        if (auto* cc = rig->GetComponent<TorquixBP_Pro::CameraController>()) cc->OnCamera();
}

void BikeComponent::DrawPath(engine::GameObject* target) {
    if (RideSeams::drawPath) RideSeams::drawPath(gameObject(), target);
}

void BikeComponent::StopPath() {
    if (RideSeams::stopPath) RideSeams::stopPath(gameObject());
}

void BikeComponent::SaveDistance() {
    if (!RideSeams::hudTotalDistance) return;
    float* total = RideSeams::hudTotalDistance();
    if (!total) return;
    // The counter is zeroed after the hand-over, so a pause followed by a disable passes on only
    // the distance ridden in between.
    UserDataManager::Instance()->SetUserKm(*total);
    *total = 0.0f;
}

void BikeComponent::OnDisable() { SaveDistance(); }
// The flag is ignored, so a call with either value saves.
void BikeComponent::OnApplicationPause(bool) { SaveDistance(); }
