/*
 * Switches a prop between settled, with the trigger zone on and its own collider and body off, and
 * loose, with the reverse. OnValidate wires the parts and settles the prop, and a player entering
 * the zone loosens it. As that turns the zone off, FixedUpdate then measures the rider's distance
 * to decide when to settle it again. A contact with another body sets isImpacted, which ends that
 * watching until Reset. The component on the prop forwards contacts, and the group drives many
 * zones at once.
 */
#include "base/TriggerActiveRigid.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"

using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

namespace {

constexpr const char* kPlayerTag = "Player";
// How much farther out than where it came in the rider must be before the prop settles again,
// so a bike hovering on the zone's edge does not flip the prop every step.
constexpr float kLeaveMargin = 0.5f;

// The object an event names: the body the collider belongs to, else the collider's own object.
GameObject* EventObject(const Collider* c) {
    if (!c) return nullptr;
    if (Rigidbody* rb = c->attachedRigidbody()) return rb->gameObject();
    return c->gameObject();
}

// Distance from a world point to the collider's volume (0 inside); negative when the shape is
// not one the zone can measure.
float DistanceOutside(const Collider* c, const Vector3& p) {
    const engine::Transform& t = c->gameObject()->transform();
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
        // The box is axis-aligned only in local space, so the clamp is done there and the distance
        // taken back in world units: with a half size of 2 and no scale, a point 5 out along x
        // clamps to 2 and gives 3.
        const Vector3 local = t.InverseTransformPoint(p);
        const Vector3 half = box->size() * 0.5f;
        const Vector3 closest = glm::clamp(local, box->center() - half, box->center() + half);
        return glm::length(t.TransformPoint(closest) - p);
    }
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) {
        // The largest axis sets the radius: 2 under a scale of (1, 3, 1) measures as 6.
        const Vector3 s = glm::abs(t.lossyScale());
        const float r = sphere->radius() * std::max({s.x, s.y, s.z});
        return std::max(0.0f, glm::length(p - t.TransformPoint(sphere->center())) - r);
    }
    return -1.0f;
}

}  // namespace

bool TriggerActiveRigid::IsPlayer(const Collider* collider) {
    if (!collider) return false;
    if (collider->gameObject()->CompareTag(kPlayerTag)) return true;
    GameObject* owner = EventObject(collider);
    return owner && owner->CompareTag(kPlayerTag);
}

void TriggerActiveRigid::OnValidate() {
    // References already set are kept; only empty ones are filled in.
    if (!activeCollider) activeCollider = GetComponent<Collider>();
    if (Collider* zone = activeCollider.Get()) {
        zone->SetIsTrigger(true);
        zone->SetEnabled(true);
    }
    if (!target && gameObject()->parent()) target = gameObject()->parent();
    GameObject* prop = target.Get();
    if (!prop) return;
    // Contacts arrive at the prop, not at the zone, so the prop needs a forwarder. An existing one
    // is reused, so calling this again adds no second.
    auto* forward = prop->GetComponent<TriggerActiveRigidDeActive>();
    if (!forward) forward = prop->AddComponent<TriggerActiveRigidDeActive>();
    if (!forward->triggerActiveRigid) forward->triggerActiveRigid = this;
    if (Rigidbody* rb = prop->GetComponent<Rigidbody>()) {
        // Kept so that a body added later by ActiveRigid weighs the same.
        mass = rb->mass();
        rb->SetIsKinematic(true);
        // A body out of the simulation detects no collisions and costs nothing.
        rb->SetEnabled(false);
        body = rb;
        engine::Debug::LogWarning("Please remove Rigidbody in " + prop->name() + " to improve Performance");
    }
    if (Collider* solid = prop->GetComponent<Collider>()) {
        interactiveCollider = solid;
        if (auto* mesh = dynamic_cast<engine::MeshCollider*>(solid)) mesh->SetConvex(true);
        solid->SetIsTrigger(false);
        solid->SetEnabled(false);
    }
    for (auto& fx : interactiveGameOjects)
        if (GameObject* g = fx.Get()) g->SetActive(false);
}

