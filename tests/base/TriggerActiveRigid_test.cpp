/*
 * Rides a floating body at a crate to test how a prop switches between dormant and loose. A
 * trigger zone around the crate loosens it when the tagged rider enters; a knock then shows the
 * effects and normally removes the zone, while a ride past without contact lets the crate settle
 * again. The fixture builds the scene and drives the rider at constant velocity, and Dormant and
 * Loose read the state from the two colliders and the body. Distances follow from the step length,
 * so changing speed, step count or start position can move a check to a point where the rider is
 * not yet in, or already out of, the zone.
 */
#include <gtest/gtest.h>

#include "base/TriggerActiveRigid.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class BreakablePropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The collision matrix is static state, so it is reset to keep settings from other tests
        // out of these contacts.
        Physics::ResetLayerCollisionMatrix();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, which puts the ground surface at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    }
    // Each step lasts 0.02 seconds, so 50 steps make one second and a rider at 6 m/s covers 0.12 m
    // per step.
    void Steps(int n) { tw.StepFrames(n, 0.02); }

    // A 1 m crate standing on the ground, its zone a 6 x 3 x 6 box around it, one effect.
    TriggerActiveRigid* Prop(const Vector3& at, bool withBody = false) {
        GameObject* prop = GameObject::Create("Crate");
        prop->transform().SetPosition(at + Vector3(0, 0.5f, 0));
        prop->AddComponent<BoxCollider>();
        // The body has to be there before OnValidate runs below, because that is where its mass is
        // taken over and the warning is given.
        if (withBody) prop->AddComponent<Rigidbody>()->SetMass(20.0f);
        GameObject* zoneObj = GameObject::Create("Zone", prop);
        auto* box = zoneObj->AddComponent<BoxCollider>();
        box->SetSize({6, 3, 6});
        auto* zone = zoneObj->AddComponent<TriggerActiveRigid>();
        // The member is overwritten by each call, so after several props it points at the effect
        // of the last one.
        effect = GameObject::Create("Dust", prop);
        zone->interactiveGameOjects.emplace_back(effect);
        zone->interactiveGameOjects.emplace_back(nullptr);  // an empty slot is skipped
        // Called by hand to do the editor's preparation; tests read the target it finds before
        // taking any step.
        zone->OnValidate();
        return zone;
    }
    // The bike stand-in: a floating body tagged at its root, its collider on a child.
    Rigidbody* Rider(const Vector3& at) {
        GameObject* root = GameObject::Create("Motor");
        // The tag is on the root while the collider that enters the zone is on an untagged child,
        // so the zone has to look beyond the collider's own object.
        root->SetTag("Player");
        root->transform().SetPosition(at);
        GameObject* col = GameObject::Create("Collider", root);
        col->AddComponent<SphereCollider>()->SetRadius(0.4f);
        auto* rb = root->AddComponent<Rigidbody>();
        rb->SetMass(200.0f);
        // Without gravity the rider keeps its height of 0.6, and with a radius of 0.4 it clears
        // the ground by 0.2.
        rb->SetUseGravity(false);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        return rb;
    }
    // Pushes the rider along at a steady speed for n steps.
    void Ride(Rigidbody* rb, const Vector3& v, int n) {
        for (int i = 0; i < n; ++i) {
            // Set again before every step, so that hitting the crate does not slow the rider for
            // good and the distances stay close to plan.
            rb->SetVelocity(v);
            Steps(1);
        }
    }
    static bool Dormant(TriggerActiveRigid* zone) {
        Rigidbody* rb = zone->rigidBody();
        // The zone's trigger is on and the crate's solid collider is off. A missing body also
        // counts as dormant, since a body is added only when the prop is loosened.
        return zone->activeCollider->enabled() && !zone->interactiveCollider->enabled() &&
               (!rb || (rb->isKinematic() && !rb->enabled()));
    }
    static bool Loose(TriggerActiveRigid* zone) {
        Rigidbody* rb = zone->rigidBody();
        // The exact reverse for the colliders, but here a body is required, enabled and not
        // kinematic.
        return !zone->activeCollider->enabled() && zone->interactiveCollider->enabled() && rb && !rb->isKinematic() &&
               rb->enabled();
    }

    testing_support::TestWorld tw;
    GameObject* effect = nullptr;
};

}  // namespace

