/*
 * Puts the vector types' own * operator behind one overloaded name, and holds gravity and starting
 * velocity as single numbers or as 3D vectors.
 */
#pragma once
// Component-by-component products, and the two jump records.
#include "platform/math/Vector.h"

class VectorExtend {
public:
    // (1, 2, 3) and (4, 5, 6) give (4, 10, 18), not a dot or cross product.
    static engine::Vector3 Multi(const engine::Vector3& a, const engine::Vector3& b) { return a * b; }
    static engine::Vector3 Multi(const engine::Vector3& a, float x, float y, float z) { return a * engine::Vector3(x, y, z); }
    static engine::Vector2 Multi(const engine::Vector2& a, const engine::Vector2& b) { return a * b; }
};

struct JumpData {
    float gravity = 0.0f;
    float initialVelocity = 0.0f;
};

struct JumpData3D {
    engine::Vector3 gravity{0.0f};
    engine::Vector3 initialVelocity{0.0f};
};
