/*
 * Decides what a named call should do: Once and Always store outcomes by call name, and Next picks
 * one and fills in its latency. Because Next removes a queued outcome, the order of calls matters.
 */
#include "platform/sdk/SdkScript.h"

namespace engine {

const char* ToString(SdkOutcomeKind kind) {
    switch (kind) {
        case SdkOutcomeKind::Success: return "Success";
        case SdkOutcomeKind::Failure: return "Failure";
        case SdkOutcomeKind::NullTask: return "NullTask";
        case SdkOutcomeKind::Throw: return "Throw";
        case SdkOutcomeKind::ThrowOther: return "ThrowOther";
        case SdkOutcomeKind::NeverAnswer: return "NeverAnswer";
    }
    return "?";
}

void SdkScript::Always(std::string_view call, SdkOutcome outcome) {
    std::lock_guard lock(mutex_);
    always_[std::string(call)] = std::move(outcome);
}

void SdkScript::Once(std::string_view call, SdkOutcome outcome) {
    std::lock_guard lock(mutex_);
    once_[std::string(call)].push_back(std::move(outcome));
}

SdkOutcome SdkScript::Next(std::string_view call) {
    std::lock_guard lock(mutex_);
    SdkOutcome out;
    // A drained queue stays in the map, so it is tested for emptiness before the standing outcome
    // is tried.
    if (auto q = once_.find(call); q != once_.end() && !q->second.empty()) {
        out = std::move(q->second.front());
        q->second.pop_front();
    } else if (auto a = always_.find(call); a != always_.end()) {
        out = a->second;
    }
    // A negative latency counts as unset, so the returned outcome has a value here.
    if (!out.latency || *out.latency < 0.0) out.latency = defaultLatency_;
    return out;
}

void SdkScript::SetDefaultLatency(double seconds) {
    std::lock_guard lock(mutex_);
    defaultLatency_ = seconds > 0.0 ? seconds : 0.0;
}

double SdkScript::DefaultLatency() const {
    std::lock_guard lock(mutex_);
    return defaultLatency_;
}

// The default latency is kept.
void SdkScript::Clear() {
    std::lock_guard lock(mutex_);
    once_.clear();
    always_.clear();
}

}  // namespace engine
