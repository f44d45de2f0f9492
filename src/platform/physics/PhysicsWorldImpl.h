#pragma once
// Internal to the physics layer: the state behind PhysicsWorld, shared by its step, event and
// query files.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics_detail {


// Points closer than this count as touching, as the engine's default contact offset.
inline constexpr float kContactOffset = 0.01f;
inline constexpr float kMaxRayLength = 1.0e5f;

inline bool IsDynamic(const ObjectInfo* i) { return i->kind == ObjectKind::Body && i->rb && !i->rb->isKinematic(); }

inline bool PairAllowed(const ObjectInfo* a, const ObjectInfo* b) {
    if (!a || !b) return false;
    if (a->rb && a->rb == b->rb) return false;  // a body and its own triggers
    const bool ta = a->kind == ObjectKind::Trigger, tb = b->kind == ObjectKind::Trigger;
    if (ta && tb) return false;
    if (ta || tb) {
        if (!a->rb && !b->rb) return false;  // a trigger needs a body on one side
    } else if (!IsDynamic(a) && !IsDynamic(b)) {
        return false;
    }
    return Physics::LayersCollide(a->layer(), b->layer());
}

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        return PairAllowed(InfoOf(o0), InfoOf(o1));
    }
};

struct RemoveDisallowed : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        return !PairAllowed(InfoOf(o0), InfoOf(o1));
    }
};

inline bool FiniteVec(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Pose of a collider's shape in world space (center included, scale left to the shape).
inline btTransform ColliderWorldPose(const Collider* c) {
    const Transform& t = c->gameObject()->transform();
    const Vector3 scale = t.lossyScale();
    const Vector3 center = c->ShapeCenter() * scale;
    const Quaternion r = t.rotation();
    return MakeTransform(t.position() + r * center, r);
}

inline Vector3 AbsScale(const Collider* c) { return glm::abs(c->gameObject()->transform().lossyScale()); }

using PairKey = std::pair<uint64_t, uint64_t>;

// One touching pair of the step. Only a pair where a side listens has details; the key alone
// tells the next step whether the pair is new.
struct ContactRecord {
    PairKey key;                 // sides' creation order, A older
    int32_t detail = -1;         // in the step's details, when a side listens
    bool forgotten = false;      // a side left the world: the pair ends silently
    bool touchedBefore = false;  // also touching the step before
    bool ended = false;          // (previous step's record) no longer touching
};

struct ContactDetail {
    Ref<Collider> colliderA, colliderB;  // the first touching collider of each side
    Ref<Rigidbody> bodyA, bodyB;
    Ref<GameObject> objectA, objectB;    // where each side's callbacks go (body or static collider)
    Vector3 impulseOnA{0.0f};
    uint32_t firstPoint = 0, pointCount = 0;  // in the step's point list, normals towards A
    Vector3 velocityA{0.0f}, velocityB{0.0f};
};

struct TriggerRecord {
    PairKey key;  // trigger, other
    bool heard = false;
    bool forgotten = false;
    bool touchedBefore = false;
    bool ended = false;
    Ref<Collider> trigger, other;
    Ref<GameObject> triggerBodyObject, otherBodyObject;
};

// The events of one step, sorted by key. Two of these are swapped step to step so their
// storage is kept.
struct EventFrame {
    std::vector<ContactRecord> contacts;
    std::vector<ContactDetail> details;
    std::vector<ContactPoint> points;
    std::vector<TriggerRecord> triggers;
    void Clear() {
        contacts.clear();
        details.clear();
        points.clear();
        triggers.clear();
    }
};

// A touching manifold found by the step, before the pairs are merged.
struct ManifoldHit {
    PairKey key;
    int manifold = 0;
    int firstPoint = 0;  // its first touching point
    bool trigger = false;
    bool operator<(const ManifoldHit& o) const {
        if (trigger != o.trigger) return trigger < o.trigger;
        if (key != o.key) return key < o.key;
        return manifold < o.manifold;
    }
};

// Takes every joint on the body out of the world before the body leaves it (Joint.cpp).
void DetachJoints(btDiscreteDynamicsWorld& world, btRigidBody& body);

}  // namespace engine::physics_detail

namespace engine {

using namespace physics_detail;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Collider*> standalone;  // colliders with an object of their own (static, trigger)
    PhysicsWorld* self = nullptr;
    bool dirty = false;
    uint64_t reparentsSeen = 0;  // objects moved to another parent can change a collider's body
    uint64_t nextSeq = 1;
    long long steps = 0;
    EventFrame events, previousEvents;
    std::vector<ManifoldHit> hits;
    Collision collision;  // filled per delivery; its point list keeps its storage
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes replaced during a rebuild

    explicit Impl(PhysicsWorld* owner) : self(owner) {
        reparentsSeen = Transform::reparentCount();
        world.setGravity(ToBt(gravity));
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    void AddObject(ColliderEntry& e) {
        if (e.inWorld || !e.object) return;
        world.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        e.inWorld = true;
    }
    void RemoveObject(ColliderEntry& e) {
        if (!e.inWorld) return;
        world.removeCollisionObject(e.object.get());
        e.inWorld = false;
        Forget(e.info.seq);
    }
    void AddBody(BodyEntry& e) {
        if (e.inWorld) return;
        world.addRigidBody(e.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        e.inWorld = true;
    }
    void RemoveBody(BodyEntry& e) {
        if (!e.inWorld) return;
        DetachJoints(world, *e.body);
        world.removeRigidBody(e.body.get());
        e.inWorld = false;
    }
    // Pairs of a removed object end silently.
    // Marked, not erased: a callback may be reading these lists.
    void Forget(uint64_t seq) {
        for (auto& r : events.contacts)
            if (r.key.first == seq || r.key.second == seq) r.forgotten = true;
        for (auto& r : events.triggers)
            if (r.key.first == seq || r.key.second == seq) r.forgotten = true;
    }

    // The nearest body of this world at or above the collider.
    Rigidbody* OwnerOf(Collider* c) const {
        for (GameObject* g = c->gameObject(); g; g = g->parent())
            for (auto& comp : g->components())
                if (comp->IsAlive())
                    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry().world == self) return rb;
        return nullptr;
    }

    // Rebuilds look only at what was marked since the last one.
    void MarkCollider(Collider* c) {
        c->entry().pending = true;
        dirty = true;
    }
    void MarkBody(Rigidbody* rb) {
        rb->entry().pending = true;
        dirty = true;
    }
    void MarkEverything() {
        for (auto* c : colliders) c->entry().pending = true;
        for (auto* rb : bodies) rb->entry().pending = true;
        dirty = true;
    }

    bool EnsureShape(Collider* c, bool forBody) {
        ColliderEntry& e = c->entry();
        const Vector3 scale = AbsScale(c);
        if (e.shape && !e.shapeDirty && e.shapeForBody == forBody && e.builtScale == scale) return false;
        if (e.shape) graveyard.push_back(std::move(e.shape));
        e.shape = c->CreateShape(scale, forBody);
        e.shapeDirty = false;
        e.shapeForBody = forBody;
        e.builtScale = scale;
        return true;
    }

    void Rebuild();
    void RebuildCompound(Rigidbody* rb, std::vector<Collider*> children);
    void SyncTransforms();
    void WriteBack();
    void CollectAndDeliver();
    void Collect();
    void BuildContact(const ManifoldHit* first, const ManifoldHit* last);
    void BuildTrigger(const ManifoldHit& hit);
    void DeliverContact(const ContactDetail& d, const std::vector<ContactPoint>& points, int phase);
};

}  // namespace engine
