/*
 * Drives physics steps and checks which collision and trigger callbacks reach components, in what
 * order and with what data. Recorder logs callbacks by name and Counter tallies them, and both can
 * change the world from inside a callback, which tests delivery while objects disappear. The tests
 * build bodies, add listeners, step at 0.02 s and then compare the logs. Two further tests check
 * the handler masks that say which callbacks a type overrides and which ones an object's
 * components listen for.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

// Keeps one log of names across collision and trigger callbacks, so their relative order can be
// compared. Collision data is copied on enter only, so collisions.front() is the first contact
// even after many stays.
struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    std::vector<Collider*> triggerArgs;
    // Not owned. While null, a trigger enter is only logged; otherwise each enter switches this
    // object off.
    GameObject* switchOffOnEnter = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("enter");
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision&) override {
        // Consecutive stays collapse into one entry, so the log doesn't depend on the number of
        // steps: enter, nine stays and an exit read as enter, stay, exit.
        if (events.empty() || events.back() != "stay") events.push_back("stay");
    }
    void OnCollisionExit(const Collision&) override { events.push_back("exit"); }
    void OnTriggerEnter(Collider* c) override {
        events.push_back("tenter");
        triggerArgs.push_back(c);
        if (switchOffOnEnter) switchOffOnEnter->SetActive(false);
    }
    void OnTriggerExit(Collider*) override { events.push_back("texit"); }
};

}  // namespace

TEST_F(PhysicsTest, ContactsEnterStayExitWithTheOtherPartyAndImpulse) {
    auto* ground = Ground();
    auto* groundRec = ground->AddComponent<Recorder>();
    auto* rb = Box({0, 1.5f, 0}, 4.0f);
    auto* rec = rb->gameObject()->AddComponent<Recorder>();
    tw.StepUntil([&] { return !rec->events.empty(); }, 200, 0.02);
    ASSERT_EQ(rec->events.front(), "enter");
    // This refers into the recorder's vector, so it is read before the next steps, where another
    // enter could append to the vector and move its elements.
    const Collision& c = rec->collisions.front();
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
    // The ground has a collider but no Rigidbody, so the box is told of a null body.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_GT(c.contactCount(), 0);
    EXPECT_GT(c.impulse.y, 0.0f);  // the ground pushes the box up
    EXPECT_GT(c.GetContact(0).normal.y, 0.9f);
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    // Each side gets its own view of the same contact: the ground is given the box's body and its
    // mass of 4, and the impulse has the opposite sign.
    ASSERT_FALSE(groundRec->collisions.empty());
    EXPECT_EQ(groundRec->collisions.front().rigidbody, rb);
    EXPECT_FLOAT_EQ(groundRec->collisions.front().otherMass, 4.0f);
    EXPECT_LT(groundRec->collisions.front().impulse.y, 0.0f);

    Steps(10);
    EXPECT_EQ(rec->events.back(), "stay");
    // Ten steps are 0.2 s, in which a speed of 8 lifts the box about 1.4 units against gravity,
    // enough to end the contact on both sides.
    rb->SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(rec->events.back(), "exit");
    EXPECT_EQ(groundRec->events.back(), "exit");
}

TEST_F(PhysicsTest, TriggerFiresOncePerBodyAndSkipsObjectsSwitchedOffInTheSameStep) {
    auto* zone = GameObject::Create("Zone");
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({4, 4, 4});
    zc->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();

    // A body with two colliders enters as one.
    auto* body = GameObject::Create("Body");
    body->transform().SetPosition({0, 6, 0});
    body->AddComponent<BoxCollider>();
    // The child has a collider but no Rigidbody, so it counts as part of its parent's body and
    // must not cause a second enter.
    auto* second = GameObject::Create("Second", body);
    second->transform().SetLocalPosition({0.6f, 0, 0});
    second->AddComponent<SphereCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* bodyRec = body->AddComponent<Recorder>();
    // At speed 5 without gravity, 30 steps carry the body from y 6 to about 3, still above the
    // zone's top at 2. The next 80 steps carry it 8 further to about -5, in through the top and
    // out below -2.
    rb->SetVelocity({0, -5, 0});
    Steps(30);
    rb->SetVelocity({0, -5, 0});
    Steps(80);
    EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"tenter", "texit"}));
    EXPECT_EQ(bodyRec->events, (std::vector<std::string>{"tenter", "texit"}));
    ASSERT_EQ(bodyRec->triggerArgs.size(), 1u);
    EXPECT_EQ(bodyRec->triggerArgs[0], zc);

    // The zone switches the second visitor off when the first arrives in the same step.
    auto* a = Box({-1, 0, 0});
    auto* b = Box({1, 0, 0});
    for (auto* v : {a, b}) v->SetUseGravity(false);
    auto* aRec = a->gameObject()->AddComponent<Recorder>();
    auto* bRec = b->gameObject()->AddComponent<Recorder>();
    zoneRec->switchOffOnEnter = b->gameObject();
    // The first body's enter and exit are still in the log and would mix with the new visitors'
    // events.
    zoneRec->events.clear();
    Steps(2);
    EXPECT_EQ(aRec->events, std::vector<std::string>{"tenter"});
    // The overlap of b was found in the same step, yet its enter is dropped because the object is
    // inactive by the time its turn comes.
    EXPECT_TRUE(bRec->events.empty());
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

namespace {

// The empty body is enough: the mask depends on the override, not on what it does.
struct TriggerOnly : Component {
    void OnTriggerEnter(Collider*) override {}
};
// Adds no override itself, so its mask must come entirely from those it inherits.
struct DerivedRecorder : Recorder {};
// The override is private here because class members are private by default. Detection must not
// depend on being able to name the function from outside.
class PrivateStay : public Component {
    void OnCollisionStay(const Collision&) override {}
};

// Counts the callbacks it hears and destroys a neighbour when it first hears one.
struct Counter : Component {
    int enters = 0, stays = 0, exits = 0;
    Component* destroyOnEnter = nullptr;
    Rigidbody* disableOnEnter = nullptr;
    std::vector<Counter*>* heard = nullptr;  // outlives a destroyed counter
    void OnCollisionEnter(const Collision&) override {
        ++enters;
        // The list is shared between counters, so it shows the order of calls across components.
        // The entry is made before the actions below change the world.
        if (heard) heard->push_back(this);
        if (destroyOnEnter) DestroyImmediate(destroyOnEnter);
        if (disableOnEnter) disableOnEnter->SetEnabled(false);
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

}  // namespace

TEST(EventHandlers, AComponentIsKnownByTheCallbacksItOverrides) {
    EXPECT_EQ(EventHandlersOf<Component>(), 0);
    EXPECT_EQ(EventHandlersOf<BoxCollider>(), 0);
    EXPECT_EQ(EventHandlersOf<TriggerOnly>(), kHandlesTriggerEnter);
    EXPECT_EQ(EventHandlersOf<DerivedRecorder>(), kHandlesCollision | kHandlesTrigger);
    EXPECT_EQ(EventHandlersOf<PrivateStay>(), kHandlesCollisionStay);
}

TEST_F(PhysicsTest, AnObjectKnowsItsListenersAsComponentsComeAndGo) {
    auto* g = GameObject::Create("Listener");
    g->AddComponent<BoxCollider>();
    EXPECT_EQ(g->eventHandlers(), 0);
    auto* t = g->AddComponent<TriggerOnly>();
    auto* c = g->AddComponent<Counter>();
    // The object's mask is the union of its components' masks, so removing one component must
    // clear only the bits that no other component supplies.
    EXPECT_EQ(g->eventHandlers(), kHandlesTriggerEnter | kHandlesCollision);
    Destroy(c);
    Steps(1);
    EXPECT_EQ(g->eventHandlers(), kHandlesTriggerEnter);
    DestroyImmediate(t);
    Steps(1);
    EXPECT_EQ(g->eventHandlers(), 0);
}

// Pairs where nobody listens are kept only as keys; a listener that arrives mid-contact hears
// the contact go on, as it would have had it been there all along.
TEST_F(PhysicsTest, AListenerAddedDuringAContactHearsItStayAndEnd) {
    Ground();
    auto* rb = Box({0, 0.5f, 0});
    Steps(10);
    auto* counter = rb->gameObject()->AddComponent<Counter>();
    Steps(3);
    EXPECT_EQ(counter->enters, 0);
    // Stays go out once per step, so three steps give exactly three. The enter had passed before
    // the counter was added and is not replayed.
    EXPECT_EQ(counter->stays, 3);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(counter->exits, 1);
}

// A body of two colliders touching the ground with both: one contact, the points of both
// children, each naming its own collider.
TEST_F(PhysicsTest, ACompoundBodyReportsOneContactWithThePointsOfEveryTouchingChild) {
    auto* ground = Ground();
    auto* body = GameObject::Create("Body");
    body->transform().SetPosition({0, 2, 0});
    auto* left = GameObject::Create("Left", body);
    left->transform().SetLocalPosition({-1, 0, 0});
    auto* lc = left->AddComponent<BoxCollider>();
    auto* right = GameObject::Create("Right", body);
    right->transform().SetLocalPosition({1, 0, 0});
    auto* rc = right->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>();
    auto* rec = body->AddComponent<Recorder>();
    tw.StepUntil([&] { return !rec->collisions.empty(); }, 200, 0.02);
    Steps(20);
    // The children may land in different steps, but the second one joins the existing contact
    // instead of starting another.
    ASSERT_EQ(std::count(rec->events.begin(), rec->events.end(), "enter"), 1);
    rec->collisions.clear();
    rec->events.clear();
    // Record the next stay in full.
    struct Grab : Component {
        // A copy, so it can be read after the callback returns. Each stay overwrites it, leaving
        // the latest.
        Collision last;
        void OnCollisionStay(const Collision& c) override { last = c; }
    };
    auto* grab = body->AddComponent<Grab>();
    Steps(1);
    const Collision& c = grab->last;
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
    bool sawLeft = false, sawRight = false;
    for (const auto& p : c.contacts) {
        sawLeft |= p.thisCollider == lc;
        sawRight |= p.thisCollider == rc;
        EXPECT_GT(p.normal.y, 0.9f);
    }
    EXPECT_TRUE(sawLeft && sawRight) << c.contactCount() << " points";
}

// Callbacks change the world while events go out: a destroyed neighbour hears nothing more and
// the others still do; a body switched off ends its pairs silently.
TEST_F(PhysicsTest, CallbacksThatDestroyOrSwitchOffLeaveTheRestOfTheEventsSound) {
    Ground();
    auto* rb = Box({0, 0.6f, 0});
    std::vector<Counter*> heard;
    auto* first = rb->gameObject()->AddComponent<Counter>();
    // Placed between the other two so that the component list changes while callbacks are being
    // delivered along it.
    auto* doomed = rb->gameObject()->AddComponent<Counter>();
    auto* last = rb->gameObject()->AddComponent<Counter>();
    for (auto* c : {first, doomed, last}) c->heard = &heard;
    first->destroyOnEnter = doomed;
    tw.StepUntil([&] { return !heard.empty(); }, 200, 0.02);
    // Only addresses are compared, so the destroyed counter is never dereferenced.
    EXPECT_EQ(heard, (std::vector<Counter*>{first, last}));

    auto* other = Box({3, 0.6f, 0});
    auto* switcher = other->gameObject()->AddComponent<Counter>();
    switcher->disableOnEnter = other;
    tw.StepUntil([&] { return switcher->enters > 0; }, 200, 0.02);
    // Extra steps give a leftover pair the chance to send a late exit or a second enter.
    Steps(5);
    EXPECT_FALSE(other->enabled());
    EXPECT_EQ(switcher->enters, 1);
    EXPECT_EQ(switcher->exits, 0);
}
