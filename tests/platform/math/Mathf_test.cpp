// Scalar helpers, colours, rects, curves and the seeded random stream.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/math/Math.h"

using namespace engine;

TEST(MathfTest, AngleHelpers) {
    struct Case { float a, b, delta; };
    // The delta lies above -180 and up to 180, so a half turn is +180 from either side. 0 to 190
    // is shorter backwards, hence -170, and whole turns drop out: 720 to 30 gives 30.
    const Case deltas[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 190, -170}, {720, 30, 30}, {0, -180, 180}, {-90, 90, 180},
    };
    for (const Case& c : deltas) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.delta) << c.a << " -> " << c.b;

    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);  // through 360, not back through 180
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
    // t is clamped to 1, so this stops at 90 and doesn't run on to 180.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 2.0f), 90.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // A step longer than the remaining 20 degrees returns the target as it was passed in, 10 and
    // not the equivalent 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f);
}

TEST(MathfTest, RepeatAndPingPong) {
    struct Case { float t, length, out; };
    // Repeat is a floored modulo, so negative input still lands in range: -1 + 3 = 2 and -7.5 + 10
    // = 2.5. A full length wraps to 0, and a zero length gives 0 instead of NaN.
    const Case repeats[] = {{-1, 3, 2}, {7, 3, 1}, {3, 3, 0}, {0.5f, 3, 0.5f}, {-3, 3, 0}, {-7.5f, 5, 2.5f}, {5, 0, 0}};
    for (const Case& c : repeats) EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.out) << c.t << " % " << c.length;
    // A triangle wave with a period of twice the length: with length 2, t = 3 folds back to 4 - 3
    // = 1, and negative t mirrors, so -1 gives 1.
    const Case pingPongs[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {4.5f, 2, 0.5f}};
    for (const Case& c : pingPongs) EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.out) << c.t;
}

TEST(MathfTest, LerpsClampAndInverse) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 3.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25.0f);
    struct Case { float a, b, v, t; };
    // InverseLerp clamps to 0..1 and accepts a falling range: (12.5 - 20) / (10 - 20) = 0.75.
    // Equal ends give 0, as there is no width to divide by.
    const Case inverse[] = {{10, 20, 15, 0.5f}, {10, 20, 30, 1}, {10, 20, 0, 0}, {20, 10, 12.5f, 0.75f}, {5, 5, 5, 0}};
    for (const Case& c : inverse) EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.v), c.t);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, then scaled by the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    // The third argument is a distance, not a fraction, and a step longer than the gap stops on
    // the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(10, 0, 3), 7.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 20), 10.0f);
}

