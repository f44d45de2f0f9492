// Vectors and quaternions in the engine's left-handed, Y-up, Z-forward, degrees convention.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Math.h"

using namespace engine;

namespace {

// The tolerance applies to each component, not to the distance. A NaN component makes its
// comparison false, so it fails the check. Returning an AssertionResult lets EXPECT_TRUE print
// both vectors.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tol)))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same rotation).
testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolDegrees = 0.01f) {
    // For unit quaternions this is the rotation left over between a and b.
    const Quaternion d = glm::conjugate(a) * b;  // atan2 stays precise for tiny angles, acos does not
    // The vector part is the sine of half the angle and w its cosine. Taking |w| makes d and -d
    // agree and keeps the result within 0 to 180. For a 90 degree difference both are 0.7071,
    // atan2 gives 45 degrees, and doubling gives 90.
    const float angle = 2.0f * std::atan2(glm::length(Vector3(d.x, d.y, d.z)), std::fabs(d.w)) * Mathf::Rad2Deg;
    if (angle <= tolDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Compares angles across the wrap, so 359.99 and 0 are 0.01 apart.
float AngleDiff(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

}  // namespace

TEST(VectorTest, DirectionsAreLeftHandedYUpZForward) {
    // The cross product is the ordinary formula, (1, 0, 0) x (0, 1, 0) = (0, 0, 1). What makes the
    // system left-handed is that +Z means forward while X is right and Y is up.
    EXPECT_TRUE(Near(Vec3::Cross(Vec3::right, Vec3::up), Vec3::forward));
    EXPECT_TRUE(Near(Vec3::Cross(Vec3::up, Vec3::forward), Vec3::right));
    EXPECT_EQ(Vec3::back, -Vec3::forward);
    EXPECT_EQ(Vec3::left, -Vec3::right);
    EXPECT_EQ(Vec3::down, -Vec3::up);
    EXPECT_EQ(Vec3::one, Vector3(1.0f));
    EXPECT_EQ(Vec3::zero, Vector3(0.0f));
}

TEST(VectorTest, NormalizedTurnsTinyVectorsToZero) {
    struct Case { Vector3 in; Vector3 out; };
    // A vector of length 1e-6 becomes zero and not a unit vector along X: at that size the
    // direction is mostly rounding noise, and at exactly zero the division would give NaN.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -5}, {0, 0, -1}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Vec3::Normalized(c.in), c.out)) << c.in.x << "," << c.in.z;
    EXPECT_FLOAT_EQ(Vec3::Magnitude(Vector3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(Vec3::SqrMagnitude(Vector3(3, 4, 0)), 25.0f);
    EXPECT_FLOAT_EQ(Vec3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vec2::Normalized(Vector2(1e-7f, 0)), Vec2::zero);
}

TEST(VectorTest, AngleIsUnsignedDegreesAndZeroForDegenerate) {
    struct Case { Vector3 from, to; float degrees; };
    // Lengths don't matter, so {0, 0, 7} still lies at 0 degrees from forward. A zero vector has
    // no direction, and its angle is defined as 0 on either side.
    const Case cases[] = {
        {Vec3::right, Vec3::up, 90},   {Vec3::right, {1, 1, 0}, 45},   {Vec3::right, Vec3::left, 180},
        {Vec3::forward, {0, 0, 7}, 0}, {Vec3::zero, Vec3::up, 0},     {Vec3::up, Vec3::zero, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.degrees, 1e-3f);
}

TEST(VectorTest, SignedAngleIsPositiveTurningRightAboutUp) {
    struct Case { Vector3 from, to, axis; float degrees; };
    // The sign follows the cross product measured against the axis: forward x right is up, so the
    // angle is +90 about up and -90 about down. For opposite vectors the cross product vanishes,
    // and the result is +180.
    const Case cases[] = {
        {Vec3::forward, Vec3::right, Vec3::up, 90},    {Vec3::forward, Vec3::left, Vec3::up, -90},
        {Vec3::forward, Vec3::right, Vec3::down, -90}, {Vec3::forward, {1, 0, 1}, Vec3::up, 45},
        {Vec3::forward, {-1, 0, 1}, Vec3::up, -45},    {Vec3::forward, Vec3::back, Vec3::up, 180},
        {Vec3::forward, Vec3::forward, Vec3::up, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, c.axis), c.degrees, 1e-3f);
    // Height off the plane changes the size, not the sign.
    EXPECT_LT(Vec3::SignedAngle(Vec3::forward, {-1, 5, 1}, Vec3::up), -45.0f);
    // The size is the full angle in space: forward to (1, 5, 1) has cosine 1 / sqrt(27), about 79
    // degrees, where the flattened directions are only 45 apart.
    EXPECT_GT(Vec3::SignedAngle(Vec3::forward, {1, 5, 1}, Vec3::up), 45.0f);
    // In 2D a counterclockwise turn is positive, from right to up.
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::right, Vec2::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::up, Vec2::right), -90.0f, 1e-3f);
}

TEST(VectorTest, ProjectionsAndReflection) {
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Vec3::Project(v, Vec3::up), {0, 2, 0}));
    EXPECT_TRUE(Near(Vec3::Project(v, Vector3(0, 10, 0)), {0, 2, 0}));  // normal need not be unit
    // A zero normal projects to zero, and ProjectOnPlane below then returns v untouched, so the
    // two parts still add up to v.
    EXPECT_TRUE(Near(Vec3::Project(v, Vec3::zero), Vec3::zero));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vec3::up), {1, 0, 3}));
    // Neither the length nor the sign of the normal matters, because it enters the projection
    // twice and is divided by its squared length.
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vector3(0, -4, 0)), {1, 0, 3}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vec3::zero), v));
    // Reflection is v - 2 * dot(v, n) * n. Here the dot product is -1, so (1, -1, 0) + (0, 2, 0) =
    // (1, 1, 0).
    EXPECT_TRUE(Near(Vec3::Reflect(Vector3(1, -1, 0), Vec3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Vec3::Reflect(Vector3(2, 0, 0), Vec3::left), {-2, 0, 0}));
}

