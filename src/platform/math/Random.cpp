/*
 * Draws all go through NextUInt, which advances a state of four words. The floats, ranges and
 * points are derived from it, so each extra draw shifts what later calls return.
 */
#include "platform/math/Random.h"

namespace engine {

Random& Random::Global() {
    // Starts from seed 0 on first use, so a run that never reseeds repeats itself.
    static Random global(0);
    return global;
}

void Random::SetSeed(uint32_t seed) {
    // Spreads the seed over the four words; never all zero, which xorshift cannot leave.
    state_[0] = seed;
    for (size_t i = 1; i < state_.size(); ++i) {
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
}

void Random::SetState(const State& state) {
    // An all-zero state would yield zeros forever, so it is replaced by that of seed 0.
    if (state == State{}) {
        SetSeed(0);
        return;
    }
    state_ = state;
}

uint32_t Random::NextUInt() {
    uint32_t t = state_[0];
    const uint32_t s = state_[3];
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = s;
    t ^= t << 11;
    t ^= t >> 8;
    state_[3] = t ^ s ^ (s >> 19);
    return state_[3];
}

int Random::Range(int min, int maxExclusive) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (maxExclusive <= min) return min;
    // Widened first because the span can exceed int, as from the lowest int to the highest. With a
    // span of 6, a draw of 0x80000000 gives offset 3.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo.
    const uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

float Random::value() {
    // 24 bits fit a float exactly, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = value();
    const float r = min + (max - min) * t;
    // Rounding could carry r just past a bound.
    return min <= max ? Mathf::Clamp(r, min, max) : Mathf::Clamp(r, max, min);
}

Vector3 Random::insideUnitSphere() {
    // Rejects points in the cube's corners, which keeps the density even but makes the number of
    // draws vary.
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (Vec3::SqrMagnitude(p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sq = Vec3::SqrMagnitude(p);
        // Points very near the centre are redrawn, since scaling them up would magnify their
        // rounding.
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (Vec2::SqrMagnitude(p) <= 1.0f) return p;
    }
}

}  // namespace engine
