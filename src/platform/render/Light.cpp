/*
 * Lists lights in a shared registry while they are enabled, lets main() pick the sun from it, and
 * resets the scene-wide render settings.
 */
#include "platform/render/Light.h"

#include "platform/render/Registry.h"

namespace engine {

Light* Light::main() {
    for (Light* l : Registry<Light>::All())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}
void Light::OnEnable() { Registry<Light>::Add(this); }
void Light::OnDisable() { Registry<Light>::Remove(this); }
Light::~Light() { Registry<Light>::Remove(this); }

// Repeats the initial values in the header, so the two must be changed together.
void RenderSettings::Reset() {
    ambientLight = {0.35f, 0.37f, 0.42f, 1.0f};
    fog = false;
    fogColor = {0.62f, 0.72f, 0.82f, 1.0f};
    fogStartDistance = 60.0f;
    fogEndDistance = 300.0f;
    skyHorizon = {0.70f, 0.80f, 0.92f, 1.0f};
    skyZenith = {0.30f, 0.50f, 0.80f, 1.0f};
}

}  // namespace engine
