/*
 * Keeps a Bullet world in step with the scene's Transforms. Changes to bodies and colliders are
 * first recorded as marks, and Rebuild later turns them into Bullet objects: a collider that
 * belongs to a body becomes part of that body's shape, while triggers and bodiless colliders get
 * objects of their own. A step pushes outside Transform changes into Bullet, simulates, writes
 * poses back and then delivers events. Change stamps shared by SyncTransforms and WriteBack tell a
 * write by the simulation from one made elsewhere. The entries live in the Rigidbody and Collider
 * objects, so removal has to clear their pointers into the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {
// Compares with a tolerance: an offset under 1e-6 units (1e-12 squared) counts as none. W is taken
// by absolute value because q and -q are the same rotation.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(t.getRotation().getW()) > 1.0f - 1e-7f;
}
}  // namespace

// A body answers with its own object's layer, so the layers of its child colliders play no part.
// Without a body or collider the answer is layer 0.
int ObjectInfo::layer() const {
    if (kind == ObjectKind::Body) return rb ? rb->gameObject()->layer() : 0;
    return collider ? collider->gameObject()->layer() : 0;
}

// ---- structure -------------------------------------------------------------------------

// Only marked colliders and bodies are looked at; the rest are as the last rebuild left them.
// Colliders and bodies are taken in the order they joined, so the Bullet world is built in
// the same order on every run.
void PhysicsWorld::Impl::Rebuild() {
    dirty = false;
    bool anyCollider = false;
    for (auto* c : colliders) {
        ColliderEntry& e = c->entry();
        if (!e.pending) continue;
        e.pending = false;
        anyCollider = true;
        Rigidbody* owner = OwnerOf(c);
        // A trigger stays out of the body's compound even when it sits on a body, because the
        // no-response flag belongs to a whole Bullet object and not to one child shape.
        if (c->isTrigger() || !owner) {
            const ObjectKind kind = c->isTrigger() ? ObjectKind::Trigger : ObjectKind::Static;
            const bool changed = EnsureShape(c, false);
            // The collider used to be part of a body: that body is marked so the second half of
            // Rebuild drops it from the compound.
            if (e.owner) {
                e.owner->entry().pending = true;
                e.owner = nullptr;
            }
            if (!e.shape) {
                RemoveObject(e);
                continue;
            }
            // A change between static and trigger makes a new object with a new seq. Event pairs
            // are keyed by seq, so contacts of the old kind are not matched with those of the new
            // one.
            if (!e.object || e.info.kind != kind) {
                RemoveObject(e);
                e.object = std::make_unique<btCollisionObject>();
                e.object->setUserPointer(&e.info);
                e.info.seq = nextSeq++;
            }
            e.info.kind = kind;
            e.info.collider = c;
            e.info.rb = kind == ObjectKind::Trigger ? owner : nullptr;
            int flags = kind == ObjectKind::Trigger
                            ? btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT
                            : btCollisionObject::CF_STATIC_OBJECT;
            e.object->setCollisionFlags(flags);
            // Bullet skips a pair when both sides are inactive; a trigger kept active is still
            // tested against a sleeping body.
            if (kind == ObjectKind::Trigger) e.object->setActivationState(DISABLE_DEACTIVATION);
            e.object->setFriction(c->friction());
            e.object->setRestitution(c->bounciness());
            // The object leaves the world before its shape is swapped, and AddObject below puts it
            // back with the new one.
            if (changed || e.object->getCollisionShape() != e.shape.get()) {
                if (e.inWorld) {
                    world.removeCollisionObject(e.object.get());
                    e.inWorld = false;
                }
                e.object->setCollisionShape(e.shape.get());
            }
            e.object->setWorldTransform(ColliderWorldPose(c));
            if (e.inWorld) world.updateSingleAabb(e.object.get());
            e.stamp = c->gameObject()->transform().changeStamp();
            AddObject(e);
        } else {
            // A collider that now belongs to a body must not also exist as an object of its own,
            // or it would collide twice.
            if (e.object) {
                RemoveObject(e);
                e.object.reset();
            }
            // The list of children can be the same while a shape in it is new, so the list
            // comparison further down would miss this; reshaped forces the compound to be rebuilt.
            if (EnsureShape(c, true)) owner->entry().reshaped = true;
            // Moving from one body to another marks both: the old one loses the shape, the new one
            // gains it.
            if (e.owner && e.owner != owner) e.owner->entry().pending = true;
            owner->entry().pending = true;
            e.owner = owner;
        }
    }
    if (anyCollider) {
        standalone.clear();
        for (auto* c : colliders) {
            const ColliderEntry& e = c->entry();
            if (e.object && e.inWorld) standalone.push_back(c);
        }
    }
    bool anyBody = false;
    for (auto* rb : bodies) {
        BodyEntry& be = rb->entry();
        if (!be.pending) continue;
        anyBody = true;
        be.wantedChildren.clear();
    }
    if (anyBody) {
        // One walk over the colliders fills the lists of all pending bodies in joining order, so
        // an unchanged set compares equal to children below and costs no rebuild.
        for (auto* c : colliders) {
            const ColliderEntry& e = c->entry();
            if (e.owner && e.owner->entry().pending && e.shape) e.owner->entry().wantedChildren.push_back(c);
        }
        for (auto* rb : bodies) {
            BodyEntry& be = rb->entry();
            if (!be.pending) continue;
            be.pending = false;
            const bool needs = be.reshaped || be.children != be.wantedChildren || !be.inWorld ||
                               (be.direct && be.needsCompound);
            be.reshaped = false;
            if (needs) RebuildCompound(rb, be.wantedChildren);
        }
    }
    // Emptied last, so what it holds outlives the old compounds replaced above.
    graveyard.clear();
}

// Takes the body out of the world, gives it a shape made of kids and puts it back. The list comes
// by value because it ends up being moved into the entry's children.
void PhysicsWorld::Impl::RebuildCompound(Rigidbody* rb, std::vector<Collider*> kids) {
    BodyEntry& e = rb->entry();
    const bool was = e.inWorld;
    if (was) RemoveBody(e);
    const Transform& t = rb->transform();
    // Only the first build reads the pose from the Transform; later builds keep Bullet's pose, and
    // SyncTransforms handles outside writes. Setting the interpolation pose too keeps the
    // placement from being read as motion.
    if (!e.poseKnown) {
        btTransform pose = MakeTransform(t.position(), t.rotation());
        e.body->setWorldTransform(pose);
        e.body->setInterpolationWorldTransform(pose);
        e.poseKnown = true;
        e.stamp = t.changeStamp();
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
    const btTransform inv = MakeTransform(t.position(), t.rotation()).inverse();
    e.childStamps.clear();
    for (auto* c : kids) {
        compound->addChildShape(inv * ColliderWorldPose(c), c->entry().shape.get());
        e.childStamps.push_back(c->gameObject()->transform().changeStamp());
    }
    // A single child sitting exactly on the body can serve as the body's shape without the
    // compound around it. The compound is still built and kept, since SyncTransforms updates child
    // poses in it.
    e.direct = kids.size() == 1 && !e.needsCompound && IsIdentity(compound->getChildTransform(0));
    // The body must point at its new shape before the assignment below frees the previous
    // compound.
    e.body->setCollisionShape(e.direct ? kids.front()->entry().shape.get() : compound.get());
    e.compound = std::move(compound);
    e.children = std::move(kids);
    // A Bullet body has one friction and one restitution, so the first collider to have joined
    // decides for the whole body.
    if (!e.children.empty()) {
        e.body->setFriction(e.children.front()->friction());
        e.body->setRestitution(e.children.front()->bounciness());
    }
    rb->ApplyMassPropsFromWorld();
    AddBody(e);
}

// ---- step ------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncTransforms() {
    // A reparenting anywhere may change which body a collider belongs to, so everything is marked
    // for another look.
    if (const uint64_t r = Transform::reparentCount(); r != reparentsSeen) {
        reparentsSeen = r;
        MarkEverything();
    }
    if (dirty) Rebuild();
    for (auto* rb : bodies) {
        BodyEntry& e = rb->entry();
        if (!e.inWorld) continue;
        Transform& t = rb->transform();
        btRigidBody* body = e.body.get();
        bool moved = false;
        const uint64_t stamp = t.changeStamp();
        if (stamp != e.stamp) {
            // Written from outside the simulation: a teleport.
            btTransform pose = MakeTransform(t.position(), t.rotation());
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            e.stamp = stamp;
            moved = true;
        }
        // Runs after the teleport, so with both pending a kinematic body's move is measured from
        // the teleported pose. For example, a kinematic move from x = 0 to x = 0.1 in a step of
        // 0.02 gives a velocity of 5 along x.
        if (e.hasMove || e.hasRotate) {
            btTransform pose = body->getWorldTransform();
            if (e.hasMove) pose.setOrigin(e.movePosition);
            if (e.hasRotate) pose.setRotation(e.moveRotation);
            body->setWorldTransform(pose);
            // A kinematic body takes the move's velocity from the old pose; a dynamic one jumps.
            if (!rb->isKinematic()) body->setInterpolationWorldTransform(pose);
            e.hasMove = e.hasRotate = false;
            moved = true;
        }
        bool childMoved = false;
        btTransform inv;
        for (size_t i = 0; i < e.children.size(); ++i) {
            Collider* c = e.children[i];
            // A collider on the body's own object moves with it: the same stamp.
            const uint64_t cs = c->gameObject() == rb->gameObject() ? stamp : c->gameObject()->transform().changeStamp();
            if (cs == e.childStamps[i]) continue;
            e.childStamps[i] = cs;
            if (!childMoved) inv = MakeTransform(t.position(), t.rotation()).inverse();
            // The scale is built into the shape, so a new scale needs a new shape. It is only
            // marked here; the Rebuild at the end makes it.
            if (AbsScale(c) != c->entry().builtScale) {
                c->entry().shapeDirty = true;
                MarkCollider(c);
            }
            const btTransform rel = inv * ColliderWorldPose(c);
            // The child has left the body's origin, so its bare shape no longer fits.
            // needsCompound makes Rebuild switch the body to the compound, and nothing here sets
            // it back.
            if (e.direct && !IsIdentity(rel)) {
                e.needsCompound = true;
                MarkBody(rb);
            }
            // The false puts off recomputing the compound's bounds, which is done once after the
            // loop however many children moved.
            e.compound->updateChildTransform(static_cast<int>(i), rel, false);
            childMoved = true;
        }
        if (childMoved) e.compound->recalculateLocalAabb();
        // Read before the step, because the solver changes it; contact events take their relative
        // velocity from this value.
        e.stepVelocity = body->getLinearVelocity();
        if (moved || childMoved) {
            // A sleeping body is not simulated, so one moved from outside would otherwise hang
            // where it was put.
            body->activate(true);
            world.updateSingleAabb(body);
        }
    }
    for (auto* c : standalone) {
        ColliderEntry& e = c->entry();
        if (!e.inWorld || !e.object) continue;
        const uint64_t stamp = c->gameObject()->transform().changeStamp();
        if (stamp == e.stamp) continue;
        e.stamp = stamp;
        if (AbsScale(c) != e.builtScale) {
            e.shapeDirty = true;
            MarkCollider(c);
        }
        e.object->setWorldTransform(ColliderWorldPose(c));
        world.updateSingleAabb(e.object.get());
    }
    // Handles marks made by the loops above. It has to wait until they end, since Rebuild refills
    // standalone and replaces the bodies' child lists.
    if (dirty) Rebuild();
}

// Copies simulated poses to the Transforms and takes over the resulting stamps, so the next
// SyncTransforms does not mistake them for teleports. If the write moves the body's stamp from 10
// to 11, a child stamp of 14 becomes 15. Sleeping bodies are skipped.
void PhysicsWorld::Impl::WriteBack() {
    for (auto* rb : bodies) {
        BodyEntry& e = rb->entry();
        if (!e.inWorld || !e.body->isActive()) continue;
        Transform& t = rb->transform();
        const btTransform& pose = e.body->getWorldTransform();
        const uint64_t before = t.changeStamp();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        const uint64_t after = t.changeStamp();
        e.stamp = after;
        // Children's stamps include the body's, so they move by the same amount.
        for (auto& s : e.childStamps) s += after - before;
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}

// Bodies and colliders can outlive the world. Their Bullet objects leave it while it still exists,
// and the cleared world pointer makes a later Remove return early.
PhysicsWorld::~PhysicsWorld() {
    for (auto* rb : impl_->bodies) {
        impl_->RemoveBody(rb->entry());
        rb->entry().world = nullptr;
    }
    for (auto* c : impl_->colliders) {
        impl_->RemoveObject(c->entry());
        c->entry().world = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (auto* p = Find()) return *p;
    return *static_cast<PhysicsWorld*>(World::Get().AdoptSystem(std::make_unique<PhysicsWorld>()));
}

void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

void PhysicsWorld::PhysicsStep(float dt) {
    impl_->SyncTransforms();
    // With zero substeps Bullet takes a single step of exactly dt, without saving up time or
    // interpolating poses.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->steps++;
    impl_->WriteBack();
    // Comes last, so callbacks see Transforms that already hold the poses of this step.
    impl_->CollectAndDeliver();
}

// Marks pairs with a destroyed party as forgotten, which suppresses their exit events. The current
// lists are the ones to mark, because the next Collect swaps them into previousEvents. Contacts
// with a negative detail had no listener and hold no objects to check.
void PhysicsWorld::SceneUnloaded() {
    // The unloaded objects took their bodies with them; drop anything left over.
    for (auto& r : impl_->events.contacts) {
        if (r.detail < 0) continue;
        const ContactDetail& d = impl_->events.details[static_cast<size_t>(r.detail)];
        if (!d.objectA || !d.objectB) r.forgotten = true;
    }
    for (auto& r : impl_->events.triggers)
        if (r.heard && (!r.trigger || !r.other)) r.forgotten = true;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!FiniteVec(g)) {
        Debug::LogWarning("Physics.gravity: non-finite value ignored");
        return;
    }
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet stores gravity per body, and the call above writes the new value into active ones;
    // setting useGravity again reapplies each body's own choice.
    for (auto* rb : impl_->bodies) rb->SetUseGravity(rb->useGravity());
}

// Bullet filters a pair when it enters the cache, so pairs already there must be gone through
// again after the layer matrix changes.
void PhysicsWorld::RefreshLayerPairs() {
    RemoveDisallowed cb;
    impl_->broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&cb, &impl_->dispatcher);
}

long long PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::MarkDirty() { impl_->MarkEverything(); }
void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->entry().world == this) impl_->MarkCollider(c);
}

void PhysicsWorld::Add(Rigidbody* rb) {
    auto& e = rb->entry();
    if (e.world) return;
    e.world = this;
    // A body that joins again keeps its seq, and with it its place in the order of event pairs.
    if (!e.info.seq) e.info.seq = impl_->nextSeq++;
    impl_->bodies.push_back(rb);
    impl_->MarkBody(rb);
    // Colliders at or below it may now belong to it.
    const GameObject* top = rb->gameObject();
    for (auto* c : impl_->colliders)
        for (const GameObject* g = c->gameObject(); g; g = g->parent())
            if (g == top) {
                impl_->MarkCollider(c);
                break;
            }
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    auto& e = rb->entry();
    if (e.world != this) return;
    impl_->RemoveBody(e);
    // As the seq survives a rejoin, old pairs have to be forgotten, or touching again would be
    // reported as a stay instead of an enter.
    impl_->Forget(e.info.seq);
    // Its colliders, and triggers that reported it, find their body (or none) again.
    for (auto* c : impl_->colliders) {
        ColliderEntry& ce = c->entry();
        if (ce.owner == rb || ce.info.rb == rb) {
            // Rebuild writes to the entry of a collider's former owner, so the pointer must not
            // outlast the body.
            ce.owner = nullptr;
            if (ce.info.rb == rb) ce.info.rb = nullptr;
            impl_->MarkCollider(c);
        }
    }
    e.children.clear();
    e.childStamps.clear();
    e.pending = false;
    e.reshaped = false;
    e.world = nullptr;
    std::erase(impl_->bodies, rb);
    impl_->dirty = true;
}

void PhysicsWorld::Add(Collider* c) {
    auto& e = c->entry();
    if (e.world) return;
    e.world = this;
    impl_->colliders.push_back(c);
    impl_->MarkCollider(c);
}

void PhysicsWorld::Remove(Collider* c) {
    auto& e = c->entry();
    if (e.world != this) return;
    impl_->RemoveObject(e);
    e.pending = false;
    e.owner = nullptr;  // its body rebuilds without it
    e.world = nullptr;
    std::erase(impl_->colliders, c);
    std::erase(impl_->standalone, c);
    // Searches the children lists themselves, because the owner pointer can already differ from
    // what the compound holds until the next Rebuild.
    for (auto* rb : impl_->bodies) {
        auto& kids = rb->entry().children;
        if (std::find(kids.begin(), kids.end(), c) == kids.end()) continue;
        // The compound must not keep a shape that may be freed before the rebuild.
        std::vector<Collider*> rest;
        for (auto* k : kids)
            if (k != c) rest.push_back(k);
        impl_->RebuildCompound(rb, rest);
    }
    impl_->dirty = true;
}

}  // namespace engine
