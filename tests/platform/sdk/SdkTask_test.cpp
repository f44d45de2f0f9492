/*
 * Follows an answer from an SDK call, through a background worker, to a continuation on the main
 * thread. Completing a task only posts its continuation; a later world step runs it, so the cases
 * register, complete and step before they look. The service cases script an outcome for a named
 * call, make that call, then settle a few steps. They build a TestWorld first, since the service's
 * state belongs to the current world.
 */
#include "platform/sdk/SdkTask.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/SdkWorker.h"
#include "support/SdkTestSupport.h"
#include "support/TestWorld.h"

namespace {

using engine::AnalyticsSdk;
using engine::DependencyStatus;
using engine::SdkOutcome;
using engine::SdkTask;
using testing_support::SettledSteps;

TEST(SdkTask, ContinuationRunsOnTheMainThreadOnALaterFrameWhicheverThreadCompletes) {
    testing_support::TestWorld tw;
    auto task = SdkTask<int>::Pending("Answer");
    std::thread::id ranOn;
    int seen = 0;
    task.ContinueWithOnMainThread([&](SdkTask<int> t) {
        ranOn = std::this_thread::get_id();
        seen = t.Result();
    });
    // The thread completes its own copy of the task, so copies must share one state for the
    // continuation registered above to fire.
    std::thread worker([task] { task.SetResult(7); });
    worker.join();
    EXPECT_EQ(seen, 0) << "the continuation waits for the dispatcher";
    tw.Step();
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Registered after completion: still posted, never run inline.
    int late = 0;
    task.ContinueWithOnMainThread([&](SdkTask<int> t) { late = t.Result(); });
    EXPECT_EQ(late, 0);
    tw.Step();
    EXPECT_EQ(late, 7);
}

TEST(SdkTask, FaultedAndNullTasksReachTheirContinuation) {
    testing_support::TestWorld tw;
    auto faulted = SdkTask<int>::Pending("Answer");
    // Both completions come before the registration, so the continuation must see the settled
    // fault: Result() throws and never gives 3.
    faulted.SetException("boom");
    faulted.SetResult(3);  // the first completion wins
    bool faultSeen = false, nullSeen = false;
    faulted.ContinueWithOnMainThread([&](SdkTask<int> t) {
        faultSeen = t.IsCompleted() && t.IsFaulted() && t.Error() == "boom";
        EXPECT_THROW(t.Result(), engine::SdkException);
    });
    // A default-constructed task is null and tests false. Its continuation still runs, so a caller
    // handed a null task is not left waiting.
    SdkTask<int>{}.ContinueWithOnMainThread([&](SdkTask<int> t) { nullSeen = !t; });
    tw.Step();
    EXPECT_TRUE(faultSeen);
    EXPECT_TRUE(nullSeen);
}

// Every scripted outcome, as a caller of a stand-in sees it.
TEST(SdkScript, OutcomesOfATaskCall) {
    testing_support::TestWorld tw;
    auto& sdk = AnalyticsSdk::Get();
    const std::string call = "CheckAndFixDependenciesAsync";

    // Once is used up by the next call of that name, so each script line must directly precede its
    // call. The last call below has no script left and answers with the dependency status set just
    // before it.
    sdk.script().Once(call, SdkOutcome::Throw("no play services"));
    EXPECT_THROW(sdk.CheckAndFixDependenciesAsync(), engine::SdkException);
    sdk.script().Once(call, SdkOutcome::ThrowOther("other"));
    try {
        sdk.CheckAndFixDependenciesAsync();
        FAIL() << "expected a throw";
    } catch (const engine::SdkException&) {
        FAIL() << "ThrowOther must not be the SDK's own kind";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "other");
    }
    sdk.script().Once(call, SdkOutcome::NullTask());
    EXPECT_FALSE(sdk.CheckAndFixDependenciesAsync());

