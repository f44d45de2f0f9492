/*
 * Checks the work that components and threads schedule on the frame loop: coroutines, named
 * delayed calls, fixed physics steps and calls posted to the main thread. Routines log or count
 * before and after each wait, so the size of a log shows how far its routine got. TestWorld
 * supplies the time, which lets a test cover seconds of game time without sleeping.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
class Host : public Component {};

// The log is held by reference across the wait, so it must outlive the routine. One entry means
// still waiting or stopped; two mean the wait ended.
Routine Counter(std::vector<std::string>& log, float seconds, bool real) {
    log.push_back("begin");
    if (real) co_await WaitRealSeconds(seconds);
    else co_await WaitSeconds(seconds);
    log.push_back("end");
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child-begin");
    co_await NextFrame{};
    log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent-begin");
    // Waits for the child to finish, then carries on in the same frame the child ends, without
    // losing a frame in between.
    co_await Child(log);
    log.push_back("parent-after-child");
    co_await EndOfFrame{};
    log.push_back("parent-end");
}
}  // namespace

TEST(Routines, StartRunsSynchronouslyToFirstWaitAndNextFrameWaitsOneFrame) {
    TestWorld tw;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    auto h = host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    EXPECT_TRUE(h.IsRunning());
    tw.Step();
    // One frame is enough for everything: NextFrame resumes the child, the parent follows
    // directly, and its EndOfFrame wait is met before Step returns.
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-after-child",
                                             "parent-end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routines, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    TestWorld tw;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> game, real;
    host->StartRoutine(Counter(game, 1.0f, false));
    host->StartRoutine(Counter(real, 1.0f, true));
    Time::SetTimeScale(0.0f);
    // Two unscaled seconds pass while the scale is 0. The real-time wait of 1 s completes, but the
    // game-time wait makes no progress and still needs its full second, which the later 1.1 s
    // covers.
    tw.StepSeconds(2.0);
    EXPECT_EQ(game.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    Time::SetTimeScale(1.0f);
    tw.StepSeconds(1.1);
    EXPECT_EQ(game.size(), 2u);
}

TEST(Routines, StopByHandleAllAtOnceAndOnDeactivation) {
    TestWorld tw;
    auto* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    std::vector<std::string> a, b, c;
    auto ha = host->StartRoutine(Counter(a, 0.1f, false));
    host->StopRoutine(ha);
    EXPECT_FALSE(ha);
    host->StartRoutine(Counter(b, 0.1f, false));
    host->StopAllRoutines();
    auto hc = host->StartRoutine(Counter(c, 0.1f, false));
    go->SetActive(false);
    EXPECT_FALSE(hc.IsRunning());
    // Reactivating does not revive the routine. The 0.5 s that follow would be ample for a 0.1 s
    // wait, yet all three logs stay at "begin".
    go->SetActive(true);
    tw.StepSeconds(0.5);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(c.size(), 1u);
    // An inactive object cannot start one.
    go->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Counter(c, 0.1f, false)));
}

TEST(Routines, RoutineThatDestroysItsOwnObjectEndsCleanly) {
    TestWorld tw;
    auto* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    int steps = 0;
    // The values come in as parameters because a coroutine keeps its parameters in its own frame,
    // whereas lambda captures stay in the lambda object.
    auto body = [](GameObject* self, int& n) -> Routine {
        n++;
        co_await NextFrame{};
        n++;
        // Destroys the host while its routine is executing. The body still runs on to its next
        // co_await, but is never resumed from there, so the count stops at 2.
        DestroyImmediate(self);
        co_await NextFrame{};
        n++;  // never reached
    };
    host->StartRoutine(body(go, steps));
    tw.StepFrames(3);
    EXPECT_EQ(steps, 2);
}

TEST(Routines, WaitUntilAndAsyncOperation) {
    TestWorld tw;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool flag = false;
    auto op = std::make_shared<AsyncOperation>();
    int stage = 0;
    // The operation is passed by value, so the routine shares ownership of it while waiting; the
    // flag and stage are references to locals of the test.
    auto body = [](bool& f, std::shared_ptr<AsyncOperation> o, int& s) -> Routine {
        co_await WaitUntil([&f] { return f; });
        s = 1;
        co_await WaitFor(o);
        s = 2;
    };
    host->StartRoutine(body(flag, op, stage));
    tw.StepFrames(3);
    EXPECT_EQ(stage, 0);
    flag = true;
    tw.Step();
    EXPECT_EQ(stage, 1);
    op->Finish();
    // Finish does not by itself count as progress here: stage is checked only after a frame has
    // given the waiting routine its chance to resume.
    tw.Step();
    EXPECT_EQ(stage, 2);
}

TEST(Routines, ExceptionInRoutineIsLoggedAndEndsIt) {
    TestWorld tw;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    auto body = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom in routine");
    };
    auto h = host->StartRoutine(body());
    // The exception is caught and logged within the frame, so it does not escape from Step into
    // the test.
    tw.Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(tw.log().Contains(LogLevel::Exception, "boom in routine"));
}

TEST(Invokes, FireOnGameTimeRepeatAndCancelByName) {
    TestWorld tw;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int once = 0, rep = 0;
    host->Invoke("Once", 0.5f, [&] { once++; });
    host->InvokeRepeating("Rep", 0.0f, 0.25f, [&] { rep++; });
    EXPECT_TRUE(host->IsInvoking("Once"));
    // Running to 0.55 s passes the 0.5 s marks of both calls but stops short of the repeat due at
    // 0.75 s.
    tw.StepSeconds(0.55, 0.05);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host->IsInvoking("Once"));
    EXPECT_EQ(rep, 3);  // 0, 0.25, 0.5
    host->CancelInvoke("Rep");
    tw.StepSeconds(1.0, 0.05);
    EXPECT_EQ(rep, 3);
}

TEST(FrameClock, FixedStepsAndCatchUpCap) {
    TestWorld tw;
    struct Stepper : Component {
        int fixed = 0;
        void FixedUpdate() override { fixed++; }
    };
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    tw.Step(0.0);  // Start
    tw.Step(0.1);
    // 0.1 s divided into 0.02 s steps gives 5.
    EXPECT_EQ(s->fixed, 5);
    s->fixed = 0;
    tw.Step(5.0);  // a long hitch: at most a third of a second is caught up
    // The 5 s frame is cut to 1/3 s, and 0.333 / 0.02 is 16.67, so 16 whole steps run. deltaTime
    // reports the cut value, while unscaledDeltaTime keeps the full 5 s.
    EXPECT_EQ(s->fixed, 16);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6f);
    s->fixed = 0;
    Time::SetTimeScale(0.0f);
    tw.StepSeconds(1.0);
    EXPECT_EQ(s->fixed, 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST(Dispatcher, PostedFromAnotherThreadRunsOnTheNextFrameInOrder) {
    TestWorld tw;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainThreadDispatcher::Post([&order, i] { order.push_back(i); });
    });
    // Joining first ensures all three calls are queued before the check, so the empty list shows
    // that Post only queues and runs nothing itself.
    worker.join();
    EXPECT_TRUE(order.empty());
    // The outer call runs in the first Step, but what it posts from there waits for the second. A
    // call that keeps reposting itself therefore cannot hold up a single frame.
    MainThreadDispatcher::Post([&] { MainThreadDispatcher::Post([&] { order.push_back(99); }); });
    tw.Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    tw.Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 99}));
}
