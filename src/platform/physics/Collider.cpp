/*
 * Ties a collider to the physics world. Enabling registers it, while disabling, OnDestroy and the
 * destructor unregister it if still registered. Setters store the new value and mark the shape
 * dirty, and the world is told only while the collider is registered.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {
ColliderEntry::ColliderEntry() = default;
ColliderEntry::~ColliderEntry() = default;
}  // namespace physics_detail

// Defined here because the header only forward-declares ColliderEntry, which unique_ptr needs
// complete to delete.
Collider::Collider() = default;

Collider::~Collider() {
    if (entry_ && entry_->world) entry_->world->Remove(this);
}

// Created on first use, so setters work before the collider is ever enabled.
ColliderEntry& Collider::entry() const {
    if (!entry_) {
        entry_ = std::make_unique<ColliderEntry>();
        entry_->info.collider = const_cast<Collider*>(this);
    }
    return *entry_;
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float f) {
    // NaN or infinity keeps the old value; -0.5 is stored as 0.
    if (!std::isfinite(f)) return;
    friction_ = std::max(0.0f, f);
    ShapeChanged();
}

void Collider::SetBounciness(float b) {
    if (!std::isfinite(b)) return;
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (entry_ && entry_->owner) return entry_->owner;
    // A registered trigger answers with the body it rides on, even when null, without searching
    // the parents.
    if (entry_ && entry_->info.kind == ObjectKind::Trigger && entry_->world) return entry_->info.rb;
    // Not simulated yet: the nearest enabled body above.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* rb = g->GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() {
    if (entry_ && entry_->world) entry_->world->Remove(this);
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::ShapeChanged() {
    ColliderEntry& e = entry();
    e.shapeDirty = true;
    if (e.world) e.world->MarkDirty(this);
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace engine
