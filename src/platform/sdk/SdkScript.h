#pragma once
// Scripted outcomes of SDK calls, for tests and local runs: per call name, a queue of one-shot
// outcomes and a standing outcome; otherwise success after the default latency. Thread-safe.
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class SdkOutcomeKind {
    Success,
    Failure,      // the task ends faulted
    NullTask,     // the call answers no task at all
    Throw,        // the call throws the SDK's own exception at once
    ThrowOther,   // the call throws some other exception at once
    NeverAnswer,  // the task never ends, unless the test releases the held answer
};

struct SdkOutcome {
    SdkOutcomeKind kind = SdkOutcomeKind::Success;
    std::string message;           // failure or exception text; a generic one when empty
    std::optional<double> latency;  // seconds of real time; the script's default when unset

    static SdkOutcome Success() { return {}; }
    static SdkOutcome Failure(std::string message = {}) { return {SdkOutcomeKind::Failure, std::move(message), {}}; }
    static SdkOutcome NullTask() { return {SdkOutcomeKind::NullTask, {}, {}}; }
    static SdkOutcome Throw(std::string message = {}) { return {SdkOutcomeKind::Throw, std::move(message), {}}; }
    static SdkOutcome ThrowOther(std::string message = {}) {
        return {SdkOutcomeKind::ThrowOther, std::move(message), {}};
    }
    static SdkOutcome NeverAnswer() { return {SdkOutcomeKind::NeverAnswer, {}, {}}; }
    SdkOutcome After(double seconds) const {
        SdkOutcome o = *this;
        o.latency = seconds;
        return o;
    }
};

const char* ToString(SdkOutcomeKind kind);

class SdkScript {
public:
    // Every later call of that name.
    void Always(std::string_view call, SdkOutcome outcome);
    // The next call of that name only (queued before the standing outcome).
    void Once(std::string_view call, SdkOutcome outcome);
    // Takes the outcome of the next call, with its latency resolved.
    SdkOutcome Next(std::string_view call);

    void SetDefaultLatency(double seconds);
    double DefaultLatency() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<SdkOutcome>, std::less<>> once_;
    std::map<std::string, SdkOutcome, std::less<>> always_;
    double defaultLatency_ = 0.0;
};

}  // namespace engine