TEST_F(BreakablePropTest, PreparedPropIsDormantWithoutABodyAndItsEffectsHidden) {
    auto* zone = Prop({0, 0, 0});
    Steps(1);
    EXPECT_EQ(zone->target.Get(), zone->gameObject()->parent());
    EXPECT_TRUE(zone->activeCollider->isTrigger());
    EXPECT_FALSE(zone->interactiveCollider->isTrigger());
    EXPECT_TRUE(Dormant(zone));
    EXPECT_EQ(zone->rigidBody(), nullptr);
    // A dormant prop costs the simulation no body at all.
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
    EXPECT_FALSE(effect->activeSelf());
    ASSERT_NE(zone->target->GetComponent<TriggerActiveRigidDeActive>(), nullptr);
    // The helper on the crate points back to its zone, which links the two objects in both
    // directions.
    EXPECT_EQ(zone->target->GetComponent<TriggerActiveRigidDeActive>()->triggerActiveRigid.Get(), zone);
}

TEST_F(BreakablePropTest, RidingThroughTheZoneWithoutTouchingLoosensThenSettlesTheProp) {
    auto* zone = Prop({0, 0, 0});
    // At x = 2.4 with a radius of 0.4 the rider spans 2.0 to 2.8: inside the zone, which reaches
    // 3, and clear of the crate, which ends at 0.5.
    Rigidbody* rider = Rider({2.4f, 0.6f, -8.0f});
    Steps(2);
    // 40 steps cover 4.8 m, from z = -8 to -3.2. The front of the sphere is then at -2.8, just
    // past the zone's edge at -3.
    Ride(rider, {0, 0, 6}, 40);  // into the zone, beside the crate
    ASSERT_TRUE(Loose(zone));
    // The crate had no body of its own, so the one added here gets the zone's default mass.
    EXPECT_FLOAT_EQ(zone->rigidBody()->mass(), 75.0f);
    Ride(rider, {0, 0, 6}, 20);
    // Resting on the ground is no knock.
    EXPECT_FALSE(zone->isImpacted);
    // In all 120 steps take the rider 14.4 m to z = 6.4, well clear of the far edge at 3.
    Ride(rider, {0, 0, 6}, 60);  // well past the zone
    EXPECT_TRUE(Dormant(zone));
    EXPECT_FALSE(zone->isImpacted);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(zone->IsAlive());
}

