#pragma once
// The sun: a directional light shining along its object's forward. Scene-wide settings (fog,
// ambient light) are in RenderSettings.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;

    // The first enabled light, or null.
    static Light* main();
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

struct RenderSettings {
    static inline Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.62f, 0.72f, 0.82f, 1.0f};
    // Linear fog between these distances from the camera.
    static inline float fogStartDistance = 60.0f;
    static inline float fogEndDistance = 300.0f;
    // The sky behind cameras that clear to the skybox: a gradient from horizon to zenith.
    static inline Color skyHorizon{0.70f, 0.80f, 0.92f, 1.0f};
    static inline Color skyZenith{0.30f, 0.50f, 0.80f, 1.0f};
    static void Reset();
};

}  // namespace engine
