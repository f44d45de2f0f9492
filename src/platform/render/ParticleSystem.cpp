/*
 * Emits, moves and ages particles on the CPU. Update passes game time to Simulate, which moves the
 * live particles and drops the expired ones, then turns the emission rate into a whole number for
 * Emit, and last decides whether a non-looping system is done. The playing flag, the emission time
 * and the unspent fraction of a particle carry over from frame to frame.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Registry.h"
#include "platform/time/Time.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Only a start from stopped rewinds the emission time; calling this while playing changes
    // nothing.
    if (!playing_) time_ = 0.0f;
    playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    emitDebt_ = 0.0f;
}

float ParticleSystem::Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

void ParticleSystem::Emit(int count) {
    const Vector3 origin = transform().position();
    const Vector3 fwd = transform().forward(), right = transform().right(), up = transform().up();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // The square root spreads directions evenly over the cone's cross-section instead of
        // crowding them at the axis. The clamp to 89 degrees keeps the tangent finite.
        float spread = std::tan(Mathf::Clamp(coneAngle, 0.0f, 89.0f) * Mathf::Deg2Rad) * std::sqrt(Random01());
        float turn = Random01() * Mathf::PI * 2.0f;
        Vector3 side = right * std::cos(turn) + up * std::sin(turn);
        Vector3 dir = Vec3::Normalized(fwd + side * spread);
        Particle p;
        p.position = origin + side * (shapeRadius * Random01());
        p.velocity = dir * startSpeed;
        // The floor keeps age / lifetime in Simulate from dividing by zero.
        p.lifetime = std::max(0.01f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.color.a = startColor.a * Mathf::Clamp01(1.0f - p.age / p.lifetime);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (isEmitting()) {
        // Fractions are carried over: at 10 per second, a dt of 0.25 makes 2.5, so 2 are emitted
        // and 0.5 waits for the next step. The whole part is spent even when maxParticles cuts
        // Emit short, so no burst follows once there is room.
        emitDebt_ += std::max(0.0f, emissionRate) * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    time_ += dt;
    // Emission ends at duration, but the system counts as playing until its last particle has
    // expired.
    if (playing_ && !loop && time_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }
void ParticleSystem::OnEnable() { Registry<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { Registry<ParticleSystem>::Remove(this); }
ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this); }

}  // namespace engine
