/*
 * Builds small scenes from game objects, runs the simulation for a number of steps and then checks
 * where bodies come to rest or what raycasts hit. Setup comes first, and moved transforms are
 * followed by a step before they are queried. Together the tests cover shape sizes, mesh and child
 * colliders, triggers and layer filtering.
 */
#include "PhysicsFixture.h"

using namespace engine;

TEST_F(PhysicsTest, ShapesRestOnStaticGroundAtTheirSize) {
    Ground();
    struct Case {
        const char* name;
        float restY;
    };
    auto* box = Box({-6, 2, 0});
    auto* sphere = GameObject::Create("Sphere");
    sphere->transform().SetPosition({-3, 2, 0});
    sphere->AddComponent<SphereCollider>()->SetRadius(0.25f);
    sphere->AddComponent<Rigidbody>();
    auto* capsule = GameObject::Create("Capsule");
    capsule->transform().SetPosition({0, 3, 0});
    auto* cc = capsule->AddComponent<CapsuleCollider>();
    cc->SetRadius(0.3f);
    cc->SetHeight(2.0f);
    // Frozen rotation keeps the capsule upright. Lying on its side it would rest at its radius,
    // 0.3, and not at half its height, 1.0.
    capsule->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* hull = GameObject::Create("Hull");
    hull->transform().SetPosition({3, 2, 0});
    auto* mc = hull->AddComponent<MeshCollider>();
    // The base lies 0.2 below the origin, which sets the expected rest height. No triangles are
    // given, only the points for the convex shape.
    mc->SetMesh({{-1, -0.2f, -1}, {1, -0.2f, -1}, {1, -0.2f, 1}, {-1, -0.2f, 1}, {0, 0.2f, 0}}, {});
    mc->SetConvex(true);
    hull->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(sphere->transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(capsule->transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(hull->transform().position().y, 0.2f, 0.04f);
}

TEST_F(PhysicsTest, TriangleMeshGroundCarriesABodyAndScaleSizesShapes) {
    auto* g = GameObject::Create("MeshGround");
    // Both triangles are wound so that their normal points up: edges (20, 0, 20) and (20, 0, 0)
    // have the cross product (0, 400, 0).
    g->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                             {0, 2, 1, 0, 3, 2});
    auto* rb = Box({0, 2, 0});
    // Doubling the scale doubles the half height from 0.5 to 1, where the centre should rest.
    rb->transform().SetLocalScale({2, 2, 2});
    Steps(120);
    EXPECT_NEAR(rb->transform().position().y, 1.0f, 0.04f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndFollowTheirTransforms) {
    auto* root = GameObject::Create("Root");
    root->transform().SetPosition({0, 5, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    // A kinematic body ignores gravity, so the root stays at height 5 for the raycasts.
    rb->SetIsKinematic(true);
    auto* child = GameObject::Create("Part", root);
    child->AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), rb);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f));
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), rb);

    // Moving only the child must carry its shape along after a step: the ray at x = 0 then misses,
    // and the one at x = 3 hits.
    child->transform().SetLocalPosition({3, 0, 0});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f));
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), child);
}

TEST_F(PhysicsTest, TriggersNeverPushAndLayerMatrixSeparatesLayers) {
    Ground();
    auto* zone = GameObject::Create("Zone");
    zone->transform().SetPosition({0, 1, 0});
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({4, 2, 4});
    zc->SetIsTrigger(true);
    auto* falling = Box({0, 4, 0});
    // Placed at x = 5, clear of the trigger zone, which ends at x = 2.
    auto* ghost = Box({5, 2, 0});
    ghost->gameObject()->SetLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    Steps(150);
    EXPECT_NEAR(falling->transform().position().y, 0.5f, 0.03f);  // fell through the trigger onto the ground
    EXPECT_LT(ghost->transform().position().y, -2.0f);           // layer 9 ignores the ground's layer 0
    // The pair is asked for in reverse order, because ignoring works both ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
}
