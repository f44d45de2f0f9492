#pragma once
// Full-screen effects set on a volume: a profile of overrides, each with its own active flag.
// The renderer applies the blend of every enabled global volume after the cameras and before
// the canvas; headless runs keep the values and draw nothing.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {

class VolumeComponent {
public:
    virtual ~VolumeComponent() = default;
    bool active = false;
};

// Negative intensity bulges the picture outwards (barrel), positive pinches it in. [-1, 1]
class LensDistortion : public VolumeComponent {
public:
    float intensity = 0.0f;
    float scale = 1.0f;
};

// Colour fringes towards the screen edges. [0, 1]
class ChromaticAberration : public VolumeComponent {
public:
    float intensity = 0.0f;
};

class ColorAdjustments : public VolumeComponent {
public:
    float postExposure = 0.0f;  // stops
    float contrast = 0.0f;      // [-100, 100]
    Color colorFilter = Color::white();
    float hueShift = 0.0f;      // degrees [-180, 180]
    float saturation = 0.0f;    // [-100, 100]
};

class Vignette : public VolumeComponent {
public:
    Color color = Color::black();
    Vector2 center{0.5f, 0.5f};
    float intensity = 0.0f;   // [0, 1]
    float smoothness = 0.2f;  // [0.01, 1]
};

class VolumeProfile {
public:
    // Adds an override of the kind (or answers the one there).
    template <class T> T* Add() {
        if (T* t = Get<T>()) return t;
        components_.push_back(std::make_unique<T>());
        return static_cast<T*>(components_.back().get());
    }
    template <class T> T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> bool TryGet(T*& out) const {
        out = Get<T>();
        return out != nullptr;
    }
    template <class T> bool Has() const { return Get<T>() != nullptr; }

private:
    std::vector<std::unique_ptr<VolumeComponent>> components_;
};

class Volume : public Component {
public:
    std::shared_ptr<VolumeProfile> sharedProfile = std::make_shared<VolumeProfile>();
    float weight = 1.0f;
    // Higher priority volumes blend over lower ones.
    float priority = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    ~Volume() override;
    static const std::vector<Volume*>& All();
};

// What the screen pass draws: every enabled volume's active overrides blended by weight, in
// ascending priority, over the neutral values.
struct PostProcessSettings {
    float lensIntensity = 0.0f;
    float lensScale = 1.0f;
    float chromatic = 0.0f;
    float exposure = 0.0f;
    float contrast = 0.0f;
    Color colorFilter = Color::white();
    float hueShift = 0.0f;
    float saturation = 0.0f;
    Color vignetteColor = Color::black();
    Vector2 vignetteCenter{0.5f, 0.5f};
    float vignetteIntensity = 0.0f;
    float vignetteSmoothness = 0.2f;

    static PostProcessSettings Resolve();
    // False when the pass would change nothing.
    bool AnyEffect() const;
};

}  // namespace engine
