// Contact and trigger events, read from the manifolds of the step just taken. A resting
// scene repeats the same pairs every step, so nothing here touches the heap once its lists
// have grown: the two steps' lists are swapped, and only pairs where a side listens are
// filled in and delivered.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

GameObject* EventObject(const ObjectInfo* info) {
    if (info->kind == ObjectKind::Body) return info->rb->gameObject();
    return info->collider->gameObject();
}

// The velocity before the step solved the contact.
Vector3 BodyVelocity(const ObjectInfo* info) {
    if (info->kind != ObjectKind::Body || !info->rb) return Vector3(0.0f);
    return FromBt(info->rb->entry().stepVelocity);
}

uint8_t Listening(const GameObject* g) { return g ? g->eventHandlers() : 0; }

// The second object that hears about a side: the touching collider's own object when that is
// a child of the body.
GameObject* ColliderObject(GameObject* main, Collider* collider) {
    GameObject* g = collider ? collider->gameObject() : nullptr;
    return g != main ? g : nullptr;
}

template <class F>
void Deliver(GameObject* target, uint8_t handler, F&& call) {
    if (!(Listening(target) & handler) || !target->activeInHierarchy()) return;
    // By index: a component added by a callback joins the list (and hears from the next step),
    // a destroyed one stays in place, dead, until the end of the frame.
    const auto& comps = target->components();
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!(c->eventHandlers() & handler) || !c->IsAlive()) continue;
        // A callback may switch this object off: the rest of it hears nothing more.
        if (!target->activeInHierarchy()) return;
        if (c->isActiveAndEnabled()) call(c);
    }
}

int FirstTouching(const btPersistentManifold* m) {
    for (int p = 0; p < m->getNumContacts(); ++p)
        if (m->getContactPoint(p).getDistance() < kContactOffset) return p;
    return -1;
}

enum Phase { kEnter, kStay, kExit };
constexpr uint8_t kPhaseHandler[] = {kHandlesCollisionEnter, kHandlesCollisionStay, kHandlesCollisionExit};

}  // namespace

void PhysicsWorld::Impl::Collect() {
    std::swap(events, previousEvents);
    events.Clear();
    hits.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const ObjectInfo* i0 = InfoOf(m->getBody0());
        const ObjectInfo* i1 = InfoOf(m->getBody1());
        if (!i0 || !i1) continue;
        ManifoldHit h;
        h.firstPoint = FirstTouching(m);
        if (h.firstPoint < 0) continue;
        h.manifold = i;
        const bool t0 = i0->kind == ObjectKind::Trigger, t1 = i1->kind == ObjectKind::Trigger;
        h.trigger = t0 || t1;
        // A trigger pair reads trigger first; a contact pair older side first, so a pair reads the
        // same whichever way Bullet holds it.
        if (h.trigger) h.key = t0 ? PairKey{i0->seq, i1->seq} : PairKey{i1->seq, i0->seq};
        else h.key = {std::min(i0->seq, i1->seq), std::max(i0->seq, i1->seq)};
        hits.push_back(h);
    }
    // Bullet keeps its manifolds in a steady order, often the keys' own.
    if (!std::is_sorted(hits.begin(), hits.end())) std::sort(hits.begin(), hits.end());
    for (size_t i = 0; i < hits.size();) {
        size_t j = i + 1;
        while (j < hits.size() && hits[j].trigger == hits[i].trigger && hits[j].key == hits[i].key) ++j;
        if (hits[i].trigger) BuildTrigger(hits[i]);  // a body enters a trigger once, whatever touches first
        else BuildContact(&hits[i], &hits[j]);
        i = j;
    }
}