TEST(VectorTest, LerpMoveTowardsClampMagnitude) {
    const Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_TRUE(Near(Vec3::Lerp(a, b, 0.25f), {2.5f, 0, 0}));
    EXPECT_TRUE(Near(Vec3::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(Near(Vec3::Lerp(a, b, -1.0f), a));
    EXPECT_TRUE(Near(Vec3::LerpUnclamped(a, b, 2.0f), {20, 0, 0}));
    EXPECT_TRUE(Near(Vec3::LerpUnclamped(a, b, -0.5f), {-5, 0, 0}));

    EXPECT_TRUE(Near(Vec3::MoveTowards(a, b, 3.0f), {3, 0, 0}));
    EXPECT_TRUE(Near(Vec3::MoveTowards(a, b, 30.0f), b));
    // A negative step moves away from the target, in contrast to the clamped Lerp above.
    EXPECT_TRUE(Near(Vec3::MoveTowards(a, b, -2.0f), {-2, 0, 0}));
    // Start and target coincide, so there is no direction to divide out; the target must come back
    // and not NaN.
    EXPECT_TRUE(Near(Vec3::MoveTowards(b, b, 1.0f), b));

    // The length is 5, so the vector is scaled by 2.5 / 5. The next line shows that shorter
    // vectors aren't stretched to the limit.
    EXPECT_TRUE(Near(Vec3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude(Vector3(3, 4, 0), 6.0f), {3, 4, 0}));
    EXPECT_TRUE(Near(Vec3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), {2, 6, 12}));
    EXPECT_TRUE(Near(Vec3::Min(Vector3(1, 5, 3), Vector3(2, 3, 4)), {1, 3, 3}));
    EXPECT_TRUE(Near(Vec3::Max(Vector3(1, 5, 3), Vector3(2, 3, 4)), {2, 5, 4}));
}

TEST(VectorTest, RotateTowardsTurnsByAtMostTheStep) {
    // The angle limit is in radians, unlike the degrees used by Angle and SignedAngle, and the
    // last argument limits the change in length. The direction turns 45 of the 90 degrees while
    // the length goes from 2 to 3 on its way to 4.
    const Vector3 r = Vec3::RotateTowards(Vec3::forward * 2.0f, Vec3::right * 4.0f, Mathf::PI / 4.0f, 1.0f);
    EXPECT_NEAR(Vec3::Magnitude(r), 3.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, r, Vec3::up), 45.0f, 1e-3f);
    // 10 radians is far more than the quarter turn needed, so the turn stops at the target
    // direction.
    EXPECT_TRUE(Near(Vec3::RotateTowards(Vec3::forward, Vec3::right, 10.0f, 0.0f), Vec3::right));
    // Negative steps turn away, but stop pointing straight away.
    EXPECT_TRUE(Near(Vec3::RotateTowards(Vec3::forward, Vec3::right, -10.0f, 0.0f), Vec3::left));
}

