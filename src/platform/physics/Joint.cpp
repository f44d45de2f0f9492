/*
 * Creates and tears down the Bullet constraint between two bodies. Attach builds it once both are
 * in the simulation; until then FixedUpdate keeps trying. The world and the Joined map hold raw
 * pointers while the joint owns the constraint, so it must leave both before it is freed.
 * DetachJoints strips a body of its constraints and clears inWorld_ through that map, after which
 * the joint attaches afresh.
 */
#include "platform/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {
std::map<btTypedConstraint*, Joint*>& Joined() {
    static std::map<btTypedConstraint*, Joint*> m;
    return m;
}
bool Simulated(Rigidbody* rb) { return rb && rb->isActiveAndEnabled() && rb->entry().inWorld; }
}  // namespace

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

void DetachJointConstraint(btTypedConstraint* c) {
    auto it = Joined().find(c);
    if (it == Joined().end()) return;
    it->second->inWorld_ = false;
    Joined().erase(it);
}

namespace physics_detail {
void DetachJoints(btDiscreteDynamicsWorld& world, btRigidBody& body) {
    // Each removal also drops the reference from the body, so index 0 is the next one and the loop
    // ends.
    while (body.getNumConstraintRefs() > 0) {
        btTypedConstraint* c = body.getConstraintRef(0);
        world.removeConstraint(c);
        DetachJointConstraint(c);
    }
}
}  // namespace physics_detail

bool Joint::Attach() {
    if (attached()) return true;
    Rigidbody* self = GetComponent<Rigidbody>();
    Rigidbody* other = connectedBody.Get();
    if (!self || !other || self == other) {
        // FixedUpdate retries, so the warning is given once per joint rather than at each step.
        if (!failedOnce_)
            Debug::LogWarning("Joint on '" + gameObject()->name() + "' needs a body and another connected body");
        failedOnce_ = true;
        return false;
    }
    PhysicsWorld& pw = PhysicsWorld::Get();
    pw.SyncTransforms();  // new bodies join the simulation first
    if (!Simulated(self) || !Simulated(other)) return false;
    btRigidBody& a = *self->entry().body;
    btRigidBody& b = *other->entry().body;
    // The joint frame: at the anchor, its x axis along `axis`.
    const Vector3 x = Vec3::Normalized(axis);
    const Quaternion frameRot = Quat::FromToRotation(Vec3::right, Vec3::Magnitude(x) > 0.0f ? x : Vec3::right);
    const btTransform frameA = physics_detail::MakeTransform(anchor * transform().lossyScale(), frameRot);
    // The anchor frame expressed in b's space, so the current pose satisfies the joint. With a at
    // x = 2, b at x = 5, no rotation and a zero anchor, it lies at x = -3.
    const btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameA;
    if (kind == Kind::ConeTwist) {
        auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
        c->setLimit(swingSpan1 * Mathf::Deg2Rad, swingSpan2 * Mathf::Deg2Rad, twistSpan * Mathf::Deg2Rad, 0.9f, 0.3f, 1.0f);
        constraint_ = std::move(c);
    } else {
        auto c = std::make_unique<btGeneric6DofConstraint>(a, b, frameA, frameB, true);
        // Equal lower and upper limits lock all three linear axes, leaving only rotation.
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        c->setAngularLowerLimit(physics_detail::ToBt(lowAngular * Mathf::Deg2Rad));
        c->setAngularUpperLimit(physics_detail::ToBt(highAngular * Mathf::Deg2Rad));
        constraint_ = std::move(c);
    }
    // True turns off collision between the pair and also makes Bullet record the constraint on
    // both bodies, which DetachJoints relies on to find it.
    pw.bulletWorld().addConstraint(constraint_.get(), true);
    inWorld_ = true;
    Joined()[constraint_.get()] = this;
    return true;
}

void Joint::Detach() {
    if (constraint_ && inWorld_) {
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->bulletWorld().removeConstraint(constraint_.get());
        DetachJointConstraint(constraint_.get());
    }
    if (constraint_) Joined().erase(constraint_.get());
    constraint_.reset();
    inWorld_ = false;
}

Joint::Joint() = default;
void Joint::OnEnable() { Attach(); }
// A body that left the simulation (and came back) takes its joint back at its new pose.
void Joint::FixedUpdate() {
    if (!attached()) {
        constraint_.reset();
        Attach();
    }
}
void Joint::OnDisable() { Detach(); }
Joint::~Joint() { Detach(); }

}  // namespace engine