void TriggerActiveRigid::ActiveRigid(bool active) {
    if (Collider* zone = activeCollider.Get()) zone->SetEnabled(!active);
    if (Collider* solid = interactiveCollider.Get()) solid->SetEnabled(active);
    GameObject* prop = target.Get();
    // Reset destroys the body, so it is added again here when next needed.
    if (!body && prop) body = prop->AddComponent<Rigidbody>();
    Rigidbody* rb = body.Get();
    if (!rb) return;
    rb->SetIsKinematic(!active);
    rb->SetEnabled(active);
    rb->SetMass(mass);
    // With no rider FixedUpdate has nothing to watch. When loosening, the rider set by
    // OnTriggerEnter has to survive.
    if (!active) rider_.Reset();
}

void TriggerActiveRigid::Reset() {
    isImpacted = false;
    ActiveRigid(false);
    if (Rigidbody* rb = body.Get()) engine::Destroy(rb);
    body.Reset();
}

void TriggerActiveRigid::OnTriggerEnter(Collider* other) {
    if (!IsPlayer(other)) return;
    GameObject* rider = EventObject(other);
    Collider* zone = activeCollider.Get();
    // The rider's own position may lie outside the zone when one of its colliders touches it, so
    // leaving is judged against this distance: in at 1.2 means out beyond 1.7.
    if (zone && rider) enterDistance_ = DistanceOutside(zone, rider->transform().position());
    rider_ = rider;
    ActiveRigid(true);
}

void TriggerActiveRigid::OnTriggerExit(Collider* other) {
    if (!IsPlayer(other) || isImpacted) return;
    ActiveRigid(false);
}

void TriggerActiveRigid::FixedUpdate() {
    // A prop loosened by the group has no rider, so it is not settled here.
    if (isImpacted || !rider_) return;
    GameObject* rider = rider_.Get();
    Collider* zone = activeCollider.Get();
    // A rider switched off while inside would never move away, so the prop settles at once.
    if (!rider || !rider->activeInHierarchy()) {
        ActiveRigid(false);
        return;
    }
    // A negative distance marks a shape that cannot be measured; moving away then does not settle
    // the prop.
    if (!zone || enterDistance_ < 0.0f) return;
    const float d = DistanceOutside(zone, rider->transform().position());
    if (d > enterDistance_ + kLeaveMargin) ActiveRigid(false);
}

void TriggerActiveRigid::OnPropCollision(const engine::Collision& collision) {
    if (isImpacted) return;
    // The ground and the walls the prop stands on are no knock.
    if (!collision.rigidbody) return;
    isImpacted = true;
    // Stops the distance watch, so the prop stays loose after the knock.
    rider_.Reset();
    for (auto& fx : interactiveGameOjects) {
        GameObject* g = fx.Get();
        if (!g) continue;
        // Guarded one by one, so an effect that throws does not keep the later ones from showing.
        try {
            g->SetActive(true);
        } catch (const std::exception& e) {
            engine::Debug::LogError(name() + " ---- " + e.what());
        }
    }
    // Names the zone's object, not target.
    if (isImpactedDestroyThis) engine::Destroy(gameObject());
}

void TriggerActiveRigidDeActive::Awake() {
    if (!triggerActiveRigid) triggerActiveRigid = GetComponentInChildren<TriggerActiveRigid>(true);
}

void TriggerActiveRigidDeActive::OnCollisionEnter(const engine::Collision& collision) {
    if (TriggerActiveRigid* zone = triggerActiveRigid.Get()) zone->OnPropCollision(collision);
}

void GroupActiveRigid::Awake() {
    // Collected once; zones added below later are not driven by this group.
    for (auto* zone : gameObject()->GetComponentsInChildren<TriggerActiveRigid>(false))
        _activeRigiControllers.emplace_back(zone);
}

void GroupActiveRigid::ActiveRigids() {
    // A zone destroyed since Awake yields null and is skipped.
    for (auto& zone : _activeRigiControllers)
        if (TriggerActiveRigid* z = zone.Get()) z->ActiveRigid(true);
}

void GroupActiveRigid::ResetRigids() {
    for (auto& zone : _activeRigiControllers)
        if (TriggerActiveRigid* z = zone.Get()) z->Reset();
}