TEST(VectorTest, SmoothDampConvergesWithoutOvershoot) {
    // The steps range from a normal frame to 0.5 s, which is longer than the 0.3 s smoothing time
    // and the hardest case for overshoot.
    const float dts[] = {1.0f / 60.0f, 0.02f, 0.1f, 0.5f};
    for (float dt : dts) {
        // vel is updated by SmoothDamp and must persist through the inner loop; a fresh pair for
        // each dt keeps the runs independent.
        Vector3 pos(0, 0, 0), vel(0, 0, 0);
        const Vector3 target(10, -4, 2);
        float lastDistance = Vec3::Distance(pos, target);
        for (float t = 0; t < 5.0f; t += dt) {
            pos = Vec3::SmoothDamp(pos, target, vel, 0.3f, dt);
            const float d = Vec3::Distance(pos, target);
            // The distance may not grow; the slack only absorbs rounding once the point has
            // practically arrived.
            ASSERT_LE(d, lastDistance + 1e-5f) << "dt " << dt;
            // Never past the target along the line of travel.
            ASSERT_GE(Vec3::Dot(target - pos, target), -1e-4f) << "dt " << dt;
            lastDistance = d;
        }
        EXPECT_LT(lastDistance, 1e-3f) << "dt " << dt;
    }
}

