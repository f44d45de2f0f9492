#pragma once
// The worker thread of an SDK stand-in: jobs run in order of their due time (now + latency,
// in real time), off the main thread, but only while the main thread settles them: each frame's
// input step lets every due job run and waits for it. So an answer lands at a frame boundary,
// never in the middle of a frame, and what it posts to the main-thread dispatcher queues behind
// what the main thread posted the frame before, however fast or loaded the machine is. Tests
// call SettleAll() before stepping a frame: no sleeping, no races.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class SdkWorker {
public:
    SdkWorker();
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    void Post(double latencySeconds, std::function<void()> job);
    // Lets every job due by now run and blocks until none is waiting or running; later jobs,
    // and jobs those post, stay queued for a later settle.
    void SettleDue();
    // Drops every queued job (a running one finishes first).
    void DropPending();
    std::size_t Queued() const;
    // Stops the thread for good; later posts are dropped. Stand-ins call it first in their
    // destructor, before the state their jobs touch goes away.
    void Shutdown();

    // SettleDue on every live worker.
    static void SettleAll();

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Job {
        TimePoint due;
        std::uint64_t order;
        std::function<void()> fn;
        bool operator>(const Job& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::priority_queue<Job, std::vector<Job>, std::greater<>> jobs_;
    std::uint64_t nextOrder_ = 0;
    TimePoint released_{};  // jobs due by this may run
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
