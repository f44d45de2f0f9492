#pragma once
// The simulation of one engine world: a Bullet world stepped once per fixed step, after every
// component's physics step. Bodies are synced to transforms after the step, and contacts and
// triggers are delivered from the manifolds of that step.
//
// One Bullet world serves the whole engine world; a scene unload destroys its objects, whose
// bodies leave with them, so each scene starts with only the persistent objects' bodies.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public System {
public:
    // The running world's simulation, created (and owned by the world) on first use.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    PhysicsWorld();
    ~PhysicsWorld() override;

    void PhysicsStep(float dt) override;
    void SceneUnloaded() override;

    // Pushes new colliders and transform writes into the simulation; queries do it first.
    void SyncTransforms();

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore);
    // The same against the simulation as last synced: for the many rays of one physics step
    // (vehicle wheels) after one SyncTransforms().
    bool RaycastWithoutSync(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction triggers,
                                       const Rigidbody* ignore);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);

    // Drops cached pairs that the layer matrix no longer allows.
    void RefreshLayerPairs();

    long long stepCount() const;
    int bodyCount() const;
    int colliderCount() const;

    // Registration, by the components themselves.
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(Collider* c);
    void Remove(Collider* c);
    void MarkDirty();  // everything is looked at again
    void MarkDirty(Collider* c);
    // Internal to the physics layer (joints).
    btDiscreteDynamicsWorld& bulletWorld();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
