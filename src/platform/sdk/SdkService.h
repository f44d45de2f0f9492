#pragma once
// Base of every SDK stand-in: its journal, its script of outcomes and its worker thread, and
// Answer(), which turns a call into a task the way the real SDKs do. A stand-in lives in the
// current world (see Of<T>()), so every world starts a fresh launch and its threads are joined
// before storage closes.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/sdk/SdkJournal.h"
#include "platform/sdk/SdkScript.h"
#include "platform/sdk/SdkTask.h"
#include "platform/sdk/SdkWorker.h"

namespace engine {

class SdkService : public System {
public:
    SdkService() : journal_(std::make_shared<SdkJournal>()) {}
    ~SdkService() override = default;

    // Each frame, before the dispatcher drains: answers that are due are waited for, so a
    // frame sees every answer whose latency has passed, however busy the machine is.
    void Input() override { worker_.SettleDue(); }

    SdkJournal& journal() { return *journal_; }
    SdkScript& script() { return script_; }
    SdkWorker& worker() { return worker_; }

    // As if the process restarted: pending answers are dropped and in-memory state is lost;
    // what the SDK persists stays. Overrides call this first.
    virtual void NewLaunch();

    // Lets the answers held back by NeverAnswer go after all, now: a late answer. Returns how many.
    std::size_t ReleaseHeld(std::string_view call);

    // The stand-in of type T in the current world, created on first use.
    template <class T>
    static T& Of() {
        World& w = World::Get();
        if (T* t = w.GetSystem<T>()) return *t;
        return *static_cast<T*>(w.AdoptSystem(std::make_unique<T>()));
    }

protected:
    // Journals the call, applies its scripted outcome and, unless the outcome says otherwise,
    // runs `work` on the worker after the latency. `work(failed)` is told whether the script
    // fails the call (so it can record the failure); a throw from it faults the task.
    template <class T>
    SdkTask<T> Answer(std::string_view call, std::string_view detail, std::function<T(bool failed)> work) {
        journal_->Record(call, "call", detail);
        SdkOutcome outcome = script_.Next(call);
        const std::string name(call);
        switch (outcome.kind) {
            case SdkOutcomeKind::Throw:
                throw SdkException(outcome.message.empty() ? name + " failed" : outcome.message);
            case SdkOutcomeKind::ThrowOther:
                throw std::runtime_error(outcome.message.empty() ? name + " failed" : outcome.message);
            case SdkOutcomeKind::NullTask:
                return {};
            case SdkOutcomeKind::NeverAnswer:
            case SdkOutcomeKind::Success:
            case SdkOutcomeKind::Failure:
                break;
        }
        auto task = SdkTask<T>::Pending(name, journal_);
        const bool failed = outcome.kind == SdkOutcomeKind::Failure;
        std::string message = outcome.message.empty() ? name + " failed" : outcome.message;
        std::weak_ptr<SdkJournal> journal = journal_;
        auto job = [task, failed, message, journal, name, work = std::move(work)] {
            std::string error;
            std::optional<T> value;
            try {
                value = work(failed);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (failed && error.empty()) error = message;
            if (auto j = journal.lock()) j->Record(name, "answer", error.empty() ? "ok" : error);
            if (error.empty()) task.SetResult(std::move(*value));
            else task.SetException(error);
        };
        if (outcome.kind == SdkOutcomeKind::NeverAnswer) Hold(name, std::move(job));
        else worker_.Post(*outcome.latency, std::move(job));
        return task;
    }

    void Hold(const std::string& call, std::function<void()> job);
    // Journals a call without an answer and applies a scripted Throw/ThrowOther.
    void Call(std::string_view call, std::string_view detail);

private:
    std::shared_ptr<SdkJournal> journal_;
    SdkScript script_;
    std::mutex heldMutex_;
    std::vector<std::pair<std::string, std::function<void()>>> held_;
    SdkWorker worker_;  // last: joined before the rest goes
};

}  // namespace engine
