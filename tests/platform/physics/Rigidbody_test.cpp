/*
 * Checks how bodies respond to gravity, forces, velocity and transform writes, sleep and
 * deactivation. The tests write to a body, advance the world in fixed steps of 0.02 s and compare
 * the result with values worked out by hand. Forces and transform writes are read back after a
 * step, whereas waking a sleeping body must show at once.
 */
#include <cmath>
#include <iterator>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;

TEST_F(PhysicsTest, OneBulletStepPerFixedStepAndBodiesWriteTheirTransforms) {
    auto* rb = Box({0, 10, 0});
    tw.Step(0.02);
    // Counting from here leaves out the first step, so the difference covers the long frame alone:
    // 0.1 / 0.02 = 5.
    const long long before = physics().stepCount();
    tw.Step(0.1);  // five fixed steps
    EXPECT_EQ(physics().stepCount() - before, 5);
    const int steps = 50;
    Steps(steps);
    // Free fall, integrated by semi-implicit Euler: close to y0 - g t^2 / 2.
    const float t = 0.02f * static_cast<float>(physics().stepCount());
    // With 1 + 5 + 50 = 56 steps, t is 1.12 s and the formula gives a fall of about 6.15.
    // Semi-implicit Euler falls about 0.11 further, which the tolerance allows.
    EXPECT_NEAR(rb->transform().position().y, 10.0f - 0.5f * 9.81f * t * t, 0.25f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * t, 0.05f);
}

TEST_F(PhysicsTest, TransformWriteTeleportsTheBody) {
    auto* rb = Box({0, 10, 0});
    Steps(10);
    rb->transform().SetPosition({5, 20, 0});
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-4f);  // the simulation hears of it at the next step
    Steps(1);
    EXPECT_NEAR(rb->transform().position().x, 5.0f, 1e-4f);
    // Even at the speed gained over eleven steps, about 2.2, one step falls only 0.04, so the body
    // stays above 19.9.
    EXPECT_GT(rb->transform().position().y, 19.9f);
}

struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  // after one 0.02 s step, force 10 along x on mass 2
};

// Combines the world fixture with a parameter, so the test body runs once per ForceCase, each time
// in a new world.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByMode) {
    auto* rb = Box({0, 10, 0}, 2.0f);
    rb->SetUseGravity(false);
    Steps(1);
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

