/*
 * Feeds Bullet's raycast vehicle with rays from the engine's own queries and replaces its friction
 * step, while the chassis stays an ordinary Rigidbody. Wheels are added first; the setters then
 * store steering, drive and brake values that stay in force until set again. Step() runs Bullet's
 * update, which casts the rays, applies the spring forces and then calls back into
 * Impl::Friction(); afterwards Step() copies wheel data into the states callers read. The vectors
 * in Impl and Bullet's wheel list share one index, so they must grow together. Rays see the
 * simulation as last synced, so transform writes must be synced before Step() to count.
 */
#include "platform/physics/RaycastVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Wheel rays through the engine's queries: layer mask, triggers skipped, the car's own body
// ignored. Remembers what each wheel stood on, in the order the vehicle casts them.
struct EngineRaycaster : btVehicleRaycaster {
    PhysicsWorld* world = nullptr;
    const Rigidbody* self = nullptr;
    uint32_t mask = 0xFFFFFFFFu;
    std::vector<Collider*>* grounds = nullptr;
    // Index of the next ray in this update. Bullet passes no wheel number to castRay(), so Step()
    // zeroes this before each update.
    int calls = 0;

    // Bullet only tests the returned pointer for null, so the collider itself can serve as the
    // sign of a hit. The distance goes back as a fraction of the ray: a hit at 0.6 on a ray of
    // 0.73 (rest length 0.35 plus radius 0.38) gives about 0.82, from which Bullet works out the
    // spring length.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const int index = calls++;
        Collider* found = nullptr;
        const btVector3 d = to - from;
        const float len = d.length();
        RaycastHit hit;
        // The length test keeps d / len from dividing by zero; a ray that short counts as a miss.
        if (world && len > 1e-6f &&
            world->RaycastWithoutSync(FromBt(from), FromBt(d / len), hit, len, mask, QueryTriggerInteraction::Ignore,
                                      self)) {
            result.m_hitPointInWorld = ToBt(hit.point);
            result.m_hitNormalInWorld = ToBt(hit.normal);
            result.m_distFraction = hit.distance / len;
            found = hit.collider;
        }
        // A miss stores null as well, so a wheel does not keep the collider of an earlier step.
        if (grounds && index < static_cast<int>(grounds->size())) (*grounds)[static_cast<size_t>(index)] = found;
        return found;
    }
};

}  // namespace

struct RaycastVehicle::Impl {
    // Bullet's vehicle with our tyre model in its friction step.
    struct Vehicle : btRaycastVehicle {
        Impl* owner;
        Vehicle(const btVehicleTuning& t, btRigidBody* b, btVehicleRaycaster* r, Impl* o)
            : btRaycastVehicle(t, b, r), owner(o) {}
        // Reached from inside updateVehicle(), after the spring impulses, so Friction() sees this
        // step's contacts and suspension forces.
        void updateFriction(btScalar dt) override { owner->Friction(dt); }
    };

    RaycastVehicle* self = nullptr;
    EngineRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning btTuning;
    std::unique_ptr<Vehicle> vehicle;
    std::vector<VehicleWheelSetup> setups;
    std::vector<VehicleWheelState> states;
    std::vector<Collider*> grounds;
    // Degrees for the wheel rotation reported to callers; Bullet keeps its own value in radians.
    std::vector<float> steerDegrees;
    // One step's tyre impulses, all measured before any is applied so no wheel sees another's.
    struct Push {
        bool active = false;
        // Impulses along and across the wheel, then the lever arms from the centre of mass at
        // which each is applied.
        btVector3 along, side, rel, sideRel;
    };
    std::vector<Push> pushes;

    void Friction(float dt);
};

// The Bullet vehicle keeps raw pointers to the body, the raycaster and Impl, so the Rigidbody must
// outlive this object. It is not added to the Bullet world here: Step() is what drives it.
RaycastVehicle::RaycastVehicle(Rigidbody& body, const VehicleTuning& tuning)
    : impl_(std::make_unique<Impl>()), body_(&body), tuning_(tuning) {
    impl_->self = this;
    impl_->raycaster.self = &body;
    impl_->vehicle = std::make_unique<Impl::Vehicle>(impl_->btTuning, body.entry().body.get(), &impl_->raycaster,
                                                     impl_.get());
    // Right is X, up is Y and forward is Z, matching the columns that forwardSpeed() and
    // Friction() read.
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
}

RaycastVehicle::~RaycastVehicle() = default;

