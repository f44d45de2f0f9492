/*
 * Wraps a Bullet body as a component: the settings live in the component, and the Apply and Set
 * methods translate them into Bullet's mass, flags, factors and damping. The Bullet body sits in a
 * BodyEntry created on first use, so properties work before the component is enabled. OnEnable()
 * hands it to the PhysicsWorld, and OnDisable() or destruction takes it out. Mass, constraints and
 * gravity depend on one another in Bullet, so ApplyMassPropsFromWorld() sets them again together.
 * Vectors that are not finite are refused before they reach the solver.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

// Starts with an empty compound shape, mass 1 and no motion state, so poses are read from the body
// directly. Bullet's user pointer and info.children point into this entry, which must therefore
// stay at one address.
BodyEntry::BodyEntry() {
    compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, compound.get(), btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(ci);
    info.kind = ObjectKind::Body;
    info.children = &children;
    body->setUserPointer(&info);
    body->setSleepingThresholds(0.05f, 0.05f);
}
BodyEntry::~BodyEntry() = default;

}  // namespace physics_detail

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Bullet multiplies impulses by this per axis: 0 for a frozen axis, 1 for a free one.
btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// The world holds raw pointers to its bodies, so a component still registered must leave before it
// is freed.
Rigidbody::~Rigidbody() {
    if (entry_ && entry_->world) entry_->world->Remove(this);
}

// Creates the entry on first call, even from const getters.
BodyEntry& Rigidbody::entry() const {
    if (!entry_) {
        entry_ = std::make_unique<BodyEntry>();
        entry_->info.rb = const_cast<Rigidbody*>(this);
    }
    return *entry_;
}

// Returns true when the caller must drop the value; the old state then stays.
bool Rigidbody::Refuse(const Vector3& v, const char* what) const {
    if (Finite(v)) return false;
    Debug::LogWarning(std::string("Rigidbody.") + what + ": non-finite value ignored on '" +
                      (gameObject() ? gameObject()->name() : std::string("?")) + "'");
    return true;
}

void Rigidbody::Awake() {
    ApplyMassPropsFromWorld();
    ApplyFlags();
}

void Rigidbody::OnEnable() {
    BodyEntry& e = entry();
    // Back at the last pose, at rest.
    e.body->setLinearVelocity(btVector3(0, 0, 0));
    e.body->setAngularVelocity(btVector3(0, 0, 0));
    e.body->clearForces();
    // Until the pose is known again, position() and rotation() answer from the transform.
    e.poseKnown = false;
    PhysicsWorld::Get().Add(this);
}

void Rigidbody::OnDisable() {
    if (entry_ && entry_->world) entry_->world->Remove(this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

// Derives the inertia from the current shape, so it has to run again when mass, shape or the
// kinematic state changes.
void Rigidbody::ApplyMassPropsFromWorld() {
    BodyEntry& e = entry();
    btRigidBody* b = e.body.get();
    if (isKinematic_) {
        // Bullet takes mass 0 as immovable: collisions do not push a kinematic body.
        b->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (e.direct) b->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        else if (e.compound->getNumChildShapes() > 0) e.compound->calculateLocalInertia(mass_, inertia);
        else inertia = btVector3(1, 1, 1) * (mass_ * 0.1f);
        b->setMassProps(mass_, inertia);
    }
    b->updateInertiaTensor();
    SetConstraints(constraints_);
    // Bullet stores gravity as a force, mass times acceleration, so it is set after the mass.
    SetUseGravity(useGravity_);
}

void Rigidbody::ApplyFlags() {
    btRigidBody* b = entry().body.get();
    int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    // A kinematic body is moved from outside and must not fall asleep. For a dynamic body this
    // also means that changing the drag wakes it.
    b->forceActivationState(isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Bullet keeps (1 - damping) to the power dt of the velocity, so this form gives exp(-drag *
    // dt) at any step length. Drag 1 becomes damping 0.632 and leaves 37% of the speed after one
    // second; drag 0 leaves it all.
    b->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

void Rigidbody::SetMass(float mass) {
    // Zero is refused because Bullet would make the body static.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogWarning("Rigidbody.mass: must be a positive number; kept " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    ApplyMassPropsFromWorld();
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::isfinite(d) ? std::max(0.0f, d) : drag_;
    ApplyFlags();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) ? std::max(0.0f, d) : angularDrag_;
    ApplyFlags();
}

// The flag matters as much as the value: without it, adding the body to a Bullet world would give
// it the world's gravity again.
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    btRigidBody* b = entry().body.get();
    int flags = b->getFlags();
    if (use) {
        b->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        PhysicsWorld* w = PhysicsWorld::Find();
        b->setGravity(ToBt(w ? w->gravity() : Vector3(0.0f, -9.81f, 0.0f)));
    } else {
        b->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    // Set before the calls below, which read it. The world is remembered first so that the body
    // returns only if it was in one.
    isKinematic_ = kinematic;
    BodyEntry& e = entry();
    PhysicsWorld* w = e.world;
    // Bullet sorts bodies into static and dynamic when they are added: take it out and back.
    if (w) w->Remove(this);
    ApplyFlags();
    ApplyMassPropsFromWorld();
    if (w) {
        // The Bullet body still has its pose, so position() and rotation() go on reading it rather
        // than the transform.
        e.poseKnown = true;
        w->Add(this);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    btRigidBody* b = entry().body.get();
    using RC = RigidbodyConstraints;
    b->setLinearFactor(Factor(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
    b->setAngularFactor(Factor(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
    // A body that cannot turn has no gyroscopic term to solve for.
    const bool turns = !HasFlag(c, RC::FreezeRotation);
    b->setFlags(turns ? b->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                      : b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // The angular factor only scales new impulses; spin the body already has would go on.
    if (!turns) b->setAngularVelocity(btVector3(0, 0, 0));
}

Vector3 Rigidbody::velocity() const { return FromBt(entry().body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (Refuse(v, "velocity")) return;
    entry().body->setLinearVelocity(ToBt(v));
    WakeUp();
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(entry().body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (Refuse(w, "angularVelocity")) return;
    // Drops the spin about frozen axes: (1,2,3) with Y frozen becomes (1,0,3).
    entry().body->setAngularVelocity(ToBt(w) * entry().body->getAngularFactor());
    WakeUp();
}

// Adds the spin's share at that point: velocity (1,0,0), spin (0,2,0) and an offset of (0,0,1)
// from the centre of mass give (3,0,0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const btRigidBody* b = entry().body.get();
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

// A pending MovePosition() target comes first, so a caller reads back what it just asked for; then
// the body's pose, then the transform.
Vector3 Rigidbody::position() const {
    const BodyEntry& e = entry();
    if (e.hasMove) return FromBt(e.movePosition);
    return e.poseKnown ? FromBt(e.body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    const BodyEntry& e = entry();
    if (e.hasRotate) return FromBt(e.moveRotation);
    return e.poseKnown ? FromBt(e.body->getWorldTransform().getRotation()) : transform().rotation();
}

// Only records the target; the body does not move in this call, and a second call before it is
// used replaces the first.
void Rigidbody::MovePosition(const Vector3& p) {
    if (Refuse(p, "MovePosition")) return;
    BodyEntry& e = entry();
    e.movePosition = ToBt(p);
    e.hasMove = true;
    WakeUp();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        Debug::LogWarning("Rigidbody.MoveRotation: non-finite value ignored");
        return;
    }
    BodyEntry& e = entry();
    e.moveRotation = ToBt(Quat::Normalize(q));
    e.hasRotate = true;
    WakeUp();
}

// Forces add up until the simulation step, while impulses change the velocity at once. The two
// mass-free modes multiply by the mass that Bullet divides by: acceleration 5 on mass 2 is passed
// as force 10.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Refuse(force, "AddForce") || isKinematic_) return;
    btRigidBody* b = entry().body.get();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass_); break;
    }
    WakeUp();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (Refuse(force, "AddForceAtPosition") || Refuse(worldPosition, "AddForceAtPosition") || isKinematic_) return;
    btRigidBody* b = entry().body.get();
    // Bullet wants the offset from the centre of mass in world axes, not the world point.
    const btVector3 rel = ToBt(worldPosition) - b->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * mass_, rel); break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Refuse(torque, "AddTorque") || isKinematic_) return;
    btRigidBody* b = entry().body.get();
    const btVector3 t = ToBt(torque);
    // Acceleration and velocity-change modes scale by the inertia, not the mass.
    const btVector3 scaled = b->getInvInertiaTensorWorld().inverse() * t;
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(scaled); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(scaled); break;
    }
    WakeUp();
}

// A body that merely wants to sleep is still simulated and counts as awake.
bool Rigidbody::IsSleeping() const {
    const int s = entry().body->getActivationState();
    return s == ISLAND_SLEEPING;
}

// Also restarts Bullet's countdown to sleep. Kinematic bodies are skipped as they do not sleep.
void Rigidbody::WakeUp() {
    if (!isKinematic_) entry().body->activate(true);
}

void Rigidbody::Sleep() {
    if (!isKinematic_) {
        // Zeroed first, or the body would resume its old motion when woken.
        entry().body->setLinearVelocity(btVector3(0, 0, 0));
        entry().body->setAngularVelocity(btVector3(0, 0, 0));
        entry().body->setActivationState(ISLAND_SLEEPING);
    }
}

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
