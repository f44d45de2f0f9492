// The rider's pose choice from the bike's state, and bad ragdoll input.
#include "BikeFixture.h"
#include "bike/BikeCustom.h"
#include "bike/BikerAnimationController.h"
#include "bike/RagdollActivator.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"

using TorquixBP_Pro::BikerAnimationController;
using engine::GameObject;
using engine::Vector3;

namespace {
// Where the controller sends the hip rig target this frame: its pose target, stepped until it
// has arrived.
GameObject* Settle(BikerAnimationController* c, int frames = 120) {
    // The count is fixed and nothing here checks arrival: 120 steps of 0.02 s give the pose 2.4 s
    // to blend. A caller that passes 10 sees the rig after only 0.2 s.
    for (int i = 0; i < frames; ++i) c->Step(0.02f);
    return c->hipTarget_rig.Get();
}
}  // namespace

TEST_F(BikeTest, RiderPosesFollowSpeedGroundAndReverse) {
    Spawn();
    auto* c = bike->GetComponentInChildren<BikerAnimationController>();
    ASSERT_NE(c, nullptr);
    c->SetEnabled(false);  // stepped by hand below
    // One row sets a bike state and names the pose it must lead to. vz is the speed along the
    // bike's own z axis, negative when rolling back. hip and foot are the targets the rig must
    // reach, and reverseGrip tells which right-hand target applies.
    struct Case {
        const char* name;
        float vz;
        bool grounded;
        bool burnout;
        GameObject* hip;
        GameObject* foot;
        bool reverseGrip;
    };
    // The rows bracket the switches: -0.3 is still idle while -1.0 reverses, and 5 and 20 fall on
    // either side of the high-speed pose. The burnout row repeats -1.0 so that only the flag can
    // explain the idle pose. The airborne row has zero speed, yet its foot takes the in-motion
    // target.
    const Case cases[] = {
        {"standing", 0.0f, true, false, c->hipIdleTarget.Get(), c->rightlegIdleTarget.Get(), false},
        {"rolling back slowly keeps idle", -0.3f, true, false, c->hipIdleTarget.Get(), c->rightlegIdleTarget.Get(), false},
        {"reversing", -1.0f, true, false, c->hipReverseTarget.Get(), c->rightlegReverseTarget.Get(), true},
        {"burnout creeping back keeps idle", -1.0f, true, true, c->hipIdleTarget.Get(), c->rightlegIdleTarget.Get(), false},
        {"normal speed", 5.0f, true, false, c->hipNormalSpeedTarget.Get(), c->rightlegInMotionTarget.Get(), false},
        {"high speed", 20.0f, true, false, c->hipHighSpeedTarget.Get(), c->rightlegInMotionTarget.Get(), false},
        {"in the air, slow", 0.0f, false, false, c->hipInAirTarget.Get(), c->rightlegInMotionTarget.Get(), false},
    };
    for (const Case& k : cases) {
        bike->SetEnabled(false);  // the pose reads the state set here
        bike->localBikeVelocity = {0.0f, 0.0f, k.vz};
        bike->bikeIsGrounded = k.grounded;
        bike->isDoingBurnout = k.burnout;
        bike->currentLeanAngle = 0.0f;
        GameObject* hip = Settle(c);
        // Positions are compared, not pointers, because the rig target is a separate object that
        // is moved onto the pose target. The 0.01 leaves room for the tail of the blend.
        EXPECT_LT(engine::Vec3::Distance(hip->transform().position(), k.hip->transform().position()), 0.01f) << k.name;
        if (k.foot != c->rightlegReverseTarget.Get()) {  // the reverse target keeps stepping
            EXPECT_LT(engine::Vec3::Distance(c->rightLegTarget_rig->transform().position(), k.foot->transform().position()), 0.01f)
                << k.name;
        }
        GameObject* grip = k.reverseGrip ? c->rightHandReverseTarget.Get() : c->rightHandTarget.Get();
        EXPECT_LT(engine::Vec3::Distance(c->rightHandTarget_rig->transform().position(), grip->transform().position()), 1e-4f)
            << k.name;
        // The expected flag comes from the hip column, so it is true for the "reversing" row
        // alone.
        EXPECT_EQ(c->ReversePose(), k.hip == c->hipReverseTarget.Get()) << k.name;
    }
    // Knees open outward with the lean, the factor stopping at full lean.
    const float maxLean = bike->bikeSettings.maxLeanAngle;
    // At half lean L is 0.5 and the offset is 0.5 * 0.5 = 0.25 of maxKneeOffset. At minus twice
    // the full lean L is 2 but the second factor stops at 1, giving 2 * maxKneeOffset. The
    // negative lean also shows that the side of the lean does not matter, since L is an absolute
    // value.
    for (float lean : {maxLean * 0.5f, -maxLean * 2.0f}) {
        bike->currentLeanAngle = lean;
        Settle(c);
        const float L = std::abs(lean / maxLean);
        const float s = L * c->maxKneeOffset * std::min(L, 1.0f);
        // The hints are measured from their initial local positions and move by equal amounts in
        // opposite directions, right towards +x and left towards -x.
        EXPECT_NEAR(c->rightLegHint_rig->transform().localPosition().x - c->rightLegHint_InitalPos.x, s, 1e-3f) << lean;
        EXPECT_NEAR(c->leftLegHint_rig->transform().localPosition().x - c->leftLegHint_InitalPos.x, -s, 1e-3f) << lean;
    }
    // The hip roll fades with the steer input; the spine roll follows the lean alone.
    bike->currentLeanAngle = -maxLean;
    bike->CurrentSteerInput = 1;
    // Ten steps bring the hip roll near its full value, so the fade below starts from a real roll
    // and not from zero.
    Settle(c, 10);
    EXPECT_NEAR(c->leanRotOffsetForHip.z, -c->maxHipRotOffset, 0.5f);
    bike->CurrentSteerInput = 0;
    // The lean stays at full while the steer input is zero. That separates the two rolls: after
    // 0.6 s the hip is back near 0 and the spine still holds its whole offset.
    Settle(c, 30);
    EXPECT_NEAR(c->leanRotOffsetForHip.z, 0.0f, 0.05f);
    EXPECT_NEAR(c->leanRotOffsetForSpine.z, -c->maxSpineRotOffset, 1e-4f);
}

