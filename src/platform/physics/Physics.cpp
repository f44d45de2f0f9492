/*
 * Forwards scene queries and gravity to the current physics world and keeps the layer collision
 * matrix. The matrix lives outside the world, so it can be set while none exists. Each change
 * updates the table first and then asks the world, if there is one, to refresh its layer pairs.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Bit b of row a set: layers a and b do not collide.
std::array<uint32_t, 32> g_ignore{};
// A row has 32 bits, so this check guards both the array index and the shift.
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, triggers, ignore);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers,
                                            const Rigidbody* ignore) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers, ignore);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    // Both rows are written to keep the matrix symmetric: ignoring layers 3 and 5 sets bit 5 of
    // row 3 and bit 3 of row 5.
    auto set = [ignore](uint32_t& row, int bit) { row = ignore ? (row | (1u << bit)) : (row & ~(1u << bit)); };
    set(g_ignore[static_cast<size_t>(a)], b);
    set(g_ignore[static_cast<size_t>(b)], a);
    if (auto* w = PhysicsWorld::Find()) w->RefreshLayerPairs();
}

// The symmetry lets one row answer for either order. An invalid layer reads as not ignored, so
// LayersCollide returns true for it.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (g_ignore[static_cast<size_t>(a)] >> b) & 1u;
}

void Physics::ResetLayerCollisionMatrix() {
    g_ignore.fill(0);
    if (auto* w = PhysicsWorld::Find()) w->RefreshLayerPairs();
}

}  // namespace engine
