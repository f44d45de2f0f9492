// Contact and trigger events, read from the manifolds of the step just taken.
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

template <class F>
void Deliver(GameObject* target, F&& call) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.Get();
        // A callback may switch this object off: the rest of it hears nothing more.
        if (!c || !target->IsAlive() || !target->activeInHierarchy()) return;
        if (c->isActiveAndEnabled()) call(c);
    }
}

// The objects that hear about one side: its body or static collider, and the touching
// collider's own object when that is a child of the body.
std::vector<GameObject*> Receivers(const Ref<GameObject>& main, const Ref<Collider>& collider) {
    std::vector<GameObject*> out;
    if (auto* m = main.Get()) out.push_back(m);
    if (auto* c = collider.Get())
        if (c->gameObject() != main.Get()) out.push_back(c->gameObject());
    return out;
}

enum class Phase { Enter, Stay, Exit };

Collision MakeCollision(const ContactRecord& r, bool forA) {
    Collision col;
    const Ref<Collider>& other = forA ? r.colliderB : r.colliderA;
    const Ref<Rigidbody>& otherBody = forA ? r.bodyB : r.bodyA;
    col.collider = other.Get();
    col.rigidbody = otherBody.Get();
    col.gameObject = col.collider ? col.collider->gameObject() : nullptr;
    col.transform = col.gameObject ? &col.gameObject->transform() : nullptr;
    col.otherMass = col.rigidbody ? col.rigidbody->mass() : 0.0f;
    col.relativeVelocity = forA ? r.velocityA - r.velocityB : r.velocityB - r.velocityA;
    col.impulse = forA ? r.impulseOnA : -r.impulseOnA;
    col.contacts = r.pointsOnA;
    if (!forA)
        for (auto& p : col.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    return col;
}

void DeliverContact(const ContactRecord& r, Phase phase) {
    for (int side = 0; side < 2; ++side) {
        const bool forA = side == 0;
        const Collision col = MakeCollision(r, forA);
        if (!col.collider) continue;  // the other party is gone
        for (GameObject* g : Receivers(forA ? r.objectA : r.objectB, forA ? r.colliderA : r.colliderB)) {
            Deliver(g, [&](Component* c) {
                if (phase == Phase::Enter) c->OnCollisionEnter(col);
                else if (phase == Phase::Stay) c->OnCollisionStay(col);
                else c->OnCollisionExit(col);
            });
        }
    }
}

void DeliverTrigger(const TriggerRecord& r, bool enter) {
    Collider* trigger = r.trigger.Get();
    Collider* other = r.other.Get();
    if (!trigger || !other) return;
    auto call = [enter](Collider* arg) {
        return [enter, arg](Component* c) {
            if (enter) c->OnTriggerEnter(arg);
            else c->OnTriggerExit(arg);
        };
    };
    for (GameObject* g : Receivers(r.triggerBodyObject, r.trigger)) Deliver(g, call(other));
    if (!r.trigger) return;  // a callback destroyed it
    for (GameObject* g : Receivers(r.otherBodyObject, r.other)) Deliver(g, call(trigger));
}

}  // namespace

