#pragma once
// Scene queries and settings of the running world's simulation, and the layer collision
// matrix (32 layers, every pair colliding until told otherwise).
#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Vector.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class Physics {
public:
    // Triggers are skipped unless asked for; `ignore` skips the caster's own body.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, uint32_t layerMask = LayerMask::Everything,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore,
                        const Rigidbody* ignore = nullptr);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = LayerMask::Everything);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = LayerMask::Everything,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore,
                                              const Rigidbody* ignore = nullptr);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                uint32_t layerMask = LayerMask::Everything,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool LayersCollide(int layerA, int layerB) { return !GetIgnoreLayerCollision(layerA, layerB); }
    // Every pair collides again.
    static void ResetLayerCollisionMatrix();
};

}  // namespace engine
