// Joints between bodies: they hold the bodies together at the pose they joined in, within
// their limits, and survive either body leaving the simulation.
#include "platform/physics/Joint.h"

#include "PhysicsFixture.h"

using engine::Vector3;

namespace {
engine::Joint* Join(engine::Rigidbody* child, engine::Rigidbody* parent, engine::Joint::Kind kind,
                    const Vector3& anchor) {
    auto* j = child->gameObject()->AddComponent<engine::Joint>();
    j->kind = kind;
    j->connectedBody = parent;
    j->anchor = anchor;
    j->Attach();
    return j;
}
}  // namespace

TEST_F(PhysicsTest, JointedBodiesFallAndTumbleTogether) {
    Ground();
    float x = -5.0f;
    for (auto kind : {engine::Joint::Kind::ConeTwist, engine::Joint::Kind::SixDof}) {
        x += 10.0f;
        auto* a = Box({x, 3, 0}, 2.0f, "A");
        auto* b = Box({x, 4.2f, 0}, 1.0f, "B");
        auto* j = Join(b, a, kind, {0, -0.6f, 0});
        ASSERT_TRUE(j->attached());
        b->SetVelocity({3, 0, 0});  // a swing the joint must carry
        Steps(150);
        const Vector3 pa = a->transform().position(), pb = b->transform().position();
        EXPECT_LT(pa.y, 1.0f) << "fell to the ground";
        // The anchor point of B stays on A's joint point (0.6 above A's centre when joined).
        const Vector3 anchorOnB = b->transform().TransformPoint({0, -0.6f, 0});
        const Vector3 anchorOnA = a->transform().TransformPoint({0, 0.6f, 0});
        EXPECT_LT(engine::Vec3::Distance(anchorOnA, anchorOnB), 0.05f) << static_cast<int>(kind);
        (void)pb;
    }
}

TEST_F(PhysicsTest, AJointOutlivesABodyLeavingAndCanBeDestroyedAfterIt) {
    Ground();
    auto* a = Box({0, 3, 0}, 1.0f, "A");
    auto* b = Box({0, 4.2f, 0}, 1.0f, "B");
    auto* j = Join(b, a, engine::Joint::Kind::ConeTwist, {0, -0.6f, 0});
    Steps(5);
    a->gameObject()->SetActive(false);  // the body leaves the simulation: the joint lets go
    EXPECT_FALSE(j->attached());
    Steps(5);
    a->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_TRUE(j->attached()) << "joined again once both bodies are back";
    engine::DestroyImmediate(a->gameObject());
    Steps(5);  // no dangling constraint in the step
    EXPECT_FALSE(j->attached());
    engine::DestroyImmediate(b->gameObject());
    Steps(2);
}

TEST_F(PhysicsTest, AJointWithoutAConnectedBodyWarnsAndDoesNothing) {
    auto* a = Box({0, 3, 0});
    auto* j = a->gameObject()->AddComponent<engine::Joint>();
    EXPECT_FALSE(j->Attach());
    EXPECT_TRUE(tw.log().Contains("needs a body and another connected body"));
    Steps(3);
}