void PhysicsWorld::Impl::CollectAndDeliver() {
    std::vector<ContactRecord> nowContacts;
    std::vector<TriggerRecord> nowTriggers;
    std::map<PairKey, size_t> contactIndex, triggerIndex;

    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        ObjectInfo* i0 = InfoOf(o0);
        ObjectInfo* i1 = InfoOf(o1);
        if (!i0 || !i1) continue;
        int first = -1;
        for (int p = 0; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() < kContactOffset) {
                first = p;
                break;
            }
        if (first < 0) continue;

        const bool t0 = i0->kind == ObjectKind::Trigger, t1 = i1->kind == ObjectKind::Trigger;
        if (t0 || t1) {
            const ObjectInfo* ti = t0 ? i0 : i1;
            const ObjectInfo* oi = t0 ? i1 : i0;
            const btManifoldPoint& pt = m->getContactPoint(first);
            const int otherIndex = t0 ? pt.m_index1 : pt.m_index0;
            const PairKey key{ti->seq, oi->seq};
            if (triggerIndex.count(key)) continue;
            TriggerRecord r;
            r.seqTrigger = ti->seq;
            r.seqOther = oi->seq;
            r.trigger = ti->collider;
            r.other = oi->ColliderAt(otherIndex);
            r.triggerBodyObject = ti->rb ? ti->rb->gameObject() : ti->collider->gameObject();
            r.otherBodyObject = EventObject(oi);
            triggerIndex[key] = nowTriggers.size();
            nowTriggers.push_back(std::move(r));
            continue;
        }

        // Side A is the older object, so a pair reads the same whichever way Bullet holds it.
        const bool swap = i0->seq > i1->seq;
        const ObjectInfo* a = swap ? i1 : i0;
        const ObjectInfo* b = swap ? i0 : i1;
        const PairKey key{a->seq, b->seq};
        auto it = contactIndex.find(key);
        if (it == contactIndex.end()) {
            ContactRecord r;
            r.seqA = a->seq;
            r.seqB = b->seq;
            const btManifoldPoint& pt = m->getContactPoint(first);
            r.colliderA = a->ColliderAt(swap ? pt.m_index1 : pt.m_index0);
            r.colliderB = b->ColliderAt(swap ? pt.m_index0 : pt.m_index1);
            r.bodyA = a->kind == ObjectKind::Body ? a->rb : nullptr;
            r.bodyB = b->kind == ObjectKind::Body ? b->rb : nullptr;
            r.objectA = EventObject(a);
            r.objectB = EventObject(b);
            r.velocityA = BodyVelocity(a);
            r.velocityB = BodyVelocity(b);
            it = contactIndex.emplace(key, nowContacts.size()).first;
            nowContacts.push_back(std::move(r));
        }
        ContactRecord& r = nowContacts[it->second];
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() >= kContactOffset) continue;
            // Bullet's normal points from body1 towards body0.
            const Vector3 normalToA = swap ? -FromBt(pt.m_normalWorldOnB) : FromBt(pt.m_normalWorldOnB);
            r.impulseOnA += normalToA * pt.getAppliedImpulse();
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normalToA;
            cp.separation = pt.getDistance();
            cp.thisCollider = a->ColliderAt(swap ? pt.m_index1 : pt.m_index0);
            cp.otherCollider = b->ColliderAt(swap ? pt.m_index0 : pt.m_index1);
            r.pointsOnA.push_back(cp);
        }
    }

    std::map<PairKey, bool> before;
    for (auto& r : contacts) before[{r.seqA, r.seqB}] = true;
    std::map<PairKey, bool> beforeTriggers;
    for (auto& r : triggers) beforeTriggers[{r.seqTrigger, r.seqOther}] = true;

    auto oldContacts = std::move(contacts);
    auto oldTriggers = std::move(triggers);
    contacts = nowContacts;
    triggers = nowTriggers;

    // Callbacks may add or remove bodies; they work on these copies only.
    for (auto& r : nowContacts) DeliverContact(r, before.count({r.seqA, r.seqB}) ? Phase::Stay : Phase::Enter);
    for (auto& r : oldContacts)
        if (!contactIndex.count({r.seqA, r.seqB})) {
            r.pointsOnA.clear();
            r.impulseOnA = Vector3(0.0f);
            DeliverContact(r, Phase::Exit);
        }
    for (auto& r : nowTriggers)
        if (!beforeTriggers.count({r.seqTrigger, r.seqOther})) DeliverTrigger(r, true);
    for (auto& r : oldTriggers)
        if (!triggerIndex.count({r.seqTrigger, r.seqOther})) DeliverTrigger(r, false);
}

}  // namespace engine
