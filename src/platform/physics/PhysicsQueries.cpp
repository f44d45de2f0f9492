// Ray casts and sphere overlaps against the running simulation.
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

struct QueryFilter {
    uint32_t mask = LayerMask::Everything;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    const Rigidbody* ignore = nullptr;
    const btCollisionObject* self = nullptr;

    bool Object(const btCollisionObject* o) const {
        if (o == self) return false;
        const ObjectInfo* info = InfoOf(o);
        if (!info) return false;
        if (info->kind == ObjectKind::Trigger && triggers == QueryTriggerInteraction::Ignore) return false;
        if (ignore && info->rb == ignore) return false;
        return true;
    }
    // The collider hit, or null when its layer is masked out.
    Collider* Hit(const btCollisionObject* o, int childIndex) const {
        Collider* c = InfoOf(o)->ColliderAt(childIndex);
        if (!c || !(mask & LayerMask::Of(c->gameObject()->layer()))) return nullptr;
        return c;
    }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool closestOnly = true;
    btVector3 from, to;
    float length = 0.0f;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = filter.Hit(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.distance = r.m_hitFraction * length;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.fuzzyZero() ? n : n.normalized());
        m_collisionObject = r.m_collisionObject;
        if (closestOnly) {
            hits.assign(1, h);
            m_closestHitFraction = r.m_hitFraction;
        } else {
            hits.push_back(h);
        }
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        const bool firstIsSelf = w0->getCollisionObject() == filter.self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!filter.Object(other)) return 0;
        Collider* c = filter.Hit(other, firstIsSelf ? index1 : index0);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& dir) {
    if (!FiniteVec(origin) || !FiniteVec(direction) || std::isnan(maxDistance)) {
        Debug::LogWarning("Physics.Raycast: non-finite ray ignored");
        return false;
    }
    dir = Vec3::Normalized(direction);
    if (dir == Vector3(0.0f) || maxDistance <= 0.0f) return false;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
    impl_->SyncTransforms();
    RayCollector cb;
    cb.filter = {layerMask, triggers, ignore, nullptr};
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * maxDistance);
    cb.length = maxDistance;
    impl_->world.rayTest(cb.from, cb.to, cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers,
                                                 const Rigidbody* ignore) {
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return {};
    impl_->SyncTransforms();
    RayCollector cb;
    cb.filter = {layerMask, triggers, ignore, nullptr};
    cb.closestOnly = false;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * maxDistance);
    cb.length = maxDistance;
    impl_->world.rayTest(cb.from, cb.to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!FiniteVec(center) || !std::isfinite(radius) || radius < 0.0f) {
        Debug::LogWarning("Physics.OverlapSphere: invalid sphere ignored");
        return {};
    }
    impl_->SyncTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.filter = {layerMask, triggers, nullptr, &probe};
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
