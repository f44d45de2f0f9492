/*
 * Follows a car from behind in the late update and keeps one shared slot for the scene's manager.
 * A camera with no target of its own asks that manager for the active vehicle, and stays where it
 * is when neither gives a car.
 */
#include "platform/city/VehicleSceneManager.h"

#include <algorithm>
#include <cmath>

#include "platform/city/CarController.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
Ref<VehicleSceneManager>& Current() {
    static Ref<VehicleSceneManager> current;
    return current;
}
}  // namespace

VehicleSceneManager* VehicleSceneManager::Instance() { return Current().Get(); }

void VehicleSceneManager::Awake() {
    if (!Current()) Current() = this;
}

void VehicleSceneManager::OnDestroy() {
    if (Current().Get() == this) Current().Reset();
}

void VehicleCamera::LateUpdate() {
    CarController* car = target.Get();
    if (!car)
        if (auto* m = VehicleSceneManager::Instance()) car = m->activePlayerVehicle.Get();
    if (!car) return;
    const Transform& t = car->transform();
    Vector3 heading = t.forward();
    heading.y = 0.0f;
    // A car standing on its nose has almost no level heading to normalise, so a fixed forward is
    // used instead.
    heading = Vec3::Magnitude(heading) > 0.1f ? Vec3::Normalized(heading) : Vec3::forward;
    const Vector3 wanted = t.position() - heading * distance + Vector3(0.0f, height, 0.0f);
    // Smoothing by elapsed time keeps the follow rate independent of frame rate: a 0.1 s frame
    // closes 1 - e^-0.5, about 39% of the gap.
    const float k = 1.0f - std::exp(-5.0f * Time::deltaTime());
    Transform& me = transform();
    const Vector3 at = Vec3::Lerp(me.position(), wanted, k);
    const Vector3 look = t.position() + Vector3(0.0f, 1.0f, 0.0f) - at;
    me.SetPositionAndRotation(at, Vec3::Magnitude(look) > 1e-4f ? Quat::LookRotation(look) : me.rotation());
    if (auto* cam = GetComponent<Camera>()) {
        const float share = std::clamp(car->speed() / std::max(1.0f, car->maxSpeed), 0.0f, 1.0f);
        cam->fieldOfView = Mathf::Lerp(tpsMinimumFOV, tpsMaximumFOV, share);
    }
}

}  // namespace engine
