// Ray casts and sphere overlaps against the running simulation.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Filters in two stages: Object() turns away a whole collision object before any geometry is
// tested, and Hit() checks the layer afterwards, because a body's children can sit on different
// layers and only the hit tells which child was met.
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
        // Static colliders carry a null rb, so without the null check a query that ignores no body
        // would lose them all. A trigger carries its owner's rb and is skipped with it.
        if (ignore && info->rb == ignore) return false;
        return true;
    }
    // The collider hit, or null when its layer is masked out.
    Collider* Hit(const btCollisionObject* o, int childIndex) const {
        Collider* c = InfoOf(o)->ColliderAt(childIndex);
        // Of() gives 0 for a layer outside 0 to 31, so such a collider is not reported even with
        // Everything. Layer 3 gives 8, which mask 12 accepts and mask 4 rejects.
        if (!c || !(mask & LayerMask::Of(c->gameObject()->layer()))) return nullptr;
        return c;
    }
};

// Collects ray hits. Boxes are intersected exactly here (Bullet's convex casts drift on large
// boxes); every other shape goes through Bullet's own single-object ray test.
struct RayCollector : btBroadphaseRayCallback {
    QueryFilter filter;
    bool closestOnly = true;
    btVector3 from, to;
    float length = 0.0f;
    float best = 1.0f;
    std::vector<RaycastHit> hits;  // every hit, unless closestOnly
    RaycastHit closest;            // closestOnly: kept without allocating
    bool hasClosest = false;

    // Fills in what the broadphase needs to test the ray against bounding boxes. A zero component
    // gets BT_LARGE_FLOAT instead of a division by zero: direction (0, 0, -1) gives an inverse z
    // of -1 and signs 0, 0, 1.
    RayCollector(const btVector3& f, const btVector3& t) : from(f), to(t) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.Object(o)) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        // Children are tested one by one so the index leads back to the right collider. A body
        // that uses its lone shape directly counts as child 0.
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                TestShape(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
        } else {
            TestShape(o, shape, o->getWorldTransform(), 0);
        }
        return true;
    }

    void TestShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, int child) {
        float fraction = 0.0f;
        btVector3 normal;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (!RayBox(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), pose, fraction, normal)) return;
        } else if (!RayOther(o, shape, pose, fraction, normal)) {
            return;
        }
        // The layer is checked before best is touched, so a masked collider in front does not hide
        // one behind it.
        Collider* c = filter.Hit(o, child);
        if (!c) return;
        if (closestOnly && fraction >= best) return;
        RaycastHit h;
        h.collider = c;
        // length has to match the distance between from and to: a fraction of 0.25 on a 20 unit
        // ray is 5 units.
        h.distance = fraction * length;
        h.point = FromBt(from.lerp(to, fraction));
        h.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
        if (closestOnly) {
            best = fraction;
            closest = h;
            hasClosest = true;
        } else {
            hits.push_back(h);
        }
    }

    // Slab test in the box's frame; a ray starting inside reports nothing, as for other shapes.
    bool RayBox(const btVector3& half, const btTransform& pose, float& fraction, btVector3& normal) const {
        // In the box's own frame the faces line up with the axes. d is not normalised, so each t
        // below is already a fraction of the segment. With half x 1, o.x -3 and d.x 4, t1 is 0.5
        // and t2 is 1: the ray enters halfway along.
        const btTransform inv = pose.inverse();
        const btVector3 o = inv * from, d = inv * to - o;
        float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces: the ray either stays between them or misses the box,
            // and dividing by d would be meaningless.
            if (std::abs(d[i]) < 1e-12f) {
                if (o[i] < -half[i] || o[i] > half[i]) return false;
                continue;
            }
            float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // A negative tmin means the start is inside the box or already past it; above 1 the box
        // lies beyond the far end. axis is still -1 when d is near zero on all three axes.
        if (axis < 0 || tmin < 0.0f || tmin > 1.0f) return false;
        btVector3 local(0, 0, 0);
        local[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
        normal = pose.getBasis() * local;
        fraction = tmin;
        return true;
    }

    bool RayOther(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, float& fraction,
                  btVector3& normal) const {
        struct Single : btCollisionWorld::RayResultCallback {
            btVector3 normal{0, 0, 0};
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                normal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                return r.m_hitFraction;
            }
        } cb;
        const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
        // The wrapper joins the child's shape and pose to the object that owns it, so Bullet tests
        // this one shape and not the whole compound.
        btCollisionObjectWrapper wrap(nullptr, shape, o, pose, -1, -1);
        btCollisionWorld::rayTestSingleInternal(start, end, &wrap, cb);
        if (!cb.hasHit()) return false;
        fraction = cb.m_closestHitFraction;
        normal = cb.normal;
        return true;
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
        // A positive distance is a near miss within the contact margin, not an overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be either side of the pair, so the other object and its child index have
        // to be picked from the same side.
        const bool firstIsSelf = w0->getCollisionObject() == filter.self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!filter.Object(other)) return 0;
        Collider* c = filter.Hit(other, firstIsSelf ? index1 : index0);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Rejects a ray that cannot be cast and writes the unit direction and the clamped maxDistance for
// the rest. An infinite distance is allowed: it becomes kMaxRayLength, which keeps the end point
// finite. A distance of 0 or less fails without a warning.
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
    // Lets the ray see Transforms changed since the last step. A rejected ray never gets this far,
    // and hit stays untouched on a miss.
    impl_->SyncTransforms();
    return RaycastWithoutSync(origin, dir, hit, maxDistance, layerMask, triggers, ignore);
}

// Uses the poses of the latest sync, so a caller casting many rays can sync once.
bool PhysicsWorld::RaycastWithoutSync(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                                      const Rigidbody* ignore) {
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
    RayCollector cb(ToBt(origin), ToBt(origin + dir * maxDistance));
    cb.filter = {layerMask, triggers, ignore, nullptr};
    cb.length = maxDistance;
    impl_->broadphase.rayTest(cb.from, cb.to, cb);
    if (!cb.hasClosest) return false;
    hit = cb.closest;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers,
                                                 const Rigidbody* ignore) {
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return {};
    impl_->SyncTransforms();
    RayCollector cb(ToBt(origin), ToBt(origin + dir * maxDistance));
    cb.filter = {layerMask, triggers, ignore, nullptr};
    cb.closestOnly = false;
    cb.length = maxDistance;
    impl_->broadphase.rayTest(cb.from, cb.to, cb);
    // The broadphase does not report hits in order of distance. Hits at the same distance keep the
    // order they were found in.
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
    // A zero radius is accepted as a point query, so the sphere gets a small minimum size.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world and lives just for this call. Passing it as
    // filter.self keeps it out of the results and tells addSingleResult which side to read.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.filter = {layerMask, triggers, nullptr, &probe};
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