void PhysicsWorld::Impl::BuildTrigger(const ManifoldHit& hit) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(hit.manifold);
    const ObjectInfo* i0 = InfoOf(m->getBody0());
    const ObjectInfo* i1 = InfoOf(m->getBody1());
    const bool t0 = i0->kind == ObjectKind::Trigger;
    const ObjectInfo* ti = t0 ? i0 : i1;
    const ObjectInfo* oi = t0 ? i1 : i0;
    const btManifoldPoint& pt = m->getContactPoint(hit.firstPoint);
    TriggerRecord& r = events.triggers.emplace_back();
    r.key = hit.key;
    Collider* trigger = ti->collider;
    Collider* other = oi->ColliderAt(t0 ? pt.m_index1 : pt.m_index0);
    GameObject* triggerBody = ti->rb ? ti->rb->gameObject() : trigger->gameObject();
    GameObject* otherBody = EventObject(oi);
    const uint8_t listening = Listening(triggerBody) | Listening(ColliderObject(triggerBody, trigger)) |
                              Listening(otherBody) | Listening(ColliderObject(otherBody, other));
    if (!(listening & kHandlesTrigger)) return;
    r.heard = true;
    r.trigger = trigger;
    r.other = other;
    r.triggerBodyObject = triggerBody;
    r.otherBodyObject = otherBody;
}

void PhysicsWorld::Impl::BuildContact(const ManifoldHit* first, const ManifoldHit* last) {
    ContactRecord& r = events.contacts.emplace_back();
    r.key = first->key;
    const btPersistentManifold* m0 = dispatcher.getManifoldByIndexInternal(first->manifold);
    {
        const ObjectInfo* i0 = InfoOf(m0->getBody0());
        const ObjectInfo* i1 = InfoOf(m0->getBody1());
        const bool swap = i0->seq > i1->seq;
        const ObjectInfo* a = swap ? i1 : i0;
        const ObjectInfo* b = swap ? i0 : i1;
        const btManifoldPoint& pt = m0->getContactPoint(first->firstPoint);
        Collider* ca = a->ColliderAt(swap ? pt.m_index1 : pt.m_index0);
        Collider* cb = b->ColliderAt(swap ? pt.m_index0 : pt.m_index1);
        GameObject* oa = EventObject(a);
        GameObject* ob = EventObject(b);
        const uint8_t listening = Listening(oa) | Listening(ColliderObject(oa, ca)) | Listening(ob) |
                                  Listening(ColliderObject(ob, cb));
        if (!(listening & kHandlesCollision)) return;
        r.detail = static_cast<int32_t>(events.details.size());
        ContactDetail& d = events.details.emplace_back();
        d.colliderA = ca;
        d.colliderB = cb;
        d.bodyA = a->kind == ObjectKind::Body ? a->rb : nullptr;
        d.bodyB = b->kind == ObjectKind::Body ? b->rb : nullptr;
        d.objectA = oa;
        d.objectB = ob;
        d.velocityA = BodyVelocity(a);
        d.velocityB = BodyVelocity(b);
    }
    ContactDetail& d = events.details.back();
    d.firstPoint = static_cast<uint32_t>(events.points.size());
    for (const ManifoldHit* h = first; h != last; ++h) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(h->manifold);
        const ObjectInfo* i0 = InfoOf(m->getBody0());
        const ObjectInfo* i1 = InfoOf(m->getBody1());
        const bool swap = i0->seq > i1->seq;
        const ObjectInfo* a = swap ? i1 : i0;
        const ObjectInfo* b = swap ? i0 : i1;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() >= kContactOffset) continue;
            // Bullet's normal points from body1 towards body0.
            const Vector3 normalToA = swap ? -FromBt(pt.m_normalWorldOnB) : FromBt(pt.m_normalWorldOnB);
            d.impulseOnA += normalToA * pt.getAppliedImpulse();
            ContactPoint& cp = events.points.emplace_back();
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normalToA;
            cp.separation = pt.getDistance();
            cp.thisCollider = a->ColliderAt(swap ? pt.m_index1 : pt.m_index0);
            cp.otherCollider = b->ColliderAt(swap ? pt.m_index0 : pt.m_index1);
        }
    }
    d.pointCount = static_cast<uint32_t>(events.points.size()) - d.firstPoint;
}

