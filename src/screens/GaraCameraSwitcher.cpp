#include "screens/GaraCameraSwitcher.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

const char* ToString(CameraType type) {
    static const char* names[] = {"Car", "Wheel", "DishBrake", "FreeLook", "Skin",
                                  "Character", "Face", "FirstTimeCam", "Smoke"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < 9 ? names[i] : "";
}

void GaraCameraSwitcher::SwitchState(CameraType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(poses.size())) return;
    current_ = ToString(type);
    engine::Camera* cam = animator.Get();
    if (!cam) return;
    auto& tr = cam->transform();
    from_.position = tr.position();
    from_.lookAt = tr.position() + tr.forward() * 4.0f;
    from_.fieldOfView = cam->fieldOfView;
    to_ = poses[static_cast<size_t>(i)];
    // The first state is where the camera starts: no blend into it.
    t_ = !placed_ || blendSeconds <= 0.0f ? 1.0f : 0.0f;
    placed_ = true;
    LateUpdate();
}

void GaraCameraSwitcher::LateUpdate() {
    engine::Camera* cam = animator.Get();
    if (!cam || current_.empty()) return;
    if (t_ < 1.0f) t_ = std::min(1.0f, t_ + engine::Time::unscaledDeltaTime() / blendSeconds);
    const float s = t_ * t_ * (3.0f - 2.0f * t_);
    const engine::Vector3 pos = engine::Vec3::Lerp(from_.position, to_.position, s);
    const engine::Vector3 look = engine::Vec3::Lerp(from_.lookAt, to_.lookAt, s);
    cam->fieldOfView = from_.fieldOfView + (to_.fieldOfView - from_.fieldOfView) * s;
    const engine::Vector3 dir = look - pos;
    cam->transform().SetPositionAndRotation(
        pos, engine::Vec3::Magnitude(dir) > 1e-4f ? engine::Quat::LookRotation(dir) : cam->transform().rotation());
}
