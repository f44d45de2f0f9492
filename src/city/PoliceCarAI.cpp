/*
 * Turns traffic police cars into chasers and back. A car enabled during a chase waits out a short
 * delay, then ActivePoliceCar claims one of the places set by the wanted level and swaps its
 * models and driver. DeactivePoliceCar gives the place back and returns the car to traffic. The
 * cars share the count in GameManager's numberPoliceOn, and policeOn records whether this car is
 * in it.
 */
#include "city/PoliceCarAI.h"

#include <algorithm>

#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/WantedStars.h"
#include "platform/city/AIDriver.h"
#include "platform/city/CarController.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"

namespace {
engine::TrafficSystem* Traffic() {
    GameManager* gm = GameManager::Instance();
    engine::GameObject* t = gm ? gm->trafficComponent.Get() : nullptr;
    return t ? t->GetComponent<engine::TrafficSystem>() : nullptr;
}
void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

// Returns a separate list, so a caller can deactivate the cars while walking it even if the
// traffic's own list changes.
std::vector<PoliceCarAI*> PoliceCarAI::TrafficPoliceCars() {
    std::vector<PoliceCarAI*> out;
    engine::TrafficSystem* traffic = Traffic();
    if (!traffic) return out;
    for (engine::TrafficVehicle* v : traffic->vehicles())
        if (v && v->isPolice())
            if (auto* ai = v->GetComponent<PoliceCarAI>()) out.push_back(ai);
    return out;
}

void PoliceCarAI::OnEnable() {
    GameManager* gm = GameManager::Instance();
    // A waiting car is not counted yet, so several can pass this test for one place. With two
    // stars and one chaser, three cars may wait; the first to finish makes it two and
    // ActivePoliceCar turns the others away.
    if (gm && gm->isPoliceStarChase && gm->numberPoliceOn < WantedStars::Level()) {
        StopRoutine(activation_);
        activation_ = StartRoutine(OffNormalAi());
    }
}

void PoliceCarAI::OnDisable() {
    StopRoutine(activation_);
    if (policeOn) DeactivePoliceCar();
}

engine::Routine PoliceCarAI::OffNormalAi() {
    co_await engine::WaitSeconds{kActivationDelay};
    activation_.Clear();
    ActivePoliceCar();
}

void PoliceCarAI::ActivePoliceCar() {
    GameManager* gm = GameManager::Instance();
    if (!gm || policeOn || gm->numberPoliceOn >= WantedStars::Level()) return;
    policeOn = true;
    gm->numberPoliceOn += 1;
    if (auto* car = GetComponent<engine::CarController>()) car->SetEnabled(true);
    auto* ai = GetComponent<engine::AIDriver>();
    // Deactivation disables the driver without removing it, so a car's later chases reuse the one
    // added here.
    if (!ai) ai = gameObject()->AddComponent<engine::AIDriver>();
    ai->SetEnabled(true);
    auto* bike = gm->player.Get();
    if (bike) ai->Chase(bike->gameObject());
    SetOn(wheelNormal, false);
    SetOn(wheelPolice, true);
    if (engine::TrafficSystem* traffic = Traffic()) traffic->StopVehicleDriving(gameObject());
    SetOn(normalModel, false);
    SetOn(policeModel, true);
}

void PoliceCarAI::DeactivePoliceCar() {
    if (!policeOn) return;
    // Cleared before the car is returned: if that switches it off, OnDisable sees false and the
    // count drops once, not twice.
    policeOn = false;
    if (GameManager* gm = GameManager::Instance()) gm->numberPoliceOn = std::max(0, gm->numberPoliceOn - 1);
    if (auto* ai = GetComponent<engine::AIDriver>()) ai->SetEnabled(false);
    SetOn(wheelNormal, true);
    SetOn(wheelPolice, false);
    SetOn(normalModel, true);
    SetOn(policeModel, false);
    // Back to the pool as traffic, so a later chase finds as many cars as the first. A car the
    // traffic is switching off itself is on its way out already.
    if (gameObject()->activeInHierarchy())
        if (engine::TrafficSystem* traffic = Traffic()) traffic->ReturnVehicle(gameObject());
}
