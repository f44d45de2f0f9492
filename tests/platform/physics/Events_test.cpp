#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    std::vector<Collider*> triggerArgs;
    GameObject* switchOffOnEnter = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("enter");
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision&) override {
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
    const Collision& c = rec->collisions.front();
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_GT(c.contactCount(), 0);
    EXPECT_GT(c.impulse.y, 0.0f);  // the ground pushes the box up
    EXPECT_GT(c.GetContact(0).normal.y, 0.9f);
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    ASSERT_FALSE(groundRec->collisions.empty());
    EXPECT_EQ(groundRec->collisions.front().rigidbody, rb);
    EXPECT_FLOAT_EQ(groundRec->collisions.front().otherMass, 4.0f);
    EXPECT_LT(groundRec->collisions.front().impulse.y, 0.0f);

    Steps(10);
    EXPECT_EQ(rec->events.back(), "stay");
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
    auto* second = GameObject::Create("Second", body);
    second->transform().SetLocalPosition({0.6f, 0, 0});
    second->AddComponent<SphereCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* bodyRec = body->AddComponent<Recorder>();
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
    zoneRec->events.clear();
    Steps(2);
    EXPECT_EQ(aRec->events, std::vector<std::string>{"tenter"});
    EXPECT_TRUE(bRec->events.empty());
    EXPECT_FALSE(b->gameObject()->activeSelf());
}
