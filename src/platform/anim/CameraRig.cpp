/*
 * Picks one virtual camera per frame and writes its pose and field of view to the object that
 * carries the brain. Cameras join a shared list and draw a growing activation number when enabled,
 * and leave it when disabled or destroyed. The brain asks only the winner for its state and,
 * during a blend, mixes it with a snapshot of the last picture. The free-look camera eases from
 * its own stored state, so invalidating that state makes its next update snap.
 */
#include "platform/anim/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
// The list holds raw pointers and owns nothing, so OnDisable and the destructor both erase; a
// leftover entry would dangle in Choose.
std::vector<VirtualCamera*>& Live() {
    static std::vector<VirtualCamera*> v;
    return v;
}
unsigned long long& Stamp() {
    static unsigned long long s = 0;
    return s;
}
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }
// Fraction of the remaining gap to close in this step. The exponential makes two half steps equal
// one whole step, so easing does not depend on the frame rate: rate 6 over 1/60 s gives 1 -
// e^-0.1, about 0.095.
float Damp(float rate, float dt) { return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt); }
}  // namespace

void CameraNoise::Advance(float dt, Vector3& positionOffset, Vector3& eulerOffset) {
    time_ += dt * m_FrequencyGain;
    const float a = m_AmplitudeGain;
    if (a == 0.0f) {
        positionOffset = eulerOffset = Vector3(0.0f);
        return;
    }
    // Each channel has its own seed so that they move independently, and noise in 0..1 is spread
    // to -1..1.
    auto n = [&](float seed) { return (Mathf::PerlinNoise(time_, seed) - 0.5f) * 2.0f; };
    eulerOffset = Vector3(n(1.3f), n(7.1f), n(13.7f) * 0.5f) * a;
    positionOffset = Vector3(n(21.9f), n(31.3f), 0.0f) * (a * positionScale);
}

