#pragma once
// The camera rig: virtual cameras with a priority, and a brain on the real camera that shows
// the live one (the highest priority among the active, the latest activated on a tie) and
// blends when the live one changes. The free-look camera orbits its follow target on three
// orbits (top, middle, bottom) and looks at its look-at target; each orbit carries a noise.
#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {

class Camera;

struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

// Perlin shake of a virtual camera: degrees of rotation and tenths of a unit of position at
// amplitude 1, sampled at `frequencyGain` cycles per second.
class CameraNoise {
public:
    float m_AmplitudeGain = 0.0f;
    float m_FrequencyGain = 0.0f;
    float positionScale = 0.1f;
    // Advances the noise clock and answers the offsets for this frame.
    void Advance(float dt, Vector3& positionOffset, Vector3& eulerOffset);

private:
    float time_ = 0.0f;
};

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<GameObject> Follow;
    Ref<GameObject> LookAt;
    float fieldOfView = 60.0f;

    // Where the camera wants to be this frame; the brain calls it once per frame for the live
    // camera (and the one it blends from).
    virtual CameraState UpdateState(float dt);
    // Jump to the wanted pose on the next update instead of easing there.
    void PreviousStateIsValid(bool valid) { stateValid_ = valid; }
    // Order of activation, for ties of priority.
    unsigned long long activationStamp() const { return stamp_; }

    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;

protected:
    CameraState state_;
    bool stateValid_ = false;

private:
    unsigned long long stamp_ = 0;
};

class FreeLookCamera : public VirtualCamera {
public:
    struct Orbit {
        float m_Height = 2.0f;
        float m_Radius = 5.0f;
    };
    // Top, middle, bottom.
    std::array<Orbit, 3> m_Orbits{{{4.5f, 3.0f}, {2.0f, 5.5f}, {0.4f, 4.0f}}};
    // Degrees about world up added to the follow target's heading.
    float xAxisValue = 0.0f;
    // 1 on the top orbit, 0.5 on the middle, 0 on the bottom.
    float yAxisValue = 0.5f;
    // Where vertical recentring brings yAxisValue back to.
    float yAxisCentre = 0.5f;
    // While enabled, an axis eases back to its centre (heading: xAxisValue to 0) over about
    // m_RecenteringTime seconds; a player's drag switches them off while it lasts.
    struct Recentering {
        bool m_enabled = true;
        float m_RecenteringTime = 2.0f;
    };
    Recentering m_RecenterToTargetHeading;
    Recentering m_YAxisRecentering;
    float lookAtHeight = 0.8f;
    float positionDamping = 6.0f;  // per second; 0 snaps
    float headingDamping = 4.0f;   // per second; 0 snaps

    // The noise of orbit i (0 top, 1 middle, 2 bottom); null when that orbit has none.
    CameraNoise* GetRigNoise(int i) const;
    void AddRigNoise(int i);

    CameraState UpdateState(float dt) override;
    // The orbit point for a heading, on the blended orbit.
    Vector3 OrbitOffset(float headingDegrees) const;

private:
    std::array<std::unique_ptr<CameraNoise>, 3> noise_;
    float heading_ = 0.0f;
};

// On the real camera: drives its transform and field of view from the live virtual camera.
class CameraBrain : public Component {
public:
    float defaultBlendTime = 0.6f;  // seconds, eased in and out

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blendFrom_ && blendT_ < 1.0f; }
    static VirtualCamera* Choose();

    void Start() override;
    void LateUpdate() override;

private:
    void Apply(float dt);
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> blendFrom_;
    CameraState fromState_;
    float blendT_ = 1.0f;
};

// The third-person field-of-view range of the active player camera that the car twins widen
// with nitro and other code sets back.
struct PlayerCameraLimits {
    static inline float thirdPersonMaxFov = 56.0f;
    static inline float thirdPersonMinFov = 38.0f;
    static void Reset() {
        thirdPersonMaxFov = 56.0f;
        thirdPersonMinFov = 38.0f;
    }
};

}  // namespace engine
