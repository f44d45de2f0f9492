/*
 * Keeps a mutex-guarded list of timed jobs; RunDue removes the due ones one at a time, earliest
 * first, and runs each outside the lock so that it can post more.
 */
#include "platform/sdk/AdsScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void AdsScheduler::Post(double due, std::function<void()> callback, std::function<void()> host) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{due, nextOrder_++, std::move(host), std::move(callback)});
}

void AdsScheduler::RunDue(double now, bool callbacksOnMainThread, SdkWorker& worker) {
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            auto it = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
                // Jobs due at the same time run in the order they were posted.
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            // The small tolerance keeps floating-point rounding from delaying a job that is due
            // exactly now.
            if (it == jobs_.end() || it->due > now + 1e-9) return;
            job = std::move(*it);
            jobs_.erase(it);
        }
        if (job.host) job.host();
        if (!job.callback) continue;
        if (callbacksOnMainThread) {
            try {
                job.callback();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        } else {
            // Settled before the next job is picked, so a follow-up posted by this callback can
            // still run in this pass.
            worker.Post(0.0, std::move(job.callback));
            worker.SettleDue();
        }
    }
}

std::size_t AdsScheduler::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void AdsScheduler::Clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

}  // namespace engine
