#pragma once
// Camera-facing particles: emitted from the object's position in a cone around its forward,
// moved each frame on game time, fading out over their life. Simulated headless too, so game
// code sees the same counts with or without a window; its randomness is its own.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace engine {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color;
    };

    Color startColor = Color::white();
    float startSize = 0.5f;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float gravityModifier = 0.0f;
    float emissionRate = 10.0f;  // particles per second while playing
    float coneAngle = 25.0f;     // degrees around forward
    float shapeRadius = 0.1f;
    int maxParticles = 200;
    bool loop = true;
    float duration = 5.0f;  // emission time of a non-looping system
    bool playOnAwake = true;
    // Drawn blended with this material's colour times the particle colour; a plain one if null.
    std::shared_ptr<Material> material;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || time_ < duration); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    void SetSeed(uint32_t seed) { rng_.seed(seed); }

    // Advances the simulation by dt (the component does this each frame).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    float Random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::minstd_rand rng_{12345u};
};

}  // namespace engine