void PhysicsWorld::Impl::DeliverContact(const ContactDetail& d, const std::vector<ContactPoint>& points, int phase) {
    const uint8_t handler = kPhaseHandler[phase];
    for (int side = 0; side < 2; ++side) {
        const bool forA = side == 0;
        GameObject* main = (forA ? d.objectA : d.objectB).Get();
        GameObject* second = ColliderObject(main, (forA ? d.colliderA : d.colliderB).Get());
        if (!((Listening(main) | Listening(second)) & handler)) continue;
        Collider* other = (forA ? d.colliderB : d.colliderA).Get();
        if (!other) continue;  // the other party is gone
        Collision& col = collision;
        col.collider = other;
        col.rigidbody = (forA ? d.bodyB : d.bodyA).Get();
        col.gameObject = other->gameObject();
        col.transform = &col.gameObject->transform();
        col.otherMass = col.rigidbody ? col.rigidbody->mass() : 0.0f;
        col.relativeVelocity = forA ? d.velocityA - d.velocityB : d.velocityB - d.velocityA;
        col.contacts.clear();
        col.impulse = Vector3(0.0f);
        if (phase != kExit) {
            col.impulse = forA ? d.impulseOnA : -d.impulseOnA;
            col.contacts.assign(points.begin() + d.firstPoint, points.begin() + d.firstPoint + d.pointCount);
            if (!forA)
                for (auto& p : col.contacts) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
        }
        auto call = [&](Component* c) {
            if (phase == kEnter) c->OnCollisionEnter(col);
            else if (phase == kStay) c->OnCollisionStay(col);
            else c->OnCollisionExit(col);
        };
        Deliver(main, handler, call);
        Deliver(second, handler, call);
    }
}

namespace {

void DeliverTrigger(const TriggerRecord& r, bool enter) {
    Collider* trigger = r.trigger.Get();
    Collider* other = r.other.Get();
    if (!trigger || !other) return;
    const uint8_t handler = enter ? kHandlesTriggerEnter : kHandlesTriggerExit;
    auto call = [enter](Collider* arg) {
        return [enter, arg](Component* c) {
            if (enter) c->OnTriggerEnter(arg);
            else c->OnTriggerExit(arg);
        };
    };
    GameObject* triggerBody = r.triggerBodyObject.Get();
    Deliver(triggerBody, handler, call(other));
    Deliver(ColliderObject(triggerBody, trigger), handler, call(other));
    if (!r.trigger) return;  // a callback destroyed it
    GameObject* otherBody = r.otherBodyObject.Get();
    Deliver(otherBody, handler, call(trigger));
    Deliver(ColliderObject(otherBody, other), handler, call(trigger));
}

// Marks which pairs of `now` were touching in `before` and which of `before` ended; both are
// sorted by key.
template <class Record>
void Match(std::vector<Record>& now, std::vector<Record>& before) {
    size_t j = 0;
    for (auto& r : now) {
        while (j < before.size() && before[j].key < r.key) before[j++].ended = true;
        if (j < before.size() && before[j].key == r.key) {
            r.touchedBefore = !before[j].forgotten;
            before[j++].ended = false;
        }
    }
    while (j < before.size()) before[j++].ended = true;
}

}  // namespace

void PhysicsWorld::Impl::CollectAndDeliver() {
    Collect();
    Match(events.contacts, previousEvents.contacts);
    Match(events.triggers, previousEvents.triggers);

    // Callbacks may add or remove bodies and colliders: the lists stay as they are until the
    // next step (a removed object's pairs are only marked forgotten).
    const EventFrame& now = events;
    const EventFrame& before = previousEvents;
    for (const auto& r : now.contacts)
        if (r.detail >= 0)
            DeliverContact(now.details[static_cast<size_t>(r.detail)], now.points, r.touchedBefore ? kStay : kEnter);
    for (const auto& r : before.contacts)
        if (r.detail >= 0 && r.ended && !r.forgotten)
            DeliverContact(before.details[static_cast<size_t>(r.detail)], before.points, kExit);
    for (const auto& r : now.triggers)
        if (r.heard && !r.touchedBefore) DeliverTrigger(r, true);
    for (const auto& r : before.triggers)
        if (r.heard && r.ended && !r.forgotten) DeliverTrigger(r, false);
}

}  // namespace engine
