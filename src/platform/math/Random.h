#pragma once
// Deterministic random numbers (xorshift128). The same seed gives the same sequence on
// every machine, so a seeded headless run is repeatable. Global() is the game's shared
// stream, for the main thread only; subsystems that need their own stream own a Random.
#include <array>
#include <cstdint>

#include "platform/math/Vector.h"

namespace engine {

class Random {
public:
    using State = std::array<uint32_t, 4>;

    explicit Random(uint32_t seed = 0) { SetSeed(seed); }

    static Random& Global();
    // Reseeds the global stream.
    static void InitState(uint32_t seed) { Global().SetSeed(seed); }

    void SetSeed(uint32_t seed);
    const State& state() const { return state_; }
    void SetState(const State& state);

    uint32_t NextUInt();

    // [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max], both ends included; the order of the bounds does not matter.
    float Range(float min, float max);

    float value();  // [0, 1], both ends included
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();

private:
    State state_{};
};

}  // namespace engine
