// Bodies and colliders join and leave the simulation one by one: a car taken out of a pool and
// put back, a collider moved to another object, a body removed under its triggers.
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;

namespace {
// A car-like body: a box and a cabin on a child object, a trigger on another child.
struct Car {
    // Plain pointers to what the constructor creates. Copying a Car, as a growing vector does,
    // copies the pointers and makes no second car in the world.
    GameObject* root;
    Rigidbody* rb;
    BoxCollider *body, *cabin, *sensor;
    Car(const Vector3& at, const char* name) {
        root = GameObject::Create(name);
        root->transform().SetPosition(at);
        body = root->AddComponent<BoxCollider>();
        body->SetSize({2, 1, 4});
        auto* top = GameObject::Create("cabin", root);
        top->transform().SetLocalPosition({0, 1, 0});
        cabin = top->AddComponent<BoxCollider>();
        cabin->SetSize({1.6f, 1, 2});
        auto* s = GameObject::Create("sensor", root);
        sensor = s->AddComponent<BoxCollider>();
        sensor->SetIsTrigger(true);
        // Added last, so the body has to take in the three colliders already on the root and its
        // children.
        rb = root->AddComponent<Rigidbody>();
        rb->SetMass(1000);
    }
};

// The ray runs from 20 above the point to 20 below it, so the point's own height hardly matters. A
// miss returns a fresh hit.
RaycastHit Above(const Vector3& at) {
    RaycastHit hit;
    if (!Physics::Raycast(at + Vector3(0, 20, 0), {0, -1, 0}, hit, 40.0f)) return {};
    return hit;
}
Collider* HitFromAbove(const Vector3& at) { return Above(at).collider; }
}  // namespace

TEST_F(PhysicsTest, CarsTakenOutAndPutBackKeepTheirShapesAndLeaveTheOthersAlone) {
    Collider* ground = Ground()->GetComponent<BoxCollider>();
    std::vector<Car> cars;
    for (int i = 0; i < 3; ++i) cars.emplace_back(Vector3(static_cast<float>(i) * 10.0f, 1.0f, 0.0f), "car");
    Steps(60);
    // Taken once the cars have settled. The third car is never switched, so any drift from here
    // comes from the other two.
    const Vector3 restingOther = cars[2].root->transform().position();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        cars[0].root->SetActive(false);
        Steps(1);
        EXPECT_EQ(HitFromAbove({0, 0, 0}), ground) << "a car put back in the pool leaves nothing behind";
        // Moved while inactive and lifted to 1 again, so each round ends with a new drop of 0.5.
        cars[0].root->transform().SetPosition({0, 1, 0});
        // One car leaves and another joins with no step between, so a single step has to take both
        // changes.
        cars[1].root->SetActive(false);
        cars[0].root->SetActive(true);
        Steps(1);
        cars[1].root->SetActive(true);
        Steps(60);
        for (auto& car : cars) {
            EXPECT_EQ(car.body->attachedRigidbody(), car.rb);
            EXPECT_EQ(car.cabin->attachedRigidbody(), car.rb);
            EXPECT_EQ(car.sensor->attachedRigidbody(), car.rb);
            const Vector3 p = car.root->transform().position();
            // Half the height of the 1 high box. The cabin's centre is 1 above the root, so its
            // top lies near y = 2 and the ray meets it first.
            EXPECT_NEAR(p.y, 0.5f, 0.05f) << car.root->name() << " rests on the ground on its box";
            const RaycastHit top = Above(p);
            EXPECT_EQ(top.collider, car.cabin) << "the cabin is on top";
            EXPECT_EQ(top.rigidbody(), car.rb);
        }
        EXPECT_LT(glm::distance(cars[2].root->transform().position(), restingOther), 1e-3f)
            << "a car nobody touched stays where it rests";
    }
    // Three rounds of leaving and joining still count each car once; the ground is not among them.
    EXPECT_EQ(physics().bodyCount(), 3);
}

TEST_F(PhysicsTest, ACollidersBodyFollowsItsObjectToAnotherParent) {
    Ground();
    auto* rb = Box({0, 5, 0}, 1.0f, "carrier");
    auto* loose = GameObject::Create("loose");
    loose->transform().SetPosition({20, 0.5f, 0});
    auto* c = loose->AddComponent<SphereCollider>();
    Steps(2);
    ASSERT_EQ(c->attachedRigidbody(), nullptr);
    ASSERT_EQ(HitFromAbove({20, 0, 0}), c) << "static at first";

    loose->transform().SetParent(&rb->transform(), false);
    // Off to the side of the carrier's centre, so the ray down onto the sphere is not stopped by
    // the box.
    loose->transform().SetLocalPosition({0, 0, 1.5f});
    Steps(1);
    EXPECT_EQ(c->attachedRigidbody(), rb) << "under the body it joins its compound";
    EXPECT_NE(HitFromAbove({20, 0, 0}), c) << "and no longer stands where it was";
    Steps(60);
    EXPECT_EQ(HitFromAbove(loose->transform().position()), c) << "it fell with the body";

    loose->transform().SetParent(nullptr, true);
    // A place not used before, so a hit here cannot come from a shape left at x = 20.
    loose->transform().SetPosition({-20, 0.5f, 0});
    Steps(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr) << "a root again: static";
    EXPECT_EQ(HitFromAbove({-20, 0, 0}), c);
}

TEST_F(PhysicsTest, ATriggerOutlivesTheBodyItBelongedTo) {
    Ground();
    auto* rb = Box({0, 0.5f, 0}, 1.0f, "holder");
    auto* s = GameObject::Create("zone", rb->gameObject());
    auto* zone = s->AddComponent<SphereCollider>();
    zone->SetIsTrigger(true);
    // Large enough to rise above the box, so the ray from y = 10 enters the zone before it could
    // reach the box.
    zone->SetRadius(2.0f);
    Steps(2);
    ASSERT_EQ(zone->attachedRigidbody(), rb);
    // Destroys the component alone: the holder object and its child zone live on.
    DestroyImmediate(rb);
    Steps(1);
    EXPECT_EQ(zone->attachedRigidbody(), nullptr) << "no dangling body";
    RaycastHit hit;
    // Triggers are asked for explicitly here, since the hit wanted is the zone itself.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f, LayerMask::Everything, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}
