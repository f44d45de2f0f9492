#pragma once
// Value types of the physics layer: force modes, body constraints, query options, hits,
// contacts and the collision record handed to contact callbacks.
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode {
    Force,           // mass-scaled, over the step
    Acceleration,    // ignores mass, over the step
    Impulse,         // mass-scaled, at once
    VelocityChange,  // ignores mass, at once
};

// Bit flags; rotation locks are about the world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = ((1u << 1) | (1u << 2) | (1u << 3)) | ((1u << 4) | (1u << 5) | (1u << 6)),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

enum class QueryTriggerInteraction { Ignore, Collide };

namespace LayerMask {
inline constexpr uint32_t Everything = 0xFFFFFFFFu;
inline constexpr uint32_t Nothing = 0u;
constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
}  // namespace LayerMask

struct RaycastHit {
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // from the other collider towards this one
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a contact callback learns about the other party. Pointers are valid during the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, null for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    float otherMass = 0.0f;          // the body's mass (kept for kinematic bodies), 0 when static
    Vector3 relativeVelocity{0.0f};  // this body's velocity minus the other's
    Vector3 impulse{0.0f};           // total impulse applied to this body by the contact this step
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