TEST(MathfTest, RoundingSignAndApproximately) {
    struct Case { float in; int round, floor, ceil; };
    // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values beyond the int
    // range saturate and NaN gives 0; a bare cast of such floats to int is undefined behaviour.
    const Case cases[] = {
        {2.5f, 2, 2, 3},    {3.5f, 4, 3, 4},    {-2.5f, -2, -3, -2}, {0.5f, 0, 0, 1},  {1.4f, 1, 1, 2},
        {1.6f, 2, 1, 2},    {-1.6f, -2, -2, -1}, {2.0f, 2, 2, 2},     {-0.0f, 0, 0, 0},
        {1e20f, INT_MAX, INT_MAX, INT_MAX},     {-1e20f, INT_MIN, INT_MIN, INT_MIN}, {NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
    // A zero of either sign counts as positive, so the result is usable as a direction and isn't
    // 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(0.001f), 1.0f);

    // The tolerance grows with the operands: a gap of about 1e-4 passes near 1000, while 1e-6 is
    // too much next to 0. 1e-45f becomes the smallest denormal float and still has to count as
    // equal to 0.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case { float from, to, smoothTime, dt; };
    // The third case steps 0.5 s with a smoothing time of 0.1, where a naive integration step
    // could jump past the target. The last has a smoothing time of 0, which must not end in a
    // division by zero.
    const Case cases[] = {
        {0, 10, 0.3f, 1.0f / 60}, {10, 0, 0.3f, 1.0f / 60}, {0, 10, 0.1f, 0.5f}, {-5, 5, 1.0f, 0.02f}, {0, 1, 0, 0.02f},
    };
    for (const Case& c : cases) {
        // v is the damper's memory: SmoothDamp updates it through the reference, so it has to
        // carry over between steps and start afresh for each case.
        float x = c.from, v = 0;
        // Multiplying by the direction lets the same two checks serve rising and falling cases
        // such as 10 to 0.
        const float dir = Mathf::Sign(c.to - c.from);
        float last = x;
        // Ten simulated seconds are ten times the longest smoothing time used, enough for the
        // remaining error to fall below 1e-3.
        for (float t = 0; t < 10.0f; t += c.dt) {
            x = Mathf::SmoothDamp(x, c.to, v, c.smoothTime, c.dt);
            // Backward motion gets a little slack for rounding; overshoot gets none, so x may land
            // on the target but not beyond it.
            ASSERT_GE((x - last) * dir, -1e-6f) << "moved backwards";
            ASSERT_LE((x - c.to) * dir, 0.0f) << "overshot";
            last = x;
        }
        EXPECT_NEAR(x, c.to, 1e-3f) << c.from << " -> " << c.to << " st " << c.smoothTime << " dt " << c.dt;
    }
}

TEST(MathfTest, SmoothDampStaysFiniteWhilePaused) {
    // A paused game passes deltaTime 0; sitting on the target must not turn velocity into NaN.
    float v = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3, 3, v, 0.3f, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(v));
    // With no time passing, both position and velocity must come back unchanged, so that motion
    // resumes at the same speed after the pause.
    v = 2;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(1, 3, v, 0.3f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(v, 2.0f);

    float x = 0;
    v = 0;
    // This overload takes the speed cap, 2, before the time step. Without the cap a smoothing time
    // of 0.1 would bring x close to 100 within this second.
    for (int i = 0; i < 10; ++i) x = Mathf::SmoothDamp(x, 100, v, 0.1f, 2.0f, 0.1f);
    EXPECT_LE(x, 2.0f + 1e-3f);  // one second at no more than 2 per second
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay) {
    float angle = 350, v = 0;
    for (int i = 0; i < 300; ++i) {
        const float next = Mathf::SmoothDampAngle(angle, 10, v, 0.2f, 1.0f / 60);
        ASSERT_GE(next, angle - 1e-4f);  // rising through 360, never down through 180
        angle = next;
    }
    // The angle has climbed towards 370 without being wrapped, so it is brought back into 0..360
    // before it is compared with 10.
    EXPECT_NEAR(Mathf::Repeat(angle, 360), 10.0f, 1e-2f);
}

TEST(MathfTest, PerlinNoiseIsSmoothBoundedAndRepeatable) {
    // Both start at the opposite end of the range so that samples can pull them apart. The checks
    // after the loops then show that the noise really spreads out and isn't stuck near 0.5.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // x runs from -10 to about 17.3 and y from 3 to about 17.1, so negative coordinates
            // are sampled too, at many different offsets within the unit cells.
            const float x = i * 0.137f - 10.0f, y = j * 0.071f + 3.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // A shift of 0.001 may change the noise by at most 0.01, which would expose a jump at
            // a cell border.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 0.001f, y), n, 0.01f) << "not continuous at " << x << "," << y;
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    }
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole-number coordinates, which becomes 0.5 once mapped to 0..1.
    // NaN input gets the same middle value.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(-1234.5f, 77.25f), Mathf::PerlinNoise(-1234.5f, 77.25f));
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
}

TEST(ColorTest, NamedColoursOperatorsAndLerp) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color::gray());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.0f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::gray(), 2.0f), Color::white());
    // Operators treat alpha like the other channels and don't clamp, so three opaque colours add
    // up to alpha 3.
    EXPECT_EQ(Color::red() + Color::green() + Color::blue(), (Color{1, 1, 1, 3}));
    EXPECT_EQ(Color::white() * Color::red(), Color::red());
    EXPECT_EQ(Color::white() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(2.0f * Color::gray(), (Color{1, 1, 1, 2}));
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ((Color{1, 0, 0}), Color::red());  // alpha defaults to opaque
    // The named yellow differs from full red plus full green, so the literal can't stand in for
    // it.
    EXPECT_NE(Color::yellow(), (Color{1, 1, 0, 1}));
    EXPECT_EQ((Color{0.5f + 1e-6f, 0.5f, 0.5f, 1}), Color::gray());  // approximate equality
    EXPECT_NE((Color{0.51f, 0.5f, 0.5f, 1}), Color::gray());
}

