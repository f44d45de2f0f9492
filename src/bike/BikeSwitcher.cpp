/*
 * Switching turns off the bike at currentBikeIndex, steps the index with wrap-around and turns on
 * the bike it lands on. The camera rig is toggled on its own, because CameraController detaches it
 * from the bike and it would otherwise stay on. The reset component holds no bike: it asks the
 * switcher for the current one and acts on that.
 */
#include "bike/BikeSwitcher.h"

#include "bike/CameraController.h"
#include "bike/RagdollActivator.h"
#include "platform/core/GameObject.h"

namespace TorquixBP_Pro {

namespace {
// Takes a null bike, so callers can pass a lookup result straight in; a missing ragdoll object or
// component also gives null.
RagdollActivator* RagdollOf(TorquixBikeControllerPro* bike) {
    GameObject* g = bike ? bike->bikeReferences.ragdollActivator.Get() : nullptr;
    return g ? g->GetComponent<RagdollActivator>() : nullptr;
}
}  // namespace

std::string BikeSwitcher::RemovePrefix(const std::string& name, const std::string& prefix) {
    return CameraController::RemovePrefix(name, prefix);
}

void BikeSwitcher::Awake() {
    for (auto& b : bikes)
        if (auto* bike = b.Get()) {
            // All bikes go off first, so one left active in the scene doesn't stay on beside the
            // chosen one.
            bike->gameObject()->SetActive(false);
            if (GameObject* rig = bike->bikeReferences.cameraController.Get()) rig->SetActive(false);
        }
    if (!bikes.empty()) EnableBike(currentBikeIndex);
    if (auto* next = nextBikeButton.Get()) next->onClick.Add([this] { SwitchToNextBike(); }, "SwitchToNextBike");
    if (auto* prev = previousBikeButton.Get())
        prev->onClick.Add([this] { SwitchToPreviousBike(); }, "SwitchToPreviousBike");
}

// A bad index or an empty slot is ignored, so switching onto an empty slot leaves no bike on until
// the next switch.
void BikeSwitcher::EnableBike(int index) {
    if (index < 0 || index >= static_cast<int>(bikes.size())) return;
    auto* bike = bikes[static_cast<size_t>(index)].Get();
    if (!bike) return;
    bike->gameObject()->SetActive(true);
    if (auto* ragdoll = RagdollOf(bike)) ragdoll->ReEnableBike();
    if (GameObject* rig = bike->bikeReferences.cameraController.Get()) {
        rig->SetActive(true);
        rig->SetName("CameraController_" + RemovePrefix(bike->gameObject()->name(), "TQX_Pro"));
    }
}

void BikeSwitcher::DisableBike(int index) {
    if (index < 0 || index >= static_cast<int>(bikes.size())) return;
    auto* bike = bikes[static_cast<size_t>(index)].Get();
    if (!bike) return;
    bike->gameObject()->SetActive(false);
    if (GameObject* rig = bike->bikeReferences.cameraController.Get()) rig->SetActive(false);
}

void BikeSwitcher::SwitchToNextBike() {
    if (bikes.empty()) return;
    DisableBike(currentBikeIndex);
    currentBikeIndex = (currentBikeIndex + 1) % static_cast<int>(bikes.size());
    EnableBike(currentBikeIndex);
}

void BikeSwitcher::SwitchToPreviousBike() {
    if (bikes.empty()) return;
    const int n = static_cast<int>(bikes.size());
    DisableBike(currentBikeIndex);
    // Adding n first keeps the left side of % from going negative: from 0 with three bikes, (0 + 3
    // - 1) % 3 = 2, while -1 % 3 is -1 in C++.
    currentBikeIndex = (currentBikeIndex + n - 1) % n;
    EnableBike(currentBikeIndex);
}

TorquixBikeControllerPro* BikeSwitcher::GetCurrentBike() const {
    if (currentBikeIndex < 0 || currentBikeIndex >= static_cast<int>(bikes.size())) return nullptr;
    return bikes[static_cast<size_t>(currentBikeIndex)].Get();
}

void ResetBike::Start() {
    if (auto* b = UnRagdollBikeButton.Get()) b->onClick.Add([this] { UnRagdollBike(); }, "UnRagdollBike");
    if (auto* b = resetBikeButton.Get()) b->onClick.Add([this] { ResetCurrentBike(); }, "ResetCurrentBike");
}

void ResetBike::UnRagdollBike() {
    auto* sw = bikeSwitcher.Get();
    if (auto* ragdoll = RagdollOf(sw ? sw->GetCurrentBike() : nullptr)) ragdoll->ReEnableBike();
}

void ResetBike::ResetCurrentBike() {
    auto* sw = bikeSwitcher.Get();
    auto* bike = sw ? sw->GetCurrentBike() : nullptr;
    if (!bike) return;
    // Without this the bike would carry its old speed and spin away from the reset spot.
    if (auto* rb = bike->bikeReferences.BikeRb.Get()) {
        rb->SetVelocity(engine::Vector3(0.0f));
        rb->SetAngularVelocity(engine::Vector3(0.0f));
    }
    if (GameObject* rot = bike->bikeReferences.Rotator.Get()) rot->transform().SetLocalRotation(engine::Quat::identity);
    // Local zero is the origin of the bike's parent, so the parent's place decides where the bike
    // comes back.
    bike->transform().SetLocalPosition(engine::Vector3(0.0f));
    if (auto* ragdoll = RagdollOf(bike)) ragdoll->ReEnableBike();
}

}  // namespace TorquixBP_Pro
