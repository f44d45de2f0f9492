/*
 * Drives tweens, sequences and motions by stepping a test world by chosen amounts of time and
 * comparing values and callback order at points worked out by hand. Most tweens animate a plain
 * float in a Box and are registered with the Tweens runner, which advances them on each step and
 * finds them again by target or id. Expected values between the ends allow a small tolerance,
 * while final values are mostly compared exactly, because a finished tween must land on its end
 * and not near it. The TweenTest fixture gives each test a world of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Box {
    float v = 0.0f;
};

// Builds a float tween on b.v, makes the Box its target so Kill and Complete can find it by
// address, and hands it to the runner. The lambdas hold a reference, so the Box must outlive the
// tween or the tween must be gone first.
std::shared_ptr<Tweener<float>> TweenBox(Box& b, float end, float d) {
    auto t = std::make_shared<Tweener<float>>([&b] { return b.v; }, [&b](const float& x) { b.v = x; }, end, d);
    t->SetTarget(&b);
    return Tweens::Register(t);
}

}  // namespace

TEST(Ease, SampledPointsAndExactEnds) {
    struct Case { Ease e; float t; float want; };
    // The wanted values follow from the curve formulas: OutQuint at 0.5 is 1 - 0.5^5 = 0.96875,
    // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875.
    // Unset gives the same 0.75 at 0.5 as OutQuad.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::Unset, 0.5f, 0.75f},
    };
    for (const auto& c : cases) EXPECT_NEAR(EaseEvaluate(c.e, c.t), c.want, 1e-5f) << EaseName(c.e);
    // Walks the enum by number up to InOutBounce, so a curve added after that one is not covered
    // until this bound moves. The ends are compared exactly: an ease that gave 0.9999 at 1 would
    // leave every tween short of its target.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(EaseEvaluate(static_cast<Ease>(e), 0.0f), 0.0f) << EaseName(static_cast<Ease>(e));
        EXPECT_EQ(EaseEvaluate(static_cast<Ease>(e), 1.0f), 1.0f) << EaseName(static_cast<Ease>(e));
    }
    // Back overshoots past the end before settling.
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f), 1.0f);
}

class TweenTest : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
};

TEST_F(TweenTest, NeverCompletesInsideTheCreatingCallAndEndsExactly) {
    Box b;
    int completes = 0;
    // Even with zero duration the work waits for the next step, so a caller can still attach
    // callbacks after creation.
    TweenBox(b, 10.0f, 0.0f)->OnComplete([&] { ++completes; });
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(b.v, 0.0f);
    tw.Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(b.v, 10.0f);

    // Starts from the current 10, so half of the 0.5 seconds gives 10 + 0.5 * 10 = 15.
    TweenBox(b, 20.0f, 0.5f)->SetEase(Ease::Linear);
    tw.Step(0.25);
    EXPECT_NEAR(b.v, 15.0f, 1e-4f);
    // The total of 0.75 seconds is past the end; the value must stop at 20 and not run on.
    tw.Step(0.5);
    EXPECT_EQ(b.v, 20.0f);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, DelayStartCallbackAndUnscaledTime) {
    Box scaled, unscaled;
    std::vector<std::string> order;
    TweenBox(scaled, 1.0f, 1.0f)->SetEase(Ease::Linear);
    TweenBox(unscaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUnscaled().SetDelay(0.5f)
        .OnStart([&] { order.push_back("start"); }).OnComplete([&] { order.push_back("complete"); });
    // Stops scaled time: the first tween must stand still while the unscaled one goes on with real
    // time.
    Time::SetTimeScale(0.0f);
    tw.Step(0.25);
    EXPECT_TRUE(order.empty());
    tw.Step(0.5);  // 0.75 s real: 0.25 s past the delay
    EXPECT_EQ(order, std::vector<std::string>{"start"});
    EXPECT_NEAR(unscaled.v, 0.25f, 1e-4f);
    EXPECT_EQ(scaled.v, 0.0f);
    // 1.75 seconds in total, past the 0.5 delay plus the 1.0 duration.
    tw.Step(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(unscaled.v, 1.0f);
    EXPECT_EQ(scaled.v, 0.0f);
    // The time scale is a static setting, so it is put back at the end.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndInfinite) {
    Box restart, yoyo, inc, inf;
    int steps = 0;
    TweenBox(restart, 1.0f, 1.0f).get()->SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    TweenBox(yoyo, 1.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    TweenBox(inc, 1.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    auto infinite = TweenBox(inf, 1.0f, 1.0f);
    infinite->SetEase(Ease::Linear).SetLoops(-1);
    // At 1.25 seconds each tween is a quarter into its second loop: Restart is at 0.25 again, Yoyo
    // runs back to 1 - 0.25 = 0.75, and Incremental adds to the first loop for 1 + 0.25 = 1.25.
    tw.StepSeconds(1.25, 0.05);
    EXPECT_NEAR(restart.v, 0.25f, 1e-3f);
    EXPECT_NEAR(yoyo.v, 0.75f, 1e-3f);
    EXPECT_NEAR(inc.v, 1.25f, 1e-3f);
    EXPECT_EQ(steps, 1);
    tw.StepSeconds(2.0, 0.05);  // 3.25 s
    EXPECT_EQ(restart.v, 1.0f);
    EXPECT_EQ(yoyo.v, 0.0f);  // back at the start after an even number of yoyo loops
    EXPECT_EQ(inc.v, 3.0f);
    // The step callback also fires for the last loop, not just between loops.
    EXPECT_EQ(steps, 2);
    // The endless tween is a quarter into its fourth loop, and it alone is still playing.
    EXPECT_NEAR(inf.v, 0.25f, 1e-3f);
    EXPECT_TRUE(infinite->IsActive());
    EXPECT_EQ(Tweens::PlayingCount(), 1);
}

TEST_F(TweenTest, CompleteJumpsToEndRunsCompletionsOnASnapshot) {
    Box b;
    std::vector<std::string> order;
    TweenBox(b, 5.0f, 2.0f)->SetDelay(1.0f)
        .OnStart([&] { order.push_back("start"); })
        .OnComplete([&] {
            order.push_back("complete");
            // A tween created by a completion is not completed by the same call.
            TweenBox(b, 9.0f, 1.0f)->OnComplete([&] { order.push_back("second"); });
        });
    // No step has run and the tween is still in its delay, yet it jumps to the end and runs
    // OnStart before OnComplete. The count is 1 because the tween added by the callback is not
    // part of the call.
    EXPECT_EQ(Tweens::Complete(&b), 1);
    EXPECT_EQ(b.v, 5.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "complete"}));
    EXPECT_TRUE(Tweens::IsTweening(&b));
    // Kill without completion leaves the value where it is, so neither 9 nor "second" may appear
    // in the steps that follow.
    EXPECT_EQ(Tweens::Kill(&b), 1);
    tw.StepSeconds(2.0);
    EXPECT_EQ(b.v, 5.0f);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(TweenTest, KillByIdAndTargetRunsNoCompletion) {
    Box a, b;
    int completes = 0;
    TweenBox(a, 1.0f, 1.0f)->SetId("fade").OnComplete([&] { ++completes; });
    // An id may be a string or a pointer. This tween has the address of `a` as its id but `b` as
    // its target, so KillById(&a) finds it by id.
    TweenBox(b, 1.0f, 1.0f)->SetId(&a).OnComplete([&] { ++completes; });
    EXPECT_EQ(Tweens::KillById("fade"), 1);
    EXPECT_EQ(Tweens::KillById(&a), 1);
    EXPECT_EQ(Tweens::KillById("fade"), 0);
    tw.StepSeconds(1.5);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(a.v, 0.0f);
}

TEST_F(TweenTest, RunsOnInactiveObjectsAndDiesSilentlyWithItsTarget) {
    auto* go = GameObject::Create("thing");
    int completes = 0;
    DOScale(go->transform(), 2.0f, 0.5f)->OnComplete([&] { ++completes; });
    // Deactivating the object must not pause its tween.
    go->SetActive(false);
    tw.StepSeconds(0.6);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);

    auto* doomed = GameObject::Create("doomed");
    // Both callbacks raise the same counter, so the later check for 1 proves that neither ran when
    // the object was destroyed.
    DOLocalMove(doomed->transform(), {5, 0, 0}, 1.0f)->OnComplete([&] { ++completes; }).OnKill([&] { ++completes; });
    tw.Step();
    DestroyImmediate(doomed);
    tw.StepSeconds(1.5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, SequenceOrdersAppendJoinIntervalAndCallbacks) {
    Box a, b;
    std::vector<std::string> order;
    auto seq = Tweens::NewSequence();
    // These two are not registered with the runner; the sequence alone moves them forward.
    auto ta = std::make_shared<Tweener<float>>([&] { return a.v; }, [&](const float& v) { a.v = v; }, 1.0f, 0.5f);
    auto tb = std::make_shared<Tweener<float>>([&] { return b.v; }, [&](const float& v) { b.v = v; }, 1.0f, 0.5f);
    ta->SetEase(Ease::Linear).OnComplete([&] { order.push_back("a"); });
    tb->SetEase(Ease::Linear).OnComplete([&] { order.push_back("b"); });
    seq->Append(ta).AppendInterval(0.25f).Append(tb).AppendCallback([&] { order.push_back("cb"); });
    seq->OnComplete([&] { order.push_back("seq"); });
    // The first tween takes 0 to 0.5, the gap lasts until 0.75, the second tween runs to 1.25, and
    // the callback sits at that end without adding time.
    EXPECT_FLOAT_EQ(seq->duration(), 1.25f);
    // At 0.6 the first tween is done and the sequence is in the gap, so the second value has not
    // moved.
    tw.StepSeconds(0.6, 0.05);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 0.0f);
    tw.StepSeconds(0.4, 0.05);  // 1.0: b half way
    EXPECT_NEAR(b.v, 0.5f, 1e-3f);
    tw.StepSeconds(0.5, 0.05);
    // The callback shares its moment with the end of the sequence, but must run before the
    // sequence reports completion.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "cb", "seq"}));
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
    auto* go = GameObject::Create("p");
    auto punch = DOPunchScale(go->transform(), Vector3(0.5f), 0.5f, 5, 1.0f);
    bool moved = false;
    // Without this flag, a punch that never moved the object would also pass the check for the
    // start value.
    punch->OnUpdate([&] { moved = moved || go->transform().localScale().x != 1.0f; });
    auto* go2 = GameObject::Create("s");
    DOShakePosition(go2->transform(), 0.5f, Vector3(3.0f), 20);
    // Longer than both 0.5 second effects; afterwards scale and position must equal their start
    // exactly, so repeated effects cannot drift.
    tw.StepSeconds(0.6);
    EXPECT_TRUE(moved);
    EXPECT_EQ(go->transform().localScale(), Vector3(1.0f));
    EXPECT_EQ(go2->transform().localPosition(), Vector3(0.0f));
}

TEST_F(TweenTest, MotionsOnScaledTimeAndCancelNeverCompletes) {
    float v = -1.0f;
    int completes = 0;
    // Bind passes each value to the function, but not during the delay, which is why v keeps its
    // -1 at first.
    auto h = Motion::Create(0.0f, 1.0f, 1.0f).WithDelay(0.5f).WithOnComplete([&] { ++completes; }).Bind([&](float x) { v = x; });
    tw.Step(0.25);
    EXPECT_EQ(v, -1.0f);  // still in the delay
    tw.Step(0.25);
    tw.Step(0.25);
    // 0.75 seconds minus the 0.5 delay leaves a quarter of the way from 0 to 1.
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    Time::SetTimeScale(0.0f);
    tw.StepSeconds(2.0);
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    Time::SetTimeScale(1.0f);
    // Cancelled part way, so the motion ends without its completion callback even though time runs
    // again.
    h.Cancel();
    tw.StepSeconds(2.0);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(h.IsActive());

    auto u = Motion::Create(2.0f, 4.0f, 0.5f).WithUnscaledTime().WithOnComplete([&] { ++completes; }).Bind([&](float x) { v = x; });
    Time::SetTimeScale(0.0f);
    // With the time scale at zero only real time passes, and 0.6 seconds is enough for the 0.5
    // second motion to end on 4.
    tw.StepSeconds(0.6);
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(completes, 1);
    Time::SetTimeScale(1.0f);
}

// Uses no fixture because it needs two worlds one after the other. The ten second tween is still
// running when the first world ends, and the second world must not inherit it.
TEST(TweenWorlds, ANewWorldStartsWithNoTweens) {
    Box b;
    {
        testing_support::TestWorld first;
        TweenBox(b, 1.0f, 10.0f);
        first.Step();
        EXPECT_EQ(Tweens::PlayingCount(), 1);
    }
    testing_support::TestWorld second;
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    second.StepSeconds(0.5);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, CompleteLandsLoopedTweensOnTheirFinalValue) {
    struct Case { int loops; LoopType type; float want; };
    // The value a tween would have after all its loops: an even number of Yoyo loops ends at the
    // start, an odd number at the end, and three Incremental loops add up to 3.
    const Case cases[] = {
        {2, LoopType::Restart, 1.0f}, {2, LoopType::Yoyo, 0.0f}, {3, LoopType::Yoyo, 1.0f},
        {3, LoopType::Incremental, 3.0f}, {-1, LoopType::Restart, 1.0f},  // infinite: the end of the running loop
    };
    for (const auto& c : cases) {
        Box b;
        int completes = 0;
        auto t = TweenBox(b, 1.0f, 1.0f);
        t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        // Completed from a quarter into the first loop, so the remaining loops have to be taken
        // into account and not played.
        tw.StepSeconds(0.25, 0.05);
        EXPECT_EQ(Tweens::Complete(&b), 1);
        EXPECT_FLOAT_EQ(b.v, c.want) << c.loops;
        EXPECT_EQ(completes, 1) << c.loops;
        EXPECT_FALSE(t->IsActive()) << c.loops;
        EXPECT_EQ(Tweens::Complete(&b), 0);  // nothing left to complete
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, CompleteOrKillWithCompleteByIdRunCompletionsNow) {
    Box a, b, c;
    std::vector<std::string> order;
    TweenBox(a, 2.0f, 1.0f)->SetId("count").OnComplete([&] { order.push_back("a"); });
    // The id is the address of `c` while the target is `b`. KillById(&c, true) therefore ends this
    // tween and leaves the third one, which only has `c` as its target, for Kill.
    TweenBox(b, 3.0f, 1.0f)->SetId(&c).SetDelay(5.0f).OnComplete([&] { order.push_back("b"); });
    TweenBox(c, 4.0f, 1.0f)->OnComplete([&] { order.push_back("c"); });
    EXPECT_EQ(Tweens::CompleteById("count"), 1);
    EXPECT_EQ(Tweens::KillById(&c, true), 1);
    EXPECT_EQ(Tweens::Kill(&c, true), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(a.v, 2.0f);
    EXPECT_EQ(b.v, 3.0f);  // a tween still in its delay jumps to its end too
    EXPECT_EQ(c.v, 4.0f);
    // Seven seconds is past the 5 second delay plus 1 second duration, so a tween that had
    // survived would add a fourth entry.
    tw.StepSeconds(7.0);
    EXPECT_EQ(order.size(), 3u);
}