TEST(VectorTest, SmoothDampHonoursMaxSpeedAndPause) {
    Vector3 pos(0, 0, 0), vel(0, 0, 0);
    for (int i = 0; i < 10; ++i) pos = Vec3::SmoothDamp(pos, Vector3(100, 0, 0), vel, 0.1f, 2.0f, 0.1f);
    EXPECT_LE(pos.x, 2.0f + 1e-3f);  // one second at 2 units per second
    // The lower bound makes sure that the cap limits the speed without stalling the motion.
    EXPECT_GT(pos.x, 1.0f);

    Vector3 still(5, 5, 5), v(0, 0, 0);
    // Zero distance together with zero time is where 0 / 0 could slip in, through the direction or
    // through the velocity.
    const Vector3 out = Vec3::SmoothDamp(still, still, v, 0.3f, 0.0f);
    EXPECT_EQ(out, still);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST(QuaternionTest, EulerRotatesInEngineConvention) {
    struct Case { Vector3 euler, in, out; };
    // Positive yaw turns forward to the right, positive pitch tips forward down, and positive roll
    // lifts right towards up. In the last case pitch takes up to forward, then yaw takes forward
    // to right.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward, Vec3::right},  {{0, -90, 0}, Vec3::forward, Vec3::left},
        {{0, 180, 0}, Vec3::forward, Vec3::back},  {{0, 90, 0}, Vec3::right, Vec3::back},
        {{90, 0, 0}, Vec3::forward, Vec3::down},   {{-90, 0, 0}, Vec3::forward, Vec3::up},
        {{0, 0, 90}, Vec3::right, Vec3::up},       {{0, 0, 90}, Vec3::up, Vec3::left},
        // Z first, then X, then Y: up -> left (Z) -> left (X) -> forward (Y).
        {{0, 90, 90}, Vec3::up, Vec3::forward},
        {{90, 90, 0}, Vec3::forward, Vec3::down},  {{90, 90, 0}, Vec3::up, Vec3::right},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.in, c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // The rightmost factor acts first, so this product spells out roll, then pitch, then yaw.
    // Changing the order gives another rotation.
    EXPECT_TRUE(SameRotation(Quat::Euler(10, 20, 30),
                             Quat::AngleAxis(20, Vec3::up) * Quat::AngleAxis(10, Vec3::right) *
                                 Quat::AngleAxis(30, Vec3::forward)));
    // The constructor takes w first, so (1, 0, 0, 0) is the identity.
    EXPECT_TRUE(SameRotation(Quat::Identity(), Quaternion(1, 0, 0, 0)));
    // A zero axis names no rotation, whatever the angle, and gives the identity.
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(45, Vec3::zero), Quat::identity));
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case { Vector3 in, out; };
    // At pitch 90 yaw and roll turn about the same line, so only their difference survives: 30 -
    // 20 = 10. At pitch 270 they add up instead, 30 + 20 = 50. In both cases roll is reported as
    // 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{30, 45, 60}, {30, 45, 60}},     {{10, 350, 20}, {10, 350, 20}},
        {{80, 200, 300}, {80, 200, 300}}, {{300, 10, 170}, {300, 10, 170}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 720 + 15, 0}, {0, 15, 0}},   {{0, 180, 0}, {0, 180, 0}},
        {{100, 0, 0}, {80, 180, 180}},   // pitch past vertical comes back as the equivalent
        {{90, 30, 0}, {90, 30, 0}},      {{90, 30, 20}, {90, 10, 0}},      // straight down: roll folds into yaw
        {{270, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quat::Euler(c.in);
        const Vector3 e = Quat::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict: a full turn has to come back as 0, even when rounding
            // leaves an angle a hair below zero.
            EXPECT_LT(e[i], 360.0f);
            // The wrapped difference is needed because an expected 0 may come back as 359.99.
            EXPECT_LT(AngleDiff(e[i], c.out[i]), 0.05f) << "in " << c.in.x << "," << c.in.y << "," << c.in.z
                                                        << " axis " << i << " got " << e[i];
        }
        // Whichever triple is returned, it has to rebuild the same rotation.
        EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 0.05f));
    }
}

TEST(QuaternionTest, LookRotationTable) {
    struct Case { Vector3 forward, up, euler; };
    // Looking straight up or down leaves roll undefined when up is parallel to the view, and the
    // table expects pure pitch there. With right as the up vector, a roll of 270 carries up onto
    // right. A zero forward gives the identity.
    const Case cases[] = {
        {Vec3::forward, Vec3::up, {0, 0, 0}},   {Vec3::right, Vec3::up, {0, 90, 0}},
        {Vec3::left, Vec3::up, {0, 270, 0}},    {Vec3::back, Vec3::up, {0, 180, 0}},
        {{1, 0, 1}, Vec3::up, {0, 45, 0}},      {{0, -1, 1}, Vec3::up, {45, 0, 0}},
        {Vec3::down, Vec3::up, {90, 0, 0}},     {Vec3::up, Vec3::up, {270, 0, 0}},
        {Vec3::forward, Vec3::right, {0, 0, 270}},
        {Vec3::zero, Vec3::up, {0, 0, 0}},      {{0, 0, 5}, {0, 3, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quat::Euler(c.euler)))
            << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z;
        // A zero forward has no direction to compare with.
        if (c.forward != Vec3::zero) {
            EXPECT_TRUE(Near(q * Vec3::forward, Vec3::Normalized(c.forward)));
        }
        // SameRotation can't notice a wrong length, because atan2 depends only on the ratio of its
        // arguments, so unit length is checked separately.
        EXPECT_NEAR(std::sqrt(glm::dot(q, q)), 1.0f, 1e-5f);
    }
    // Without a second argument the world's up direction is used.
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::right), Quat::Euler(0, 90, 0)));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    struct Case { Quaternion a, b; float degrees; };
    // A quaternion and its negation are the same rotation, so their angle is 0 and not 360. The
    // last pair is 0.05 degrees apart but expected as 0: Angle reports very small differences as
    // none, and the 0.01 tolerance would catch a true 0.05.
    const Case cases[] = {
        {Quat::identity, Quat::Euler(0, 90, 0), 90},         {Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 20},
        {Quat::identity, Quat::Euler(0, 180, 0), 180},       {Quat::Euler(30, 0, 0), -Quat::Euler(30, 0, 0), 0},
        {Quat::Euler(0, 0, 30), Quat::Euler(0, 0, 75), 45},  {Quat::identity, Quat::Euler(0, 0.05f, 0), 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Quat::Angle(c.a, c.b), c.degrees, 0.01f);
}