    sdk.script().Once(call, SdkOutcome::NeverAnswer());
    auto never = sdk.CheckAndFixDependenciesAsync();
    sdk.script().Once(call, SdkOutcome::Failure("broken"));
    auto failed = sdk.CheckAndFixDependenciesAsync();
    sdk.script().Once(call, SdkOutcome::Success().After(3600));
    auto slow = sdk.CheckAndFixDependenciesAsync();
    sdk.SetDependencyStatus(DependencyStatus::UnavailableUpdating);
    auto ok = sdk.CheckAndFixDependenciesAsync();
    SettledSteps(tw, 3);

    EXPECT_FALSE(never.IsCompleted());
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(failed.Error(), "broken");
    EXPECT_FALSE(slow.IsCompleted()) << "an hour of latency has not passed";
    // Only the slow call is still queued: the failed and plain ones have been answered, and the
    // one that never answers holds no job.
    EXPECT_EQ(sdk.worker().Queued(), 1u);
    ASSERT_TRUE(ok.IsCompletedSuccessfully());
    EXPECT_EQ(ok.Result(), DependencyStatus::UnavailableUpdating);
}

TEST(SdkJournal, RecordsCallsOnTheCallerAnswersOnTheWorkerAndContinuationsOnTheMainThread) {
    testing_support::TestWorld tw;
    auto& sdk = AnalyticsSdk::Get();
    // The empty continuation is there to give the journal a continuation entry to find.
    sdk.CheckAndFixDependenciesAsync().ContinueWithOnMainThread([](SdkTask<DependencyStatus>) {});
    SettledSteps(tw);
    const auto call = sdk.journal().Find("CheckAndFixDependenciesAsync", "call");
    const auto answer = sdk.journal().Find("CheckAndFixDependenciesAsync", "answer");
    const auto cont = sdk.journal().Find("CheckAndFixDependenciesAsync", "continuation");
    // Asserted, not expected, because the checks below index element 0.
    ASSERT_EQ(call.size(), 1u);
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_EQ(cont.size(), 1u);
    EXPECT_TRUE(call[0].onMainThread);
    EXPECT_FALSE(answer[0].onMainThread);
    EXPECT_TRUE(cont[0].onMainThread);
    EXPECT_LT(call[0].sequence, answer[0].sequence);
    EXPECT_LT(answer[0].sequence, cont[0].sequence);
}

// A worker that answered whenever its thread got round to it would land some answers in the
// frame that asked and some in the next, depending on the machine's load.
TEST(SdkWorker, AJobRunsOnTheWorkerOnlyWhenTheMainThreadSettlesIt) {
    engine::SdkWorker worker;
    std::mutex m;
    std::condition_variable cv;
    bool ran = false;
    std::thread::id ranOn;
    // With a delay of 0.0 the job is due at once, so only the missing settle can hold it back.
    worker.Post(0.0, [&] {
        std::lock_guard lock(m);
        ran = true;
        ranOn = std::this_thread::get_id();
        cv.notify_all();
    });
    {
        // Time for a free-running worker to get there; a settled one never does.
        std::unique_lock lock(m);
        // The wait releases the mutex, so a job that did start could set the flag. A false result
        // after 50 ms means that it did not.
        EXPECT_FALSE(cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return ran; }))
            << "the job ran before the main thread settled it";
    }
    // The lock above must be released by now: the job takes the same mutex, and the settle returns
    // only once the job has run.
    worker.SettleDue();
    std::lock_guard lock(m);
    EXPECT_TRUE(ran) << "a settle runs every job that is due";
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(worker.Queued(), 0u);
}

TEST(SdkService, EachWorldHasItsOwnStandIn) {
    const AnalyticsSdk* first = nullptr;
    {
        testing_support::TestWorld tw;
        first = &AnalyticsSdk::Get();
        // Always stays in force for later calls, so a script that leaked into the second world
        // would make LogEvent throw there.
        AnalyticsSdk::Get().script().Always("LogEvent", SdkOutcome::Throw());
        EXPECT_EQ(first, &AnalyticsSdk::Get());
    }
    testing_support::TestWorld tw;
    EXPECT_NO_THROW(AnalyticsSdk::Get().LogEvent("fresh")) << "a new world starts without the old script";
}

}  // namespace
