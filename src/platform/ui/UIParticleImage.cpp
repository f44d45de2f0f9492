/*
 * Simulates particles around the centre of its own rectangle and draws them as coloured quads.
 * Play() resets the state and emits the burst; Update() then passes the frame time to Advance(),
 * which emits, moves and retires particles and raises the finish events. Positions are offsets
 * from the rectangle's centre, in canvas units, and PopulateMesh() adds that centre back. With an
 * attractor set, particles end by reaching it instead of by age.
 */
#include "platform/ui/UIParticleImage.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace engine {

float UIParticleImage::Random01() {
    // xorshift32: cheap, and independent of the game's random numbers.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
    // The state must never be zero, as the shifts would leave it zero.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void UIParticleImage::Play() {
    particles_.clear();
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(std::max(0, burst));
}

void UIParticleImage::Stop() {
    // Drops live particles without raising any finish event.
    particles_.clear();
    playing_ = false;
    emitting_ = false;
}

void UIParticleImage::OnEnable() {
    if (playOnEnable) Play();
}

void UIParticleImage::OnDisable() { Stop(); }

void UIParticleImage::Emit(int count) {
    const float dirRad = direction * Mathf::Deg2Rad;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Angles run clockwise from straight up, since x takes the sine. The spread is the full
        // cone: 30 means up to 15 degrees to either side.
        const float a = dirRad + (Random01() - 0.5f) * spread * Mathf::Deg2Rad;
        const float speed = startSpeed * (1.0f + (Random01() * 2.0f - 1.0f) * speedRandom);
        p.velocity = {std::sin(a) * speed, std::cos(a) * speed};
        if (emitRadius > 0.0f) {
            // The square root spreads the points evenly over the disc; a plain random radius would
            // crowd the centre.
            const float ra = Random01() * 2.0f * Mathf::PI, rr = std::sqrt(Random01()) * emitRadius;
            p.position = {std::cos(ra) * rr, std::sin(ra) * rr};
        }
        // The lower limit keeps the age / life division in PopulateMesh() valid.
        p.life = std::max(0.01f, lifetime * (1.0f + (Random01() * 2.0f - 1.0f) * lifetimeRandom));
        particles_.push_back(p);
    }
}

Vector2 UIParticleImage::AttractorOffset() const {
    RectTransform* target = attractorTarget.Get();
    RectTransform* self = rectTransform();
    if (!target || !self) return {0.0f, 0.0f};
    return target->CanvasRect().center() - self->CanvasRect().center();
}

void UIParticleImage::Update() {
    if (!playing_) return;
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(std::max(0.0f, dt));
}

void UIParticleImage::Advance(float dt) {
    elapsed_ += dt;
    if (emitting_) {
        if (rate > 0.0f) {
            emitDebt_ += rate * dt;
            const int n = static_cast<int>(emitDebt_);
            // Carries the fraction over: a rate of 10 with steps of 0.25 s gives 2.5, so 2 are
            // emitted, then 3 on the next step.
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        // Ends only the emission; live particles play out before onFinish.
        if (!loop && elapsed_ >= duration) emitting_ = false;
    }
    const bool attract = attractorTarget.Get() != nullptr;
    const Vector2 goal = attract ? AttractorOffset() : Vector2(0.0f);
    // Exponential decay makes the damping over a given time independent of how it is cut into
    // frames.
    const float damping = std::exp(-std::max(0.0f, drag) * dt);
    // Survivors are moved to the front in place, which keeps their order.
    size_t kept = 0;
    int finished = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        bool done = false;
        if (attract && p.age >= attractDelay) {
            if (!p.attracting) {
                p.attracting = true;
                // The flight starts where free motion has brought the particle, so it does not
                // jump.
                p.attractFrom = p.position;
            }
            const float t = attractDuration > 0.0f ? (p.age - attractDelay) / attractDuration : 1.0f;
            if (t >= 1.0f) {
                done = true;
            } else {
                // Smoothstep easing, slow at both ends: t 0.25 gives about 0.16.
                const float e = t * t * (3.0f - 2.0f * t);
                p.position = p.attractFrom + (goal - p.attractFrom) * e;
            }
        } else {
            p.velocity = p.velocity * damping + gravity * dt;
            p.position += p.velocity * dt;
            if (!attract && p.age >= p.life) done = true;
        }
        if (done) ++finished;
        else particles_[kept++] = p;
    }
    particles_.resize(kept);
    // Raised after the list is compacted, so a handler may call Play() or Stop(). The check of
    // playing_ below then sees the new state.
    for (int i = 0; i < finished; ++i) onParticleFinish.Invoke();
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        onFinish.Invoke();
    }
}

void UIParticleImage::PopulateMesh(std::vector<UIVertex>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt || particles_.empty()) return;
    const Vector2 c = rt->CanvasRect().center();
    const bool attract = attractorTarget.Get() != nullptr;
    for (const Particle& p : particles_) {
        // Attracted particles fade over delay plus flight time, because their life does not end
        // them.
        const float t = attract ? std::min(1.0f, p.age / std::max(0.01f, attractDelay + attractDuration))
                                : std::min(1.0f, p.age / p.life);
        const float size = startSize + (endSize - startSize) * t;
        Color col = Color::Lerp(startColor, endColor, t);
        const Vector2 at = c + p.position;
        Vector2 up{0.0f, size * 0.5f}, right{size * 0.5f, 0.0f};
        if (stretch) {
            const float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
            if (speed > 1e-3f) {
                const Vector2 dir = p.velocity / speed;
                up = dir * (size * 0.5f + speed * stretchFactor);
                // Perpendicular to the motion, which makes a thin streak that lengthens with
                // speed.
                right = Vector2(dir.y, -dir.x) * (size * 0.1f);
            }
        }
        const UIVertex a{at - right - up, col, {0, 0}}, b{at - right + up, col, {0, 1}},
            d{at + right + up, col, {1, 1}}, e{at + right - up, col, {1, 0}};
        // Two triangles per quad, sharing the diagonal from a to d.
        out.insert(out.end(), {a, b, d, a, d, e});
    }
}

}  // namespace engine
