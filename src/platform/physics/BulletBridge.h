#pragma once
// Internal to the physics layer: the Bullet objects behind bodies and colliders, and the
// conversions between engine and Bullet values. Never included outside src/platform/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

static_assert(std::is_same_v<btScalar, float>, "the physics layer expects single-precision Bullet");

namespace engine {
class Collider;
class Rigidbody;
class PhysicsWorld;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

enum class ObjectKind { Body, Static, Trigger };

// What a Bullet object's user pointer names.
struct ObjectInfo {
    ObjectKind kind = ObjectKind::Static;
    uint64_t seq = 0;                             // creation order: stable pair keys and event order
    Rigidbody* rb = nullptr;                      // Body: the body; Trigger: the body it rides on, if any
    Collider* collider = nullptr;                 // Static / Trigger: the collider
    const std::vector<Collider*>* children = nullptr;  // Body: the compound's colliders by child index
    Collider* ColliderAt(int childIndex) const {
        if (kind != ObjectKind::Body) return collider;
        if (!children || children->empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(children->size())) return children->front();
        return (*children)[static_cast<size_t>(childIndex)];
    }
    int layer() const;
};

inline ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
}

struct BodyEntry {
    BodyEntry();
    ~BodyEntry();
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;
    std::vector<uint64_t> childStamps;
    // One collider at the body's own pose is used as the body's shape, without a compound;
    // once it moves against the body the body switches to the compound for good.
    bool direct = false;
    bool needsCompound = false;
    ObjectInfo info;
    PhysicsWorld* world = nullptr;  // set while registered
    bool inWorld = false;
    bool poseKnown = false;
    uint64_t stamp = 0;  // transform stamp after our last write
    btVector3 stepVelocity{0, 0, 0};  // velocity going into the step, for contact reports
    bool hasMove = false;
    bool hasRotate = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation{0, 0, 0, 1};
    bool pending = false;   // its set of colliders is looked at in the next rebuild
    bool reshaped = false;  // one of its colliders has a new shape
    std::vector<Collider*> wantedChildren;  // that rebuild's scratch list
};

struct ColliderEntry {
    ColliderEntry();
    ~ColliderEntry();
    std::unique_ptr<btCollisionShape> shape;
    bool shapeDirty = true;
    bool shapeForBody = false;
    Vector3 builtScale{1.0f};
    Rigidbody* owner = nullptr;                  // the body whose compound holds it
    std::unique_ptr<btCollisionObject> object;   // its own object when static or a trigger
    ObjectInfo info;
    PhysicsWorld* world = nullptr;  // set while registered
    bool inWorld = false;
    uint64_t stamp = 0;
    bool pending = false;  // its owner, shape and object are looked at in the next rebuild
};

}  // namespace engine::physics_detail