TEST(ColorTest, Color32ConvertsWithClampAndRounding) {
    EXPECT_EQ(Color32::FromColor(Color::red()), (Color32{255, 0, 0, 255}));
    // Out-of-range channels are clamped, 2 to 255 and -1 to 0, and 0.5 * 255 = 127.5 rounds up to
    // 128.
    EXPECT_EQ(Color32::FromColor(Color{2, -1, 0.5f, 0}), (Color32{255, 0, 128, 0}));
    EXPECT_EQ((Color32{255, 0, 51, 255}).ToColor(), (Color{1, 0, 0.2f, 1}));
    // Bytes must survive the trip through float, which needs rounding on the way back: truncation
    // could lose one when a product lands just under a whole number.
    const Color32 c{12, 34, 56, 78};
    EXPECT_EQ(Color32::FromColor(c.ToColor()), c);
}

TEST(RectTest, EdgesContainsAndOverlaps) {
    // The fields are x, y, width and height, so the right edge is 10 + 30 = 40 and the lower-right
    // corner is (40, 60).
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMin(), 10);
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMin(), 20);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.size(), Vector2(30, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);

    struct Point { Vector2 p; bool inside; };
    // Contains is half-open: the minimum edges belong to the rect and the maximum edges don't, so
    // a point on the border of two adjoining rects counts for one of them.
    const Point points[] = {{{10, 20}, true}, {{25, 40}, true}, {{40, 40}, false}, {{25, 60}, false},
                            {{9.9f, 40}, false}, {{39.9f, 59.9f}, true}};
    for (const Point& c : points) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;

    struct Other { Rect other; bool overlaps; };
    // Overlapping needs shared area. The first rect reaches one unit into r on both axes, while
    // the second ends at x = 10, just where r begins, and doesn't count.
    const Other others[] = {{{0, 0, 11, 21}, true}, {{0, 0, 10, 100}, false}, {{40, 20, 5, 5}, false},
                            {{15, 25, 1, 1}, true}, {{0, 0, 100, 100}, true}, {{10, 60, 30, 10}, false}};
    for (const Other& c : others) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
}

