#pragma once
// The ads and consent stand-ins' timeline: jobs due at a time of the engine's real-time clock
// (the manual clock in tests), run when the frame's input step reaches them. Each job has a
// host part that runs on the main thread (pausing or resuming the application) and a callback
// that runs on the stand-in's worker thread, or on the main thread when the SDK is told to raise
// its events there. The frame waits for the worker, so answers are never racy.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/sdk/SdkWorker.h"

namespace engine {

class AdsScheduler {
public:
    void Post(double due, std::function<void()> callback, std::function<void()> host = {});
    // Runs every job due by `now`, including those that due jobs post for the same time.
    void RunDue(double now, bool callbacksOnMainThread, SdkWorker& worker);
    std::size_t Pending() const;
    void Clear();

private:
    struct Job {
        double due = 0;
        std::uint64_t order = 0;
        std::function<void()> host;
        std::function<void()> callback;
    };
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
