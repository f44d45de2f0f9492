#pragma once
// What the bike asks of parts built elsewhere (the HUD, the camera rig, the city's post
// effect). Each is optional: with nothing installed the bike rides on its own.
#include <functional>

namespace TorquixBP_Pro {

struct BikeInput;

// Implemented by the bike camera rig on the object of `cameraController`.
class IBikeCameraRig {
public:
    virtual ~IBikeCameraRig() = default;
    virtual void SetFovRange(float minFov, float maxFov) = 0;
};

struct BikeSeams {
    // The HUD's input block, taken in Play; null when there is no HUD.
    static std::function<BikeInput*()> hudBikeInput;
    // Switches the city's chromatic-aberration effect; false when the city has none.
    static std::function<bool(bool on)> chromaticAberration;
};

}  // namespace TorquixBP_Pro
