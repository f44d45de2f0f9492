/*
 * Checks raycasts and sphere overlaps against colliders at known positions. No test here steps the
 * world, so new colliders, moved transforms and changed layers must be visible to a query straight
 * away.
 */
#include "PhysicsFixture.h"

using namespace engine;

TEST_F(PhysicsTest, RaycastReportsDistancePointNormalAndCollider) {
    auto* ground = Ground();
    RaycastHit hit;
    // The ray starts at y 5 and the ground's top is at 0, so the hit is 5 away; a limit of 4.9
    // stops 0.1 short.
    ASSERT_TRUE(Physics::Raycast({1, 5, 2}, {0, -1, 0}, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, {0, -1, 0}, hit, 4.9f));  // too short
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, {0, 1, 0}, hit, 10.0f));   // pointing away
}

TEST_F(PhysicsTest, RaycastHonoursMaskTriggersAndTheCastersOwnBody) {
    Ground();
    auto* own = Box({0, 2, 0});
    own->SetIsKinematic(true);
    auto* trig = GameObject::Create("Trigger");
    trig->transform().SetPosition({0, 4, 0});
    trig->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* masked = Box({0, 6, 0});
    masked->SetIsKinematic(true);
    masked->gameObject()->SetLayer(5);

    // From the top, the ray meets the layer 5 box at 6, the trigger at 4, own at 2 and the ground.
    // Each query below changes one filter, which moves the first hit to another of them.
    const Vector3 from{0, 10, 0}, down{0, -1, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, down, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), masked->gameObject());
    ASSERT_TRUE(Physics::Raycast(from, down, hit, 20.0f, ~LayerMask::Of(5)));
    EXPECT_EQ(hit.collider->gameObject(), own->gameObject());  // trigger skipped
    ASSERT_TRUE(Physics::Raycast(from, down, hit, 20.0f, ~LayerMask::Of(5), QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject(), trig);
    // Passing own leaves that body out, so the ray goes on through it to the ground.
    ASSERT_TRUE(Physics::Raycast(from, down, hit, 20.0f, ~LayerMask::Of(5), QueryTriggerInteraction::Ignore, own));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");

    auto all = Physics::RaycastAll(from, down, 20.0f, LayerMask::Everything, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider->gameObject(), masked->gameObject());
    EXPECT_EQ(all[1].collider->gameObject(), trig);
    EXPECT_EQ(all[2].collider->gameObject(), own->gameObject());
    EXPECT_EQ(all[3].collider->gameObject()->name(), "Ground");
    // Strictly increasing distances show that the hits are sorted nearest first.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersOnTheMask) {
    auto* a = Box({0, 10, 0});
    auto* b = Box({1.2f, 10, 0});
    auto* far = Box({10, 10, 0});
    b->gameObject()->SetLayer(3);
    for (auto* rb : {a, b, far}) rb->SetIsKinematic(true);
    // The sphere covers x 0.1 to 1.1, reaching into the boxes centred at 0 and 1.2 but not the one
    // at 10.
    auto found = Physics::OverlapSphere({0.6f, 10, 0}, 0.5f);
    EXPECT_EQ(found.size(), 2u);
    found = Physics::OverlapSphere({0.6f, 10, 0}, 0.5f, ~LayerMask::Of(3));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), a->gameObject());
    EXPECT_TRUE(Physics::OverlapSphere({5, 10, 0}, 1.0f).empty());
}

TEST_F(PhysicsTest, RaysOnALargeBoxAreExactFarFromItsCentre) {
    auto* g = GameObject::Create("Field");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({5000, 1, 5000});
    // Even 2400 lies inside the half side of 2500. Floats near 2400 are about 0.00024 apart,
    // coarser than the tolerance below, so the distance must not pick up rounding from z.
    for (float z : {0.0f, 67.0f, 480.0f, 2400.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({3, 0.6f, z}, {0, -1, 0}, hit, 1.0f)) << z;
        EXPECT_NEAR(hit.distance, 0.6f, 1e-4f) << z;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f) << z;
    }
}