// Returns the new wheel's index, which the setters take. Bullet copies the suspension values into
// the wheel, so later changes through tuning() do not reach the springs of existing wheels, while
// Friction() reads grip and the other tyre values afresh each step.
int RaycastVehicle::AddWheel(const VehicleWheelSetup& s) {
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = tuning_.suspensionStiffness;
    t.m_suspensionCompression = tuning_.dampingCompression;
    t.m_suspensionDamping = tuning_.dampingRelaxation;
    // Bullet wants centimetres: a travel of 0.3 becomes 30.
    t.m_maxSuspensionTravelCm = s.maxTravel * 100.0f;
    t.m_maxSuspensionForce = tuning_.maxSuspensionForce;
    t.m_frictionSlip = tuning_.grip;
    impl_->vehicle->addWheel(ToBt(s.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0), s.suspensionRest, s.radius,
                             t, s.front);
    impl_->setups.push_back(s);
    impl_->states.emplace_back();
    impl_->grounds.push_back(nullptr);
    impl_->steerDegrees.push_back(0.0f);
    impl_->pushes.emplace_back();
    return wheelCount() - 1;
}

int RaycastVehicle::wheelCount() const { return static_cast<int>(impl_->setups.size()); }
// The index is not checked here, unlike in the setters: it must be in 0..wheelCount()-1.
const VehicleWheelState& RaycastVehicle::wheel(int i) const { return impl_->states[static_cast<size_t>(i)]; }
const VehicleWheelSetup& RaycastVehicle::wheelSetup(int i) const { return impl_->setups[static_cast<size_t>(i)]; }

// A bad index or a non-finite angle leaves the old steering in place.
void RaycastVehicle::SetSteering(int w, float degrees) {
    if (w < 0 || w >= wheelCount() || !std::isfinite(degrees)) return;
    impl_->steerDegrees[static_cast<size_t>(w)] = degrees;
    impl_->vehicle->setSteeringValue(degrees * Mathf::Deg2Rad, w);
}

void RaycastVehicle::SetDriveForce(int w, float newtons) {
    if (w < 0 || w >= wheelCount() || !std::isfinite(newtons)) return;
    impl_->vehicle->applyEngineForce(newtons, w);
}

void RaycastVehicle::SetBrakeForce(int w, float newtons) {
    if (w < 0 || w >= wheelCount() || !std::isfinite(newtons)) return;
    impl_->vehicle->setBrake(std::max(0.0f, newtons), w);
}

// Disabling also clears drive and brake, and enabling does not bring them back: the caller must
// set them again. The steering angle survives.
void RaycastVehicle::SetWheelEnabled(int w, bool enabled) {
    if (w < 0 || w >= wheelCount()) return;
    VehicleWheelState& st = impl_->states[static_cast<size_t>(w)];
    if (st.enabled == enabled) return;
    st.enabled = enabled;
    // A detached wheel keeps its slot with a ray too short to reach anything.
    btWheelInfo& info = impl_->vehicle->getWheelInfo(w);
    const VehicleWheelSetup& s = impl_->setups[static_cast<size_t>(w)];
    info.m_suspensionRestLength1 = enabled ? s.suspensionRest : 1e-4f;
    info.m_wheelsRadius = enabled ? s.radius : 1e-4f;
    info.m_maxSuspensionTravelCm = enabled ? s.maxTravel * 100.0f : 0.0f;
    if (!enabled) {
        info.m_engineForce = 0.0f;
        info.m_brake = 0.0f;
        st.grounded = false;
        st.load = 0.0f;
        st.ground = nullptr;
    }
}

float RaycastVehicle::forwardSpeed() const {
    const btRigidBody* b = body_->entry().body.get();
    const btVector3 fwd = b->getWorldTransform().getBasis().getColumn(2);
    return b->getLinearVelocity().dot(fwd);
}

Vector3 RaycastVehicle::velocity() const { return FromBt(body_->entry().body->getLinearVelocity()); }