TEST_F(BikeTest, InTheGarageTheRiderHoldsStill) {
    Spawn(0, /*mainState=*/true);
    // The argument lets the search reach inactive objects; the controller's own object is off
    // here, as checked below.
    auto* c = bike->GetComponentInChildren<BikerAnimationController>(true);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->gameObject()->activeSelf()) << "its own object is off";
    EXPECT_TRUE(c->gameObject()->parent()->activeInHierarchy()) << "the rider is still shown";
}

TEST_F(BikeTest, BadRagdollAndPartInputKeepTheBikeRideable) {
    // The two prefab paths fail in different ways: this one resolves to an object with nothing to
    // pose, while the dummy bike's path has no template at all. Each must leave its own message in
    // the log.
    engine::Templates::Register("Test/NoBones.prefab", [](GameObject* parent) {
        return GameObject::Create("NoBones", parent);  // no animator, no bodies
    });
    Spawn();
    auto* r = bike->GetComponent<TorquixBP_Pro::RagdollActivator>();
    r->characterRagdollPrefab = "Test/NoBones.prefab";
    r->dummyBikePrefab = "Test/NoSuchTemplate.prefab";
    r->ForceActivateRagdoll();
    Steps(2);
    EXPECT_TRUE(tw.log().Contains("'NoBones' has no bones to pose"));
    EXPECT_TRUE(tw.log().Contains("no template at 'Test/NoSuchTemplate.prefab'"));
    EXPECT_TRUE(tw.log().Contains("has no hips; the camera stays put"));
    // The reset has to come between the forced ragdoll and the ride, so that the throttle below
    // acts on a bike that is back in use.
    r->ResetBike();
    auto* custom = bike->GetComponent<BikeCustom>();
    // 99999999999 is larger than a 32-bit int can hold (2147483647), so this covers a number that
    // overflows as well as one without a part. The -4 below covers a negative index.
    custom->LoadRimF("rim_x_99999999999_f");  // a number no part has
    custom->LoadSkin(-4);
    Hold(engine::KeyCode::UpArrow);
    Seconds(1.0);
    EXPECT_GT(Vz(), 3.0f) << "the bike rides on";
}
