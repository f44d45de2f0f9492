// The animation platform: two-bone IK, the other rig constraints, the camera rig and the
// animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/RigConstraints.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;
namespace Vec3 = engine::Vec3;

namespace {

// A straight chain root (origin) -> mid (0, -1, 0) -> tip (0, -2, 0), as a leg hangs.
struct Chain {
    // The chain doesn't free these objects. It needs a TestWorld set up before it, as in the tests
    // below.
    GameObject *root, *mid, *tip;
    Chain() {
        root = GameObject::Create("Root");
        mid = GameObject::Create("Mid", root);
        // Local to the parent: two offsets of -1 put the middle at y = -1 and the tip at y = -2,
        // so both bones have length 1 and the full reach is 2.
        mid->transform().SetLocalPosition({0, -1, 0});
        tip = GameObject::Create("Tip", mid);
        tip->transform().SetLocalPosition({0, -1, 0});
    }
    // Passes an identity target rotation with weight 0, so only the position goal and the hint
    // shape the result. The chain isn't reset, so each call starts from the pose that the last one
    // left.
    void Solve(const Vector3& target, const Vector3* hint, float posWeight = 1.0f) {
        engine::SolveTwoBoneIK(root->transform(), mid->transform(), tip->transform(), target, engine::Quat::identity,
                               hint, posWeight, 0.0f, 1.0f);
    }
    // Measured between world positions, so a solver that reached its target by moving a joint
    // instead of turning it would show up as a changed length.
    float UpperLength() const { return Vec3::Distance(root->transform().position(), mid->transform().position()); }
    float LowerLength() const { return Vec3::Distance(mid->transform().position(), tip->transform().position()); }
};

}  // namespace

TEST(TwoBoneIK, KnownPoses) {
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 hint;
        Vector3 tipAt;  // where the tip must end
    };
    // With a reach of 2, the first target lies at sqrt(1.2² + 0.6²), about 1.34, and the second at
    // about 1.41, so the tip must land on them. The last two lie at 5 and 4, so the tip must stop
    // 2 from the root in their direction.
    const Case cases[] = {
        {"reachable, bent toward the hint", {0, -1.2f, 0.6f}, {0, -1, 2}, {0, -1.2f, 0.6f}},
        {"reachable sideways", {1.0f, -1.0f, 0}, {2, 0, 0}, {1.0f, -1.0f, 0}},
        // Out of reach: the chain points at the target, fully stretched.
        {"out of reach", {0, -5, 0}, {0, -1, 1}, {0, -2, 0}},
        {"out of reach sideways", {4, 0, 0}, {0, 0, 1}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new world and chain for each case, so that every solve starts from the straight
        // hanging pose and not from the previous case's result.
        testing_support::TestWorld tw;
        Chain ch;
        ch.Solve(c.target, &c.hint);
        const Vector3 tip = ch.tip->transform().position();
        EXPECT_NEAR(Vec3::Distance(tip, c.tipAt), 0.0f, 2e-3f) << c.name;
        EXPECT_NEAR(ch.UpperLength(), 1.0f, 1e-4f) << c.name << ": bones keep their length";
        EXPECT_NEAR(ch.LowerLength(), 1.0f, 1e-4f) << c.name;
        // The knee lies on the plane through root, target and hint, on the hint's side.
        const Vector3 a = ch.root->transform().position();
        // The normal of the plane through root, target and hint. In the first case it is (-1.8, 0,
        // 0), so the knee's x must stay near 0. If target and hint lay on one line from the root,
        // the normal would vanish and no plane could be checked.
        const Vector3 n = Vec3::Cross(c.target - a, c.hint - a);
        if (Vec3::Magnitude(n) > 1e-4f) {
            const Vector3 knee = ch.mid->transform().position();
            // With a unit normal the dot product is the knee's distance from the plane.
            EXPECT_NEAR(Vec3::Dot(Vec3::Normalized(n), knee - a), 0.0f, 2e-3f) << c.name << ": knee on the hint plane";
            const Vector3 line = Vec3::Normalized(c.target - a);
            // Removes the part along the line from root to target. What is left shows to which
            // side the knee and the hint lie, and a positive dot product means the same side.
            const Vector3 kneeOff = Vec3::ProjectOnPlane(knee - a, line), hintOff = Vec3::ProjectOnPlane(c.hint - a, line);
            // A fully stretched chain has its knee on the line itself, where the remaining offset
            // is only rounding noise and its direction means nothing.
            if (Vec3::Magnitude(kneeOff) > 1e-3f) {
                EXPECT_GT(Vec3::Dot(kneeOff, hintOff), 0.0f) << c.name;
            }
        }
    }
}