void RaycastVehicle::Step(float dt) {
    BodyEntry& e = body_->entry();
    // Bullet's update works on the body's velocity, so a body outside the simulation or an empty
    // step is left alone.
    if (!e.inWorld || dt <= 0.0f) return;
    btRigidBody* b = e.body.get();
    Impl::Vehicle& v = *impl_->vehicle;
    bool input = false;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        // Steering counts as input as well as drive, so turning the wheels of a sleeping car wakes
        // it; a brake alone does not.
        if (w.m_engineForce != 0.0f || w.m_steering != 0.0f) input = true;
    }
    // A car at rest that nothing touched stays asleep and costs nothing.
    if (!b->isActive()) {
        // The wheel states and the hold flag keep the values of the last full step.
        if (!input) return;
        b->activate(true);
    }
    impl_->raycaster.world = PhysicsWorld::Find();
    impl_->raycaster.mask = layerMask_;
    impl_->raycaster.grounds = &impl_->grounds;
    impl_->raycaster.calls = 0;
    v.updateVehicle(dt);

    const btTransform& pose = b->getWorldTransform();
    const Quaternion bodyRot = FromBt(pose.getRotation());
    for (int i = 0; i < v.getNumWheels(); ++i) {
        v.updateWheelTransform(i, false);
        const btWheelInfo& w = v.getWheelInfo(i);
        VehicleWheelState& st = impl_->states[static_cast<size_t>(i)];
        st.grounded = st.enabled && w.m_raycastInfo.m_isInContact;
        st.contactPoint = FromBt(w.m_raycastInfo.m_contactPointWS);
        st.contactNormal = FromBt(w.m_raycastInfo.m_contactNormalWS);
        st.ground = st.grounded ? impl_->grounds[static_cast<size_t>(i)] : nullptr;
        st.suspensionLength = w.m_raycastInfo.m_suspensionLength;
        st.load = st.grounded ? w.m_wheelsSuspensionForce : 0.0f;
        st.position = FromBt(w.m_worldTransform.getOrigin());
        // Read from right to left: the wheel spins about its own axle, is then steered about the
        // body's up axis, and last turned with the body.
        st.rotation = bodyRot * Quat::AngleAxis(impl_->steerDegrees[static_cast<size_t>(i)], Vec3::up) *
                      Quat::AngleAxis(w.m_rotation * Mathf::Rad2Deg, Vec3::right);
    }
}