TEST(QuaternionTest, FromToRotationTable) {
    struct Case { Vector3 from, to; };
    // The last three pairs are exact opposites. Their cross product is zero and gives no axis, so
    // some perpendicular axis has to be chosen.
    const Case cases[] = {
        {Vec3::forward, Vec3::right}, {Vec3::up, {1, 1, 0}},        {{0, 0, 3}, {0, -2, 0}},
        {Vec3::forward, Vec3::back},  {Vec3::up, Vec3::down},       {Vec3::right, Vec3::left},
    };
    for (const Case& c : cases) {
        // Only the landing direction is checked, since a half turn between opposite vectors has
        // many valid axes. Lengths are ignored, hence the normalising on both sides.
        EXPECT_TRUE(Near(Quat::FromToRotation(c.from, c.to) * Vec3::Normalized(c.from), Vec3::Normalized(c.to)));
    }
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::forward, Vec3::right), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::zero, Vec3::right), Quat::identity));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::up, Vec3::up), Quat::identity));
}

TEST(QuaternionTest, InterpolationTakesTheShortWayAndClamps) {
    const Quaternion a = Quat::identity, b = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1.0f / 3.0f), Quat::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 0.5f), a));
    // The negated end is the same rotation but lies on the far side in quaternion space. Without
    // flipping its sign the path would go the long way round, through 180 instead of 0. Lerp needs
    // the same flip.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Euler(0, 350, 0), -Quat::Euler(0, 10, 0), 0.5f), a));
    EXPECT_TRUE(SameRotation(Quat::Lerp(Quat::Euler(0, 350, 0), -Quat::Euler(0, 10, 0), 0.5f), a));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 5.0f), b));
    // As 4D vectors the ends are 60 degrees apart, so their plain average has length cos 30, about
    // 0.87. Lerp has to normalise it.
    const Quaternion mid = Quat::Lerp(a, Quat::Euler(0, 120, 0), 0.5f);
    EXPECT_NEAR(std::sqrt(glm::dot(mid, mid)), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(mid, Quat::Euler(0, 60, 0)));  // symmetric midpoint matches slerp
}

TEST(QuaternionTest, RotateTowardsAndInverse) {
    const Quaternion a = Quat::identity, b = Quat::Euler(0, 90, 0);
    // The step is in degrees here, unlike the radians of Vec3::RotateTowards.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 30.0f), Quat::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 100.0f), b));
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(b, b, 10.0f), b));
    // A negative step turns away from the target, to the far side of the start.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, -30.0f), Quat::Euler(0, -30, 0)));

    // Turning about all three axes at once makes a wrong component sign in the inverse show up.
    const Quaternion q = Quat::Euler(20, 130, -40);
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::identity));
    EXPECT_TRUE(Near(Quat::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
}