TEST_F(BreakablePropTest, FirstKnockShowsTheEffectsOnceAndRemovesTheZone) {
    auto* zone = Prop({0, 0, 0});
    // The zone is expected to be destroyed, so its object is held by a Ref, and the crate is
    // fetched now because zone cannot be used after the knock.
    Ref<GameObject> zoneObj = zone->gameObject();
    GameObject* crate = zone->target.Get();
    Rigidbody* rider = Rider({0, 0.6f, -8.0f});
    Steps(2);
    // At x = 0 the path leads straight into the crate; unhindered, 90 steps would carry the rider
    // from z = -8 to 2.8.
    Ride(rider, {0, 0, 6}, 90);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_FALSE(zoneObj);
    // The crate stays loose and was pushed along.
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_GT(crate->transform().position().z, 0.2f);
    // Later contacts find no zone and change nothing.
    effect->SetActive(false);
    Ride(rider, {0, 0, -6}, 20);
    Ride(rider, {0, 0, 6}, 40);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(BreakablePropTest, KeptZoneSurvivesTheKnockAndResetSettlesThePropWhereItLies) {
    auto* zone = Prop({0, 0, 0});
    zone->isImpactedDestroyThis = false;
    GameObject* crate = zone->target.Get();
    Rigidbody* rider = Rider({0, 0.6f, -8.0f});
    Steps(2);
    Ride(rider, {0, 0, 6}, 90);
    ASSERT_TRUE(zone->IsAlive());
    EXPECT_TRUE(zone->isImpacted);
    EXPECT_TRUE(effect->activeSelf());
    // Leaving after a knock keeps it loose.
    Ride(rider, {0, 0, 6}, 80);
    EXPECT_TRUE(Loose(zone));

    // Moved far away and stopped, so nothing touches the crate while it comes to rest during the
    // next three seconds.
    rider->gameObject()->transform().SetPosition({0, 0.6f, -60.0f});
    rider->SetVelocity({0, 0, 0});
    Steps(150);
    const Vector3 lying = crate->transform().position();
    zone->Reset();
    Steps(2);
    EXPECT_FALSE(zone->isImpacted);
    EXPECT_TRUE(Dormant(zone));
    // The body was added by the loosening, so Reset takes it away again, leaving the crate where
    // it lies and the effects visible.
    EXPECT_EQ(crate->GetComponent<Rigidbody>(), nullptr);
    EXPECT_LT(glm::length(crate->transform().position() - lying), 1e-3f);
    EXPECT_TRUE(effect->activeSelf());
    // A new loosening adds a new body.
    zone->ActiveRigid(true);
    EXPECT_TRUE(Loose(zone));
}

TEST_F(BreakablePropTest, EditorBodyIsKeptOutOfTheSimulationWithItsMassAndAWarning) {
    auto* zone = Prop({0, 0, 0}, /*withBody=*/true);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Please remove Rigidbody in Crate to improve Performance"));
    Steps(1);
    // The body's own mass replaces the default of 75, and the loosened prop below keeps it.
    EXPECT_FLOAT_EQ(zone->mass, 20.0f);
    ASSERT_NE(zone->rigidBody(), nullptr);
    EXPECT_TRUE(Dormant(zone));
    // The component still exists but is disabled, so the simulation holds no body until the prop
    // is loosened.
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
    zone->ActiveRigid(true);
    Steps(1);
    EXPECT_TRUE(Loose(zone));
    EXPECT_FLOAT_EQ(zone->rigidBody()->mass(), 20.0f);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
}

TEST_F(BreakablePropTest, OtherObjectsEnteringTheZoneChangeNothing) {
    auto* zone = Prop({0, 0, 0});
    Rigidbody* other = Rider({2.4f, 0.6f, -8.0f});
    other->gameObject()->SetTag("Traffic");
    Steps(2);
    // 60 steps cover 7.2 m and end at z = -0.8, well inside the zone, so only the changed tag
    // explains why nothing happens.
    Ride(other, {0, 0, 6}, 60);
    EXPECT_TRUE(Dormant(zone));
}

TEST_F(BreakablePropTest, GroupLoosensAndResetsTheZonesOfItsActiveBranches) {
    GameObject* group = GameObject::Create("Props");
    auto* a = Prop({0, 0, 0});
    auto* b = Prop({10, 0, 0});
    auto* hidden = Prop({20, 0, 0});
    a->target->transform().SetParent(&group->transform());
    b->target->transform().SetParent(&group->transform());
    hidden->target->transform().SetParent(&group->transform());
    hidden->target->SetActive(false);
    auto* g = group->AddComponent<GroupActiveRigid>();
    // Switched on again only after the group was added, yet the count stays at 2: the group
    // gathers its zones when it is added and does not look again.
    hidden->target->SetActive(true);
    EXPECT_EQ(g->count(), 2u);
    Steps(1);
    g->ActiveRigids();
    EXPECT_TRUE(Loose(a));
    EXPECT_TRUE(Loose(b));
    EXPECT_TRUE(Dormant(hidden));
    Steps(5);
    g->ResetRigids();
    Steps(1);
    EXPECT_TRUE(Dormant(a));
    EXPECT_TRUE(Dormant(b));
    // A zone destroyed since is skipped.
    Destroy(b->gameObject());
    Steps(1);
    g->ActiveRigids();
    EXPECT_TRUE(Loose(a));
}