// Force and Impulse divide by the mass of 2, while Force and Acceleration scale with the 0.02 s
// step. The expected speeds are therefore 0.1, 0.2, 5 and 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsTest, ForceAtPositionSpinsAndPointVelocityFollows) {
    auto* rb = Box({0, 10, 0});
    rb->SetUseGravity(false);
    Steps(1);
    // The push along z acts 1 unit along x from the centre, so it turns the body about y as well
    // as moving it. An impulse of 1 on mass 1 gives the centre a speed of 1.
    rb->AddForceAtPosition({0, 0, 1}, {1, 10, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(std::abs(rb->angularVelocity().y), 0.1f);
    const Vector3 centre = rb->GetPointVelocity(rb->position());
    const Vector3 edge = rb->GetPointVelocity(rb->position() + Vector3(1, 0, 0));
    EXPECT_NEAR(centre.z, 1.0f, 1e-3f);
    EXPECT_GT(edge.z, centre.z);  // the pushed side moves faster

    auto* locked = Box({5, 10, 0});
    locked->SetUseGravity(false);
    locked->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(1);
    // The same off-centre push: frozen rotation discards the spin but must keep the full linear
    // speed of 1.
    locked->AddForceAtPosition({0, 0, 1}, {6, 10, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_NEAR(glm::length(locked->angularVelocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(locked->velocity().z, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicKeepsItsMassAndIgnoresGravityAndForces) {
    auto* rb = Box({0, 10, 0}, 300.0f);
    rb->SetIsKinematic(true);
    Steps(10);
    EXPECT_FLOAT_EQ(rb->mass(), 300.0f);
    // On a dynamic body this would mean 100 units per second, or 10 units over the next five
    // steps.
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().x, 0.0f, 1e-5f);
    // A move carries the kinematic body there, with the move's velocity.
    rb->MovePosition({1, 10, 0});
    Steps(1);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 1e-4f);
    // Moving 1 unit within one step of 0.02 s is a speed of 50.
    EXPECT_NEAR(rb->velocity().x, 1.0f / 0.02f, 0.1f);
}

TEST_F(PhysicsTest, NonFiniteWritesAreRefusedWithAWarning) {
    auto* rb = Box({0, 10, 0});
    rb->SetUseGravity(false);
    Steps(1);
    rb->AddForce({NAN, 0, 0});
    rb->SetVelocity({INFINITY, 0, 0});
    rb->AddForceAtPosition({1, 0, 0}, {NAN, 0, 0});
    // A NaN or infinity that got into the body would spread to its position here. Each of the
    // three refused writes must also log its own warning.
    Steps(2);
    EXPECT_TRUE(std::isfinite(rb->transform().position().x));
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
    EXPECT_GE(tw.log().Count("non-finite"), 3u);
}

TEST_F(PhysicsTest, SleepingBodyWakesOnVelocityWrite) {
    Ground();
    auto* rb = Box({0, 0.5f, 0});
    Steps(200);
    // The rest proves nothing unless the body really fell asleep, so the test stops here if it
    // didn't.
    ASSERT_TRUE(rb->IsSleeping());
    rb->SetVelocity({0, 5, 0});
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    // Five steps at an initial speed of 5 raise the body by about 0.44, from 0.5 to 0.94.
    EXPECT_GT(rb->transform().position().y, 0.8f);
}

TEST_F(PhysicsTest, EveryForceAndVelocityWriteWakesASleepingBody) {
    struct Write {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(Rigidbody*);
    };
    const Write writes[] = {
        {"SetVelocity", [](Rigidbody* rb) { rb->SetVelocity({0, 5, 0}); }},
        {"SetAngularVelocity", [](Rigidbody* rb) { rb->SetAngularVelocity({0, 3, 0}); }},
        {"AddForce", [](Rigidbody* rb) { rb->AddForce({0, 5, 0}, ForceMode::VelocityChange); }},
        {"AddForceAtPosition",
         [](Rigidbody* rb) { rb->AddForceAtPosition({0, 5, 0}, rb->position() + Vector3(0.2f, 0, 0), ForceMode::Impulse); }},
        {"AddTorque", [](Rigidbody* rb) { rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange); }},
    };
    Ground();
    std::vector<Rigidbody*> bodies;
    // One body per write, 4 units apart, so that waking one doesn't disturb its neighbours.
    for (size_t i = 0; i < std::size(writes); ++i) bodies.push_back(Box({static_cast<float>(i) * 4.0f, 0.5f, 0}));
    Steps(200);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(writes[i].name);
        ASSERT_TRUE(bodies[i]->IsSleeping());
        writes[i].apply(bodies[i]);
        EXPECT_FALSE(bodies[i]->IsSleeping());
    }
    Steps(2);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(writes[i].name);
        const Vector3 v = bodies[i]->velocity(), w = bodies[i]->angularVelocity();
        // Adding both speeds lets one check cover linear and angular writes. Two steps of gravity
        // alone would give only about 0.4, below the limit.
        EXPECT_GT(glm::length(v) + glm::length(w), 0.5f);  // the write took effect after waking
    }
}

TEST_F(PhysicsTest, DeactivatedObjectLeavesTheWorldAndReturnsAtItsLastPose) {
    Ground();
    auto* rb = Box({0, 3, 0});
    Steps(10);
    const Vector3 last = rb->transform().position();
    rb->gameObject()->SetActive(false);
    // The ground is still there but has no Rigidbody, so it doesn't count.
    EXPECT_EQ(physics().bodyCount(), 0);
    RaycastHit hit;
    // The ray may still hit the ground. The collider is read only after a hit, because && stops at
    // a miss.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f, LayerMask::Everything) &&
                 hit.collider->gameObject() == rb->gameObject());
    Steps(20);
    rb->gameObject()->SetActive(true);
    // Read before any step, so this is the restored pose itself: the 20 steps spent inactive must
    // not have moved it.
    EXPECT_NEAR(rb->position().y, last.y, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb->transform().position().y, last.y, 0.05f);  // falls on from there
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), rb->gameObject());
}