TEST(AnimationCurveTest, EvaluatesHermiteBetweenKeysAndClampsOutside) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // f(t) = t - t^2 / 2 on [0, 2]: tangents are per unit of time, not per segment.
    const AnimationCurve hump{{0, 0, 0, 1}, {2, 0, -1, 0}};
    struct Case { const AnimationCurve* curve; float t, value; };
    // Key fields are time, value, in tangent, out tangent. Ease at 0.25 is 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, and hump at 0.5 is 0.5 - 0.125 = 0.375. Outside the keys the nearest end
    // value holds.
    const Case cases[] = {
        {&linear, -1, 0},  {&linear, 0, 0},       {&linear, 0.5f, 2.5f}, {&linear, 1, 5}, {&linear, 2, 10},
        {&linear, 3, 10},  {&ease, 0.5f, 0.5f},   {&ease, 0.25f, 0.15625f}, {&ease, 1, 1}, {&ease, 9, 1},
        {&hump, 0.5f, 0.375f}, {&hump, 1, 0.5f},  {&hump, 1.5f, 0.375f},    {&hump, 2, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5f) << "t " << c.t;

    const AnimationCurve constant = AnimationCurve::Constant(0, 5, 3);
    for (float t : {-1.0f, 0.0f, 2.5f, 5.0f, 6.0f}) EXPECT_FLOAT_EQ(constant.Evaluate(t), 3.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
    EXPECT_EQ(AnimationCurve({{1, 7, 0, 0}}).Evaluate(-5), 7.0f);
    // Equal start and end times leave a single key, in line with AddKey refusing a time that is
    // already taken.
    EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 9).length(), 1);

    // An infinite tangent holds the earlier key's value until the next key.
    const AnimationCurve step{{0, 1, 0, INFINITY}, {1, 5, 0, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsOrderAndRejectsBadKeys) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed. The second key has the earlier time, so it
    // also gets 0 and pushes the first one to index 1.
    EXPECT_EQ(curve.AddKey({2, 4, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({0, 0, 0, 0}), 0);
    // The overload with only time and value works out the tangents itself: (4 - 0) / (2 - 0) = 2.
    EXPECT_EQ(curve.AddKey(1, 1), 1);
    EXPECT_EQ(curve.AddKey(1, 9), -1);  // a key already sits at t = 1
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 0);
    EXPECT_EQ(curve[1].value, 1);
    EXPECT_EQ(curve[2].time, 2);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f);  // smooth: slope between the neighbours
    EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1.0f);

    // The capture has to exist before the calls whose warnings it is asked about.
    LogCapture log;
    EXPECT_EQ(curve.AddKey({NAN, 1, 0, 0}), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite time"));
    curve.RemoveKey(7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no key at index 7"));
    // The removal at index 7 changed nothing, so this valid one takes the length from 3 to 2 and
    // moves the key at time 1 to the front.
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0].time, 1);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One different draw is enough; two seeds may still agree on single values by chance.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);

    // Pinned so a change to the generator (and so to every seeded run) is noticed.
    Random pinned(12345);
    const uint32_t expected[] = {1940211899u, 2149415622u, 733474652u, 1882257883u, 696879094u};
    for (uint32_t e : expected) EXPECT_EQ(pinned.NextUInt(), e);

    // Range and value draw from the same global stream, so both passes must call them in the same
    // order after reseeding.
    Random::InitState(7);
    const int first = Random::Global().Range(0, 1000000);
    const float second = Random::Global().value();
    Random::InitState(7);
    EXPECT_EQ(Random::Global().Range(0, 1000000), first);
    EXPECT_EQ(Random::Global().value(), second);

    Random resumed(0);
    // a is already 100 draws into its sequence. Copying its state, not its seed, lets resumed
    // carry on from that point.
    resumed.SetState(a.state());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(resumed.NextUInt(), a.NextUInt());
    Random zeroState(0);
    zeroState.SetState({});  // an all-zero state would only ever give zeros
    // Joining two draws with OR lets a single zero draw pass, and the order of the two calls
    // doesn't matter.
    EXPECT_NE(zeroState.NextUInt() | zeroState.NextUInt(), 0u);
}

TEST(RandomTest, RangesStayInBounds) {
    Random r(99);
    struct IntCase { int min, max; };
    // The integer maximum is exclusive, so {10, 11} can only give 10.
    const IntCase ints[] = {{0, 5}, {-3, 3}, {10, 11}};
    for (const IntCase& c : ints) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Each value in the range must have turned up. With 2000 draws over at most six values a
        // miss is very unlikely, and the fixed seed keeps the outcome the same on every run.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) (void)r.Range(INT_MIN, INT_MAX);  // no overflow on the widest span

    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        // Float ranges may include their upper end, unlike the integer ones, and reversed bounds
        // below span the same interval.
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float f = r.Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        const float g = r.Range(4.0f, -2.5f);
        ASSERT_GE(g, -2.5f);
        ASSERT_LE(g, 4.0f);
    }
    // The mean of 10000 uniform draws has a standard error of about 0.003, so 0.02 is a wide
    // margin.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SpherePointsAndCirclePoints) {
    Random r(5);
    Vector3 mean(0);
    for (int i = 0; i < 2000; ++i) {
        // Kept in a variable because each call draws a new point and both the length check and the
        // mean need the same one.
        const Vector3 in = r.insideUnitSphere();
        ASSERT_LE(Vec3::Magnitude(in), 1.0f + 1e-6f);
        ASSERT_NEAR(Vec3::Magnitude(r.onUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(Vec2::Magnitude(r.insideUnitCircle()), 1.0f + 1e-6f);
        mean += in;
    }
    // Points spread evenly through the ball average out near its centre; a bias towards one side
    // or octant would push the mean away from zero.
    EXPECT_LT(Vec3::Magnitude(mean / 2000.0f), 0.05f);
}