TEST(TwoBoneIK, WeightBlendsTowardTheTargetAndRepeatedSolvesHold) {
    testing_support::TestWorld tw;
    Chain ch;
    const Vector3 hint{0, -1, 2};
    ch.Solve({0, -1, 1}, &hint, 0.0f);
    EXPECT_NEAR(Vec3::Distance(ch.tip->transform().position(), {0, -2, 0}), 0.0f, 1e-4f) << "weight 0 leaves the pose";
    // Each solve works on the pose of the one before, as it would frame after frame, so a small
    // error in a single solve would add up over the 50 rounds.
    for (int i = 0; i < 50; ++i) ch.Solve({0, -1, 1}, &hint);
    EXPECT_NEAR(Vec3::Distance(ch.tip->transform().position(), {0, -1, 1}), 0.0f, 2e-3f) << "no drift over frames";
}

TEST(RigConstraints, RigSolvesInOrderWithWeights) {
    testing_support::TestWorld tw;
    GameObject* rig = GameObject::Create("Rig");
    GameObject* a = GameObject::Create("A");
    GameObject* src = GameObject::Create("Source");
    // The source stands at x = 2 and is turned 90 degrees, while A starts unmoved, so at weight
    // 0.5 A must end at x = 1 and 45 degrees.
    src->transform().SetPositionAndRotation({2, 0, 0}, engine::Quat::Euler(0, 90, 0));
    auto* parent = rig->AddComponent<engine::MultiParentConstraint>();
    parent->constrainedObject = a;
    parent->sources = {{src, 1.0f}};
    // This is the weight of the whole constraint. The 1.0 in the sources list is the weight of
    // that single source.
    parent->weight = 0.5f;
    GameObject* eye = GameObject::Create("Eye");
    GameObject* look = GameObject::Create("Look");
    // Directly behind the eye, which starts out facing +Z. The aim therefore has to make a half
    // turn, and an eye that was never turned would fail the check with a dot product of -1.
    look->transform().SetPosition({0, 0, -5});
    auto* aim = rig->AddComponent<engine::MultiAimConstraint>();
    aim->constrainedObject = eye;
    aim->sources = {{look, 1.0f}};
    auto* builder = rig->AddComponent<engine::RigBuilder>();
    builder->layers = {parent, aim};
    // The builder solves its layers during the step, so the constraints must be listed before it.
    tw.Step();
    EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-4f) << "half weight: half way";
    EXPECT_NEAR(engine::Quat::Angle(a->transform().rotation(), engine::Quat::Euler(0, 45, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(Vec3::Dot(eye->transform().forward(), {0, 0, -1}), 1.0f, 1e-4f) << "the aim axis points at the source";
}

TEST(CameraRig, BrainShowsTheLiveCameraAndBlendsOnAChange) {
    testing_support::TestWorld tw;
    GameObject* cam = GameObject::Create("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    auto* brain = cam->AddComponent<engine::CameraBrain>();
    // Builds a virtual camera on its own object. The fields are set right after AddComponent, so
    // the brain sees the final priority at the next step.
    auto make = [](const char* name, int priority, Vector3 at, float fov) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition(at);
        auto* v = g->AddComponent<engine::VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    };
    auto* low = make("Low", 10, {0, 0, 0}, 40);
    auto* high = make("High", 20, {10, 0, 0}, 70);
    // Priority 20 beats 10. There is no earlier live camera to blend from, so after a single step
    // the real camera must already stand at x = 10 with the field of view of "High".
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
    EXPECT_NEAR(cam->transform().position().x, 10.0f, 1e-4f) << "the first camera cuts in";
    // Switching off the object takes "High" out of the choice, which leaves "Low" and starts a
    // blend.
    high->gameObject()->SetActive(false);
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    EXPECT_TRUE(brain->IsBlending());
    // One step into the blend the camera must have left x = 10 without having reached 0, which
    // rules out both a cut and a blend that hasn't begun.
    const float mid = cam->transform().position().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 10.0f);
    tw.StepSeconds(1.0);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(cam->transform().position().x, 0.0f, 1e-4f);
    // A tie goes to the camera activated last.
    auto* tie = make("Tie", 10, {0, 5, 0}, 50);
    // "Tie" has the same priority as "Low", so only the later activation can decide. The second of
    // stepping gives the change time to settle.
    tw.StepSeconds(1.0);
    EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
    // The limits are static and shared by all tests in the process. The maximum is first moved to
    // 70 so that Reset has something to undo, and the call also leaves the defaults in place for
    // later tests.
    engine::PlayerCameraLimits::thirdPersonMaxFov = 70.0f;
    engine::PlayerCameraLimits::Reset();
    EXPECT_FLOAT_EQ(engine::PlayerCameraLimits::thirdPersonMaxFov, 56.0f);
    EXPECT_FLOAT_EQ(engine::PlayerCameraLimits::thirdPersonMinFov, 38.0f);
}

TEST(CameraRig, FreeLookOrbitsBehindItsTargetAndShakesOnlyWithNoise) {
    testing_support::TestWorld tw;
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPositionAndRotation({5, 0, 5}, engine::Quat::Euler(0, 90, 0));  // facing +X
    GameObject* g = GameObject::Create("FreeLook");
    auto* fl = g->AddComponent<engine::FreeLookCamera>();
    fl->Follow = target;
    fl->LookAt = target;
    fl->yAxisValue = 0.5f;  // the middle orbit
    for (int i = 0; i < 3; ++i) fl->AddRigNoise(i);
    // UpdateState is called directly with its own time step, so the world isn't stepped. This
    // first call must land on the orbit at once, although positionDamping keeps its default here.
    engine::CameraState s = fl->UpdateState(0.02f);
    const auto& mid = fl->m_Orbits[1];
    // The target faces +X, so behind it means a smaller x: 5 minus the radius of the middle orbit,
    // with z unchanged at 5.
    EXPECT_NEAR(s.position.x, 5.0f - mid.m_Radius, 1e-3f) << "behind the target's heading";
    EXPECT_NEAR(s.position.y, mid.m_Height, 1e-3f);
    EXPECT_NEAR(s.position.z, 5.0f, 1e-3f);
    // The reference rotation is taken before the gains are raised, so that the angles measured
    // below come from the noise.
    const engine::CameraState calm = fl->UpdateState(0.02f);
    fl->GetRigNoise(1)->m_AmplitudeGain = 2.0f;
    fl->GetRigNoise(1)->m_FrequencyGain = 3.0f;
    float moved = 0.0f;
    // Takes the largest angle over 20 updates, 0.4 s in all, because noise may pass close to zero
    // in any single frame.
    for (int i = 0; i < 20; ++i) moved = std::max(moved, engine::Quat::Angle(fl->UpdateState(0.02f).rotation, calm.rotation));
    EXPECT_GT(moved, 0.2f) << "the middle orbit's noise shakes the camera";
}

TEST(CameraRig, FreeLookAxesOrbitAndRecentreOnlyWhileSwitchedOn) {
    testing_support::TestWorld tw;
    GameObject* target = GameObject::Create("Target");  // facing +Z
    GameObject* g = GameObject::Create("FreeLook");
    auto* fl = g->AddComponent<engine::FreeLookCamera>();
    fl->Follow = target;
    // Without damping the position is exactly the point on the orbit, so it can be compared with
    // the radius and height.
    fl->positionDamping = 0.0f;
    // Both recentring switches are turned off before the first update, since otherwise the axis
    // values set below could already be pulled back.
    fl->m_RecenterToTargetHeading.m_enabled = false;
    fl->m_YAxisRecentering.m_enabled = false;
    fl->xAxisValue = 90.0f;
    fl->yAxisValue = 1.0f;
    const engine::CameraState s = fl->UpdateState(0.02f);
    // The orbit index runs against the axis value: 1.0 is the top orbit at index 0, and 0.5 is the
    // middle one at index 1.
    const auto& top = fl->m_Orbits[0];
    // At 0 degrees the camera would stand behind the target on -Z. Turning that by 90 degrees
    // about the vertical axis moves it to -X, so x is minus the radius and z is 0.
    EXPECT_NEAR(s.position.x, -top.m_Radius, 1e-3f) << "a quarter turn about the target";
    EXPECT_NEAR(s.position.y, top.m_Height, 1e-3f) << "the top orbit";
    EXPECT_NEAR(s.position.z, 0.0f, 1e-3f);
    // Two seconds of updates. The exact float comparison after them would catch even a slight pull
    // on the axes.
    for (int i = 0; i < 100; ++i) fl->UpdateState(0.02f);
    EXPECT_FLOAT_EQ(fl->xAxisValue, 90.0f) << "switched off, the axes stay where the player put them";
    EXPECT_FLOAT_EQ(fl->yAxisValue, 1.0f);

    // Set away from 0.5, so that the last check can tell this centre from the middle orbit.
    fl->yAxisCentre = 0.4f;
    fl->m_RecenterToTargetHeading.m_enabled = true;
    fl->m_YAxisRecentering.m_enabled = true;
    fl->UpdateState(0.02f);
    EXPECT_LT(fl->xAxisValue, 90.0f);
    EXPECT_GT(fl->xAxisValue, 45.0f) << "eased back, not snapped";
    for (int i = 0; i < 300; ++i) fl->UpdateState(0.02f);  // 6 s of game time
    EXPECT_NEAR(fl->xAxisValue, 0.0f, 0.1f);
    EXPECT_NEAR(fl->yAxisValue, 0.4f, 1e-3f) << "back to its own centre";
}

TEST(Animator, StatesCrossFadesTriggersAndEnteredEvents) {
    testing_support::TestWorld tw;
    GameObject* g = GameObject::Create("Animated");
    auto* anim = g->AddComponent<engine::Animator>();
    // Both keys hold the same value, so a clip pins x for its whole second. The object's x then
    // shows the blend directly: 0 is all Idle, 10 is all Run.
    auto clip = [](const char* name, float x) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = 1.0f;
        c->bindings = {{"", engine::AnimatedProperty::PositionX, engine::AnimationCurve({{0, x, 0, 0}, {1, x, 0, 0}})}};
        return c;
    };
    // No state is chosen explicitly, so the first one added becomes the starting state.
    anim->AddState({"Idle", clip("Idle", 0.0f)});
    anim->AddState({"Run", clip("Run", 10.0f)});
    anim->AddParameter("go", engine::AnimatorParameterType::Trigger);
    anim->AddTransition({"Idle", "Run", {{"go", engine::AnimatorConditionMode::If, 0}}, 0.5f});
    std::vector<std::string> entered;
    // Subscribed before the first Advance, so that entering Idle at the start is recorded too.
    anim->stateEntered.Subscribe([&](std::string s) { entered.push_back(s); });
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("go");
    // Half of the 0.5 s cross-fade. The current state already names the destination while the pose
    // still lies between the two clips.
    anim->Advance(0.25f);
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_FALSE(anim->GetBool("go")) << "a trigger is used up by its transition";
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_GT(g->transform().localPosition().x, 0.0f);
    EXPECT_LT(g->transform().localPosition().x, 10.0f);
    // Brings the time since the trigger to 0.75 s, past the 0.5 s fade, so only Run is left in the
    // pose.
    anim->Advance(0.5f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(g->transform().localPosition().x, 10.0f, 1e-4f);
    // The pose is checked without another Advance, so Play must apply it itself and not wait for
    // the next update.
    anim->Play("Idle");
    EXPECT_NEAR(g->transform().localPosition().x, 0.0f, 1e-4f) << "Play cuts at once";
    // An unknown name is logged and leaves the current state alone. It raises no event either,
    // which is why the list below ends with the Idle from the valid Play.
    anim->Play("NoSuchState");
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(tw.log().Contains("has no state 'NoSuchState'"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Run", "Idle"}));
}
