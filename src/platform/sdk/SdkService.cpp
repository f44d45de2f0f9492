/*
 * Journals scripted SDK calls and keeps the jobs whose answers were withheld. A job parked by Hold
 * stays in held_ until ReleaseHeld hands it to the worker or NewLaunch discards it. heldMutex_
 * guards that list alone.
 */
#include "platform/sdk/SdkService.h"

namespace engine {

void SdkService::Call(std::string_view call, std::string_view detail) {
    journal_->Record(call, "call", detail);
    SdkOutcome outcome = script_.Next(call);
    const std::string name(call);
    if (outcome.kind == SdkOutcomeKind::Throw)
        throw SdkException(outcome.message.empty() ? name + " failed" : outcome.message);
    if (outcome.kind == SdkOutcomeKind::ThrowOther)
        throw std::runtime_error(outcome.message.empty() ? name + " failed" : outcome.message);
}

void SdkService::NewLaunch() {
    worker_.DropPending();
    std::lock_guard lock(heldMutex_);
    held_.clear();
}

void SdkService::Hold(const std::string& call, std::function<void()> job) {
    std::lock_guard lock(heldMutex_);
    held_.emplace_back(call, std::move(job));
}

std::size_t SdkService::ReleaseHeld(std::string_view call) {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(heldMutex_);
        for (auto it = held_.begin(); it != held_.end();) {
            if (it->first == call) {
                jobs.push_back(std::move(it->second));
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Posted after the lock is gone and with zero latency, so the jobs are due at once and run in
    // the order they were held.
    for (auto& job : jobs) worker_.Post(0.0, std::move(job));
    return jobs.size();
}

}  // namespace engine
