#pragma once
// Props that cost no physics until the bike comes near: a trigger zone around the prop turns it
// into a loose rigid body while the bike is inside, and the first knock shows its effects.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
struct Collision;
}  // namespace engine

class TriggerActiveRigid : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float mass = 75.0f;
    engine::Ref<engine::Collider> activeCollider;
    bool isImpacted = false;
    bool isImpactedDestroyThis = true;
    engine::Ref<engine::Collider> interactiveCollider;
    std::vector<engine::Ref<engine::GameObject>> interactiveGameOjects;

    // What the editor did when the zone was placed; scene builders call it once after wiring.
    virtual void OnValidate();
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ActiveRigid(bool active);
    void Reset();
    // A contact of the prop, forwarded by its TriggerActiveRigidDeActive.
    void OnPropCollision(const engine::Collision& collision);

    engine::Rigidbody* rigidBody() const { return body.Get(); }

    // The bike's colliders sit below its root, which carries the tag.
    static bool IsPlayer(const engine::Collider* collider);

protected:
    engine::Ref<engine::Rigidbody> body;

    void FixedUpdate() override;

private:
    bool Contains(const engine::Vector3& worldPoint) const;
    // The player inside while the prop is loose: the zone's trigger is off then, so its leaving
    // is noticed by watching its position instead of a trigger exit.
    engine::Ref<engine::GameObject> rider_;
    float enterDistance_ = -1.0f;
};

// On the prop: hands the prop's contacts to its zone.
class TriggerActiveRigidDeActive : public engine::Component {
public:
    engine::Ref<TriggerActiveRigid> triggerActiveRigid;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

// Loosens or resets every zone below it at once (for controls and debugging).
class GroupActiveRigid : public engine::Component {
public:
    void Awake() override;
    void ActiveRigids();
    void ResetRigids();
    size_t count() const { return _activeRigiControllers.size(); }

private:
    std::vector<engine::Ref<TriggerActiveRigid>> _activeRigiControllers;
};
