/*
 * Finds a road spot on a ring around the bike, puts the next girl there and keeps her facing the
 * rider. SpawnLoop asks NextGirlIsPlaceable once, then repeats SpawnObjectOnRoad until a try
 * succeeds; both take the girl from Girls::NextIndex, so the check and the dressing agree as long
 * as that index does not move in between. The bike is looked up anew on each use, and without one
 * the work is skipped.
 */
#include "city/GirlSpawn.h"

#include <algorithm>
#include <cmath>

#include "bike/BikeComponent.h"
#include "bike/GirlCustom.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/CanvasGroup.h"

namespace {
engine::GameObject* Bike() {
    GameManager* gm = GameManager::Instance();
    auto* bike = gm ? gm->player.Get() : nullptr;
    return bike ? bike->gameObject() : nullptr;
}
}  // namespace

bool GirlSpawn::NextGirlIsPlaceable() {
    const Girl* g = Girls::At(Girls::NextIndex(), "GirlSpawn");
    if (!g) return false;
    if (Girls::PriceKm(*g) <= 0) {
        engine::Debug::LogWarning("GirlSpawn: girl " + std::to_string(g->id) + " has no distance price; she is not placed");
        return false;
    }
    return true;
}

engine::Routine GirlSpawn::SpawnLoop() {
    // The component can be destroyed during a wait, so the loop goes through this reference after
    // resuming and quits when it is empty.
    engine::Ref<GirlSpawn> self(this);
    if (!NextGirlIsPlaceable()) co_return;
    bool success = false;
    for (;;) {
        if (!success) {
            for (int i = 0; i < 5 && !success; ++i) {
                GirlSpawn* s = self.Get();
                if (!s) co_return;
                success = s->SpawnObjectOnRoad();
                co_await engine::NextFrame{};
            }
            if (!success) engine::Debug::LogWarning("Không tìm được điểm spawn hợp lệ!");
        }
        co_await engine::WaitSeconds{1.0f};
        if (!self.Get()) co_return;
    }
}

bool GirlSpawn::SpawnObjectOnRoad() {
    engine::GameObject* bike = Bike();
    if (!bike) return false;
    engine::Random& rng = engine::Random::Global();
    const float angle = engine::Mathf::Deg2Rad * rng.Range(0.0f, 360.0f);
    const float d = rng.Range(minSpawnDistance, spawnRadius);
    // Angle 0 points along +z and 90 along +x. With rayHeight 50 the ray starts 50 above the bike
    // and is 100 long, so it finds roads down to 50 below the bike.
    const engine::Vector3 start =
        bike->transform().position() + engine::Vector3(std::sin(angle) * d, rayHeight, std::cos(angle) * d);
    auto hits = engine::Physics::RaycastAll(start, {0.0f, -1.0f, 0.0f}, 2.0f * rayHeight, roadLayer | buildingLayer);
    if (hits.empty()) return false;
    // Only the topmost surface counts: a roof above a road rules the spot out even though the ray
    // also meets the road.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    const engine::RaycastHit& nearest = hits.front();
    if (!nearest.collider) return false;
    const uint32_t layer = engine::LayerMask::Of(nearest.collider->gameObject()->layer());
    if (layer & buildingLayer) return false;
    if (!(layer & roadLayer)) return false;
    if (!engine::Physics::OverlapSphere(nearest.point, spawnCheckRadius, buildingLayer).empty()) return false;

    // Dressing comes before activation, so a failure leaves the object off and the loop free to
    // try again.
    if (!Girls::Dress(girl.Get(), Girls::NextIndex(), "GirlSpawn")) return false;
    gameObject()->SetActive(true);
    if (auto* bc = bike->GetComponent<BikeComponent>()) bc->DrawPath(gameObject());
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (engine::CanvasGroup* noti = hud->noti.Get()) engine::DOFade(noti, 0.0f, 1.0f)->SetDelay(2.0f);
    transform().SetPosition(nearest.point);
    placed_ = true;
    return true;
}

void GirlSpawn::Update() {
    engine::GameObject* bike = Bike();
    if (!bike) return;
    // Turned about the vertical only: a bike on a slope must not tip her over.
    engine::Vector3 to = bike->transform().position() - transform().position();
    to.y = 0.0f;
    // With the bike directly above or below her the flattened vector has no direction to look
    // along, so the last rotation stays.
    if (engine::Vec3::Magnitude(to) < 1e-3f) return;
    transform().SetRotation(engine::Quat::LookRotation(to));
}
