/*
 * Blends the overrides of the enabled volumes into one set of values for the screen pass. Volumes
 * enter a registry while enabled; Resolve picks those with a profile, orders them by priority and
 * mixes each active override over the result so far. The effects' scalar values are made finite
 * before mixing, since one NaN would otherwise stay in the result through later blends.
 */
#include "platform/render/PostProcessing.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Registry.h"

namespace engine {

void Volume::OnEnable() { Registry<Volume>::Add(this); }
void Volume::OnDisable() { Registry<Volume>::Remove(this); }
// Removes the volume even if OnDisable did not run, so that All() holds no dangling pointer.
Volume::~Volume() { Registry<Volume>::Remove(this); }
const std::vector<Volume*>& Volume::All() { return Registry<Volume>::All(); }

namespace {
float Mix(float a, float b, float t) { return a + (b - a) * t; }
// Has to run before std::clamp, which lets a NaN through because its comparisons are false.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
Color MixColor(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
}  // namespace

PostProcessSettings PostProcessSettings::Resolve() {
    PostProcessSettings s;
    // A local list, so that filtering and sorting leave the registry's own order alone.
    std::vector<Volume*> volumes;
    for (Volume* v : Volume::All())
        if (v->isActiveAndEnabled() && v->sharedProfile) volumes.push_back(v);
    // Ascending order gives the highest priority the last word. The stable sort keeps registry
    // order among equals, so results do not flicker between calls.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const Volume* a, const Volume* b) { return a->priority < b->priority; });
    for (Volume* v : volumes) {
        // A weight of 1 replaces what lower priorities set, and a smaller one goes part of the
        // way: exposure 2 at weight 1, then 1 at weight 0.5, ends at 1.5. A weight that is not
        // finite counts as 0 and the volume is skipped.
        const float w = std::clamp(Finite(v->weight, 0.0f), 0.0f, 1.0f);
        if (w <= 0.0f) continue;
        const VolumeProfile& p = *v->sharedProfile;
        // A missing or inactive override leaves the values from lower priorities as they are, here
        // and for the other kinds.
        if (auto* l = p.Get<LensDistortion>(); l && l->active) {
            s.lensIntensity = Mix(s.lensIntensity, std::clamp(Finite(l->intensity, 0.0f), -1.0f, 1.0f), w);
            // The lower limit stays above zero because the shader divides by the scale.
            s.lensScale = Mix(s.lensScale, std::clamp(Finite(l->scale, 1.0f), 0.01f, 5.0f), w);
        }
        if (auto* c = p.Get<ChromaticAberration>(); c && c->active)
            s.chromatic = Mix(s.chromatic, std::clamp(Finite(c->intensity, 0.0f), 0.0f, 1.0f), w);
        if (auto* c = p.Get<ColorAdjustments>(); c && c->active) {
            s.exposure = Mix(s.exposure, Finite(c->postExposure, 0.0f), w);
            s.contrast = Mix(s.contrast, std::clamp(Finite(c->contrast, 0.0f), -100.0f, 100.0f), w);
            s.colorFilter = MixColor(s.colorFilter, c->colorFilter, w);
            s.hueShift = Mix(s.hueShift, std::clamp(Finite(c->hueShift, 0.0f), -180.0f, 180.0f), w);
            s.saturation = Mix(s.saturation, std::clamp(Finite(c->saturation, 0.0f), -100.0f, 100.0f), w);
        }
        if (auto* g = p.Get<Vignette>(); g && g->active) {
            s.vignetteColor = MixColor(s.vignetteColor, g->color, w);
            s.vignetteCenter = s.vignetteCenter + (g->center - s.vignetteCenter) * w;
            s.vignetteIntensity = Mix(s.vignetteIntensity, std::clamp(Finite(g->intensity, 0.0f), 0.0f, 1.0f), w);
            s.vignetteSmoothness =
                Mix(s.vignetteSmoothness, std::clamp(Finite(g->smoothness, 0.2f), 0.01f, 1.0f), w);
        }
    }
    return s;
}

bool PostProcessSettings::AnyEffect() const {
    // Alpha is left out, as the shader takes only the filter's red, green and blue.
    const bool filter = colorFilter.r != 1.0f || colorFilter.g != 1.0f || colorFilter.b != 1.0f;
    // Exact comparison works because mixing two equal neutral values gives that value back: a + (a
    // - a) * t is a. The vignette's colour, centre and smoothness are not tested, since they show
    // only when its intensity is above 0.
    return lensIntensity != 0.0f || lensScale != 1.0f || chromatic > 0.0f || exposure != 0.0f ||
           contrast != 0.0f || filter || hueShift != 0.0f || saturation != 0.0f || vignetteIntensity > 0.0f;
}

}  // namespace engine
