#pragma once
// Base of every collider. Under a body it is part of the body's compound shape; without one
// it is static. A trigger reports overlaps and never pushes.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Friction of the surface (Bullet multiplies the two surfaces' values).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider belongs to, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    physics_detail::ColliderEntry& entry() const;
    // Builds the shape for the given world scale; forBody when it joins a moving body.
    // Null when the collider has nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const = 0;
    // Offset of the shape inside the collider's object, before scale.
    virtual Vector3 ShapeCenter() const { return Vector3(0.0f); }

protected:
    // Rebuilds the shape at the next step.
    void ShapeChanged();

private:
    mutable std::unique_ptr<physics_detail::ColliderEntry> entry_;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

}  // namespace engine
