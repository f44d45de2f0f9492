#pragma once
// Particles drawn on the canvas: a burst (coins, sparkles) or a steady stream (speed lines).
// With an attractor, every particle flies to the attractor's rectangle after its delay and
// finishes there. `onParticleFinish` is raised for each particle that finishes; `onFinish`
// exactly once per play, when emission is over and the last particle has finished. Stop
// ends a play at once, clears the particles and raises nothing. Runs on real time unless told
// otherwise, and its random numbers are its own (same seed, same burst).
#include <cstdint>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/MeshGraphic.h"

namespace engine {

class RectTransform;

class UIParticleImage : public MeshGraphic {
public:
    // Emission: `burst` particles at the start, then `rate` a second for `duration` seconds
    // (a looping emitter streams until stopped).
    int burst = 20;
    float rate = 0.0f;
    float duration = 0.0f;
    bool loop = false;
    bool playOnEnable = false;
    bool unscaledTime = true;

    float lifetime = 1.0f;
    float lifetimeRandom = 0.2f;  // fraction
    float startSize = 40.0f;      // canvas units
    float endSize = 40.0f;
    float startSpeed = 500.0f;    // canvas units per second
    float speedRandom = 0.5f;     // fraction
    // Emission direction (degrees, 0 = up, clockwise) and the cone around it.
    float direction = 0.0f;
    float spread = 360.0f;
    // Particles start anywhere inside this radius around the rectangle's centre.
    float emitRadius = 0.0f;
    Vector2 gravity{0.0f, 0.0f};
    float drag = 3.0f;  // velocity lost per second, as a rate
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Streaks along the motion instead of square quads (speed lines).
    bool stretch = false;
    float stretchFactor = 0.05f;

    // Attractor: after attractDelay each particle flies to the target's centre in
    // attractDuration seconds and finishes there, whatever its lifetime.
    Ref<RectTransform> attractorTarget;
    float attractDelay = 0.35f;
    float attractDuration = 0.55f;

    Event<> onFinish;
    Event<> onParticleFinish;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void SetSeed(uint32_t seed) { rng_ = seed ? seed : 1u; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PopulateMesh(std::vector<UIVertex>& out) const override;

    struct Particle {
        Vector2 position{0.0f};  // relative to the rectangle's centre
        Vector2 velocity{0.0f};
        float age = 0.0f;
        float life = 1.0f;
        // Where the attraction began (set when it starts).
        Vector2 attractFrom{0.0f};
        bool attracting = false;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    float Random01();
    void Emit(int count);
    Vector2 AttractorOffset() const;
    void Advance(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;
    uint32_t rng_ = 0x2545F491u;
};

}  // namespace engine