void VirtualCamera::OnEnable() {
    stamp_ = ++Stamp();
    stateValid_ = false;
    auto& l = Live();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void VirtualCamera::OnDisable() { std::erase(Live(), this); }
VirtualCamera::~VirtualCamera() { std::erase(Live(), this); }

CameraState VirtualCamera::UpdateState(float) {
    state_.position = transform().position();
    state_.rotation = transform().rotation();
    if (GameObject* at = LookAt.Get()) {
        const Vector3 d = at->transform().position() - state_.position;
        if (Vec3::Magnitude(d) > 1e-4f) state_.rotation = Quat::LookRotation(d);
    }
    state_.fieldOfView = fieldOfView;
    return state_;
}

CameraNoise* FreeLookCamera::GetRigNoise(int i) const {
    return i >= 0 && i < 3 ? noise_[static_cast<size_t>(i)].get() : nullptr;
}
void FreeLookCamera::AddRigNoise(int i) {
    if (i >= 0 && i < 3 && !noise_[static_cast<size_t>(i)]) noise_[static_cast<size_t>(i)] = std::make_unique<CameraNoise>();
}

// Blends between the two orbits around yAxisValue: at 0.75, t is 0.5, so the default orbits give
// height 3.25 and radius 4.25. The negative z puts the camera behind the heading.
Vector3 FreeLookCamera::OrbitOffset(float headingDegrees) const {
    const float y = Mathf::Clamp01(yAxisValue);
    const Orbit& top = m_Orbits[0];
    const Orbit& mid = m_Orbits[1];
    const Orbit& bottom = m_Orbits[2];
    float h, r;
    if (y >= 0.5f) {
        const float t = (y - 0.5f) * 2.0f;
        h = Mathf::Lerp(mid.m_Height, top.m_Height, t);
        r = Mathf::Lerp(mid.m_Radius, top.m_Radius, t);
    } else {
        const float t = y * 2.0f;
        h = Mathf::Lerp(bottom.m_Height, mid.m_Height, t);
        r = Mathf::Lerp(bottom.m_Radius, mid.m_Radius, t);
    }
    return Quat::Euler(0.0f, headingDegrees, 0.0f) * Vector3(0.0f, h, -r);
}

CameraState FreeLookCamera::UpdateState(float dt) {
    GameObject* follow = Follow.Get();
    if (!follow) return VirtualCamera::UpdateState(dt);
    const Transform& ft = follow->transform();
    Vector3 fwd = ft.forward();
    fwd.y = 0.0f;
    // A target pointing straight up or down keeps the last heading.
    const bool hasHeading = Vec3::Magnitude(fwd) > 0.1f;
    const float targetHeading = hasHeading ? std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg : heading_;
    if (!stateValid_) {
        heading_ = targetHeading;
    } else {
        // DeltaAngle takes the short way round: from 350 to 10 degrees it turns by +20, not -340.
        heading_ += Mathf::DeltaAngle(heading_, targetHeading) * Damp(headingDamping, dt);
    }
    // Recentring settles most of the way within its time (three time constants).
    auto recentre = [dt](const Recentering& r) {
        return r.m_RecenteringTime <= 0.0f ? 1.0f : Damp(3.0f / r.m_RecenteringTime, dt);
    };
    if (m_RecenterToTargetHeading.m_enabled) xAxisValue -= xAxisValue * recentre(m_RecenterToTargetHeading);
    if (m_YAxisRecentering.m_enabled) yAxisValue += (yAxisCentre - yAxisValue) * recentre(m_YAxisRecentering);
    const Vector3 wanted = ft.position() + OrbitOffset(heading_ + xAxisValue);
    state_.position = stateValid_ ? Vec3::Lerp(state_.position, wanted, Damp(positionDamping, dt)) : wanted;
    GameObject* at = LookAt.Get();
    const Vector3 aim = (at ? at->transform().position() : ft.position()) + Vector3(0.0f, lookAtHeight, 0.0f);
    const Vector3 d = aim - state_.position;
    Quaternion rot = Vec3::Magnitude(d) > 1e-4f ? Quat::LookRotation(d) : state_.rotation;
    stateValid_ = true;
    // The orbits' noises, weighted by how close the camera sits to each orbit.
    const float y = Mathf::Clamp01(yAxisValue);
    // The weights add up to 1: y = 0.75 gives 0.5, 0.5, 0 and y = 0.5 gives the middle orbit
    // alone.
    const float w[3] = {std::max(0.0f, y * 2.0f - 1.0f), 1.0f - std::abs(y * 2.0f - 1.0f), std::max(0.0f, 1.0f - y * 2.0f)};
    Vector3 shakePos(0.0f), shakeEuler(0.0f);
    // A noise advances even at weight 0, so its clock is already running when the camera moves
    // onto its orbit.
    for (int i = 0; i < 3; ++i) {
        if (!noise_[static_cast<size_t>(i)]) continue;
        Vector3 p, e;
        noise_[static_cast<size_t>(i)]->Advance(dt, p, e);
        shakePos += p * w[i];
        shakeEuler += e * w[i];
    }
    // Shake goes into the returned copy only. Stored in state_, it would feed into the next
    // frame's easing and the pose would drift with the noise.
    CameraState out = state_;
    out.rotation = rot * Quat::Euler(shakeEuler);
    out.position = state_.position + rot * shakePos;
    out.fieldOfView = fieldOfView;
    state_.rotation = rot;
    return out;
}

VirtualCamera* CameraBrain::Choose() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Live()) {
        if (!v->IsAlive() || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

void CameraBrain::Start() { Apply(0.0f); }
void CameraBrain::LateUpdate() { Apply(Time::deltaTime()); }

void CameraBrain::Apply(float dt) {
    VirtualCamera* next = Choose();
    if (!next) return;
    if (!live_.Is(next)) {
        // Blend from where the picture is now; the first camera cuts in.
        if (live_) {
            blendFrom_ = live_;
            // The start of the blend is a frozen copy of the displayed pose, so a switch in the
            // middle of a blend continues from the picture on screen without a jump.
            fromState_.position = transform().position();
            fromState_.rotation = transform().rotation();
            if (auto* cam = GetComponent<Camera>()) fromState_.fieldOfView = cam->fieldOfView;
            blendT_ = defaultBlendTime > 0.0f ? 0.0f : 1.0f;
        }
        live_ = next;
    }
    CameraState s = next->UpdateState(dt);
    if (blendT_ < 1.0f) {
        // With a 0.6 s blend, 0.15 s after the switch blendT_ is 0.25 and the eased share of the
        // new camera is about 0.16.
        blendT_ = std::min(1.0f, blendT_ + dt / defaultBlendTime);
        const float t = Ease(blendT_);
        s.position = Vec3::Lerp(fromState_.position, s.position, t);
        s.rotation = Quat::Slerp(fromState_.rotation, s.rotation, t);
        s.fieldOfView = Mathf::Lerp(fromState_.fieldOfView, s.fieldOfView, t);
        if (blendT_ >= 1.0f) blendFrom_.Reset();
    }
    transform().SetPositionAndRotation(s.position, s.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = s.fieldOfView;
}

}  // namespace engine