// Works in three passes: count the grounded wheels and their load, measure every wheel's impulse
// from the same chassis velocity, then apply them. The hold at the end corrects what motion is
// left. Impulses are forces times dt.
void RaycastVehicle::Impl::Friction(float dt) {
    RaycastVehicle& rv = *self;
    const VehicleTuning& tun = rv.tuning_;
    Vehicle& v = *vehicle;
    btRigidBody* chassis = v.getRigidBody();
    const int n = v.getNumWheels();
    int grounded = 0, enabled = 0;
    bool drive = false;
    btVector3 normal(0, 0, 0);
    float totalLoad = 0.0f;
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        VehicleWheelState& st = states[static_cast<size_t>(i)];
        st.skid = 0.0f;
        if (!st.enabled) continue;
        ++enabled;
        // Drive on a wheel in the air still counts, so a car that is being driven is not held.
        if (w.m_engineForce != 0.0f) drive = true;
        if (!w.m_raycastInfo.m_isInContact) continue;
        ++grounded;
        normal += w.m_raycastInfo.m_contactNormalWS;
        totalLoad += w.m_wheelsSuspensionForce;
    }
    rv.grounded_ = grounded;
    rv.holding_ = false;
    if (grounded == 0) return;
    normal.normalize();
    const btVector3 planar0 = chassis->getLinearVelocity() - normal * chassis->getLinearVelocity().dot(normal);
    // At least three wheels must stand, or all of them when fewer than three are enabled: with
    // four enabled the minimum is 3, with two it is 2. Only speed along the ground counts, so
    // bouncing on the springs does not prevent the hold.
    const bool hold = !drive && grounded >= std::min(3, enabled) && planar0.length() < tun.restSpeed;

    // Every grounded wheel pushes at once, so each removes its share of the motion.
    const float share = 1.0f / static_cast<float>(grounded);
    const btVector3 com = chassis->getCenterOfMassPosition();
    const btVector3 bodyUp = chassis->getWorldTransform().getBasis().getColumn(1);
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        VehicleWheelState& st = states[static_cast<size_t>(i)];
        Push& push = pushes[static_cast<size_t>(i)];
        push.active = false;
        if (!st.enabled || !w.m_raycastInfo.m_isInContact) continue;
        const btVector3 nrm = w.m_raycastInfo.m_contactNormalWS;
        btVector3 axle = w.m_worldTransform.getBasis().getColumn(0);
        // Flattens the axle into the contact plane, so a sideways push neither lifts nor presses
        // the car. An axle parallel to the normal leaves no direction, and that wheel gives no
        // push.
        axle -= nrm * axle.dot(nrm);
        if (axle.length2() < 1e-8f) continue;
        axle.normalize();
        // Axle (1,0,0) and normal (0,1,0) give (0,0,1), the body's forward axis; swapping the
        // operands would reverse the drive.
        const btVector3 fwd = axle.cross(nrm);
        const btVector3 contact = w.m_raycastInfo.m_contactPointWS;
        const btVector3 rel = contact - com;
        const btVector3 vel = chassis->getVelocityInLocalPoint(rel);
        // The mass the chassis presents to an impulse at this point and direction, its resistance
        // to turning included. Velocity times this mass is the impulse that stops the point.
        const float sideMass = 1.0f / chassis->computeImpulseDenominator(contact, axle);
        const float fwdMass = 1.0f / chassis->computeImpulseDenominator(contact, fwd);
        const float load = std::max(0.0f, w.m_wheelsSuspensionForce);
        float side = -vel.dot(axle) * sideMass * share * tun.lateralGrip;
        float along;
        const float stopping = -vel.dot(fwd) * fwdMass * share;
        if (w.m_brake > 0.0f) {
            // Clamping the stopping impulse means the brake can slow the wheel to rest but not
            // push it backwards.
            along = std::clamp(stopping, -w.m_brake * dt, w.m_brake * dt);  // the brake wins
        } else if (w.m_engineForce != 0.0f) {
            // Not multiplied by share, as each wheel has a drive force of its own.
            along = w.m_engineForce * dt;
        } else {
            const float roll = tun.rollingResistance * load * dt;
            along = std::clamp(stopping, -roll, roll);
        }
        // The friction circle. With grip 1.1, load 3000 and dt 0.02 the limit is 66; side 60 and
        // along 80 make 100, so k is 0.66, the pushes become 39.6 and 52.8, and skid is 0.34.
        // Without load k is 0 and skid is 1.
        const float limit = tun.grip * load * dt;
        const float total = std::sqrt(side * side + along * along);
        if (total > limit) {
            const float k = limit > 0.0f ? limit / total : 0.0f;
            side *= k;
            along *= k;
            st.skid = 1.0f - k;
        }
        push.active = true;
        push.along = fwd * along;
        push.side = axle * side;
        // The side push uses an arm whose height is scaled by rollInfluence: a contact 0.5 below
        // the centre of mass acts at 0.15 * 0.5 = 0.075 below it.
        push.rel = rel;
        // Sideways pushes act low, so hard cornering leans the car rather than rolling it.
        push.sideRel = rel - bodyUp * (rel.dot(bodyUp) * (1.0f - tun.rollInfluence));
    }
    for (const Push& p : pushes) {
        if (!p.active) continue;
        chassis->applyImpulse(p.along, p.rel);
        chassis->applyImpulse(p.side, p.sideRel);
    }

    if (hold) {
        // Cancel the slide left over and the pull gravity adds in the coming step, within
        // what the tyres can hold; a slope too steep for the grip still slides.
        const btVector3 vLin = chassis->getLinearVelocity();
        const btVector3 g = chassis->getGravity();
        const btVector3 planar = vLin - normal * vLin.dot(normal);
        const btVector3 pull = (g - normal * g.dot(normal)) * dt;
        btVector3 change = -(planar + pull);
        // An immovable chassis has no inverse mass; zero here makes needed zero and skips the
        // scaling.
        const float mass = chassis->getInvMass() > 0.0f ? 1.0f / chassis->getInvMass() : 0.0f;
        const float capacity = tun.grip * totalLoad * dt;
        const float needed = change.length() * mass;
        // With mass 1200, a change of 0.3 needs 360; a capacity of 264 scales it to 0.22, and the
        // rest of the slide remains.
        if (needed > capacity && needed > 0.0f) change *= capacity / needed;
        chassis->setLinearVelocity(vLin + change);
        const btVector3 wAng = chassis->getAngularVelocity();
        // Stops turning about the ground normal only; pitch and roll stay free so the springs can
        // settle.
        chassis->setAngularVelocity(wAng - normal * wAng.dot(normal));
        rv.holding_ = true;
    }
}

// Transform and Bullet body are both written, so neither overwrites the other with an old pose.
// The interpolation pose must follow too, or Bullet would still hold the place left behind.
void RaycastVehicle::Teleport(const Vector3& position, const Quaternion& rotation) {
    body_->transform().SetPositionAndRotation(position, rotation);
    BodyEntry& e = body_->entry();
    btRigidBody* b = e.body.get();
    const btTransform pose = MakeTransform(position, rotation);
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    b->activate(true);
    impl_->vehicle->resetSuspension();
    for (auto& st : impl_->states) {
        st.grounded = false;
        st.skid = 0.0f;
    }
}

}  // namespace engine
