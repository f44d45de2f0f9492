/*
 * Runs posted jobs on one thread, started by the first post, and holds each back until a settle
 * raises the time limit that the loop compares due times with. Posting, looping and settling share
 * the queue and flags under one mutex; one condition variable wakes the loop, the other tells
 * waiters a job has ended. A global list of live workers lets a single call settle them all.
 */
#include "platform/sdk/SdkWorker.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::mutex g_registryMutex;
std::vector<SdkWorker*>& Registry() {
    static std::vector<SdkWorker*> workers;
    return workers;
}
}  // namespace

SdkWorker::SdkWorker() {
    std::lock_guard lock(g_registryMutex);
    Registry().push_back(this);
}

SdkWorker::~SdkWorker() {
    {
        std::lock_guard lock(g_registryMutex);
        auto& r = Registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    Shutdown();
}

void SdkWorker::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SdkWorker::Post(double latencySeconds, std::function<void()> job) {
    if (!job) return;
    auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, latencySeconds)));
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        jobs_.push(Job{std::chrono::steady_clock::now() + delay, nextOrder_++, std::move(job)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_all();
}

void SdkWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // Reaching its due time does not start a job: one due at 10.5 s stays queued after a
        // settle at 10.4 and runs at a settle at 10.6.
        if (jobs_.empty() || jobs_.top().due > released_) {
            wake_.wait(lock);
            continue;
        }
        auto fn = std::move(const_cast<Job&>(jobs_.top()).fn);
        jobs_.pop();
        // Set under the same lock as the pop, so a waiter never takes an empty queue for idle
        // while the popped job has yet to run.
        running_ = true;
        lock.unlock();
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("SDK worker: a job threw: ") + e.what());
        }
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

void SdkWorker::SettleDue() {
    const auto now = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    released_ = std::max(released_, now);
    wake_.notify_all();
    idle_.wait(lock, [&] { return stop_ || (!running_ && (jobs_.empty() || jobs_.top().due > now)); });
}

void SdkWorker::DropPending() {
    std::unique_lock lock(mutex_);
    while (!jobs_.empty()) jobs_.pop();
    idle_.wait(lock, [&] { return stop_ || !running_; });
}

std::size_t SdkWorker::Queued() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void SdkWorker::SettleAll() {
    // Settles from a copy, so the registry lock is free while jobs run; a job that creates a
    // worker needs that lock.
    std::vector<SdkWorker*> workers;
    {
        std::lock_guard lock(g_registryMutex);
        workers = Registry();
    }
    for (auto* w : workers) w->SettleDue();
}

}  // namespace engine
