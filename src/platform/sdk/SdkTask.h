#pragma once
// The asynchronous answer of an SDK stand-in. The producer completes it on a worker thread;
// a continuation registered with ContinueWithOnMainThread runs on the main thread, through the
// main-thread dispatcher, on a later frame. An empty (null) task also runs its continuation,
// which sees the null task.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "platform/sdk/SdkJournal.h"

namespace engine {

// The SDKs' own exception kind.
class SdkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The result type of a task that answers nothing.
struct SdkNone {};

enum class SdkTaskStatus { Pending, Completed, Faulted, Canceled };

template <class T = SdkNone>
class SdkTask {
public:
    using Continuation = std::function<void(SdkTask<T>)>;

    SdkTask() = default;
    // A pending task; `name` is the call it answers (for log lines and the journal).
    static SdkTask Pending(std::string name, std::weak_ptr<SdkJournal> journal = {}) {
        SdkTask t;
        t.state_ = std::make_shared<State>();
        t.state_->name = std::move(name);
        t.state_->journal = std::move(journal);
        return t;
    }

    explicit operator bool() const { return state_ != nullptr; }

    SdkTaskStatus Status() const {
        if (!state_) return SdkTaskStatus::Pending;
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    // True once it ended, whichever way.
    bool IsCompleted() const { return Status() != SdkTaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == SdkTaskStatus::Completed; }
    bool IsFaulted() const { return Status() == SdkTaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == SdkTaskStatus::Canceled; }

    // Throws SdkException unless the task completed successfully.
    T Result() const {
        if (!state_) throw SdkException("task is null");
        std::lock_guard lock(state_->mutex);
        if (state_->status == SdkTaskStatus::Faulted) throw SdkException(state_->error);
        if (state_->status != SdkTaskStatus::Completed || !state_->result)
            throw SdkException(state_->name + " has not completed");
        return *state_->result;
    }
    std::string Error() const {
        if (!state_) return {};
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    std::string ToString() const {
        if (!state_) return "null task";
        static const char* names[] = {"Pending", "Completed", "Faulted", "Canceled"};
        return state_->name + " task (" + names[static_cast<int>(Status())] + ")";
    }

    void ContinueWithOnMainThread(Continuation fn) const {
        if (!fn) return;
        if (!state_) {
            MainThreadDispatcher::Post([fn = std::move(fn)] { fn(SdkTask{}); });
            return;
        }
        std::unique_lock lock(state_->mutex);
        if (state_->status == SdkTaskStatus::Pending) {
            state_->continuations.push_back(std::move(fn));
            return;
        }
        lock.unlock();
        Post(*this, std::move(fn));
    }

    // Producer side; the first completion wins.
    void SetResult(T value) const { Finish(SdkTaskStatus::Completed, std::move(value), {}); }
    void SetException(std::string message) const { Finish(SdkTaskStatus::Faulted, std::nullopt, std::move(message)); }
    void SetCanceled() const { Finish(SdkTaskStatus::Canceled, std::nullopt, "canceled"); }

private:
    struct State {
        std::mutex mutex;
        SdkTaskStatus status = SdkTaskStatus::Pending;
        std::optional<T> result;
        std::string error;
        std::string name;
        std::weak_ptr<SdkJournal> journal;
        std::vector<Continuation> continuations;
    };

    void Finish(SdkTaskStatus status, std::optional<T> value, std::string error) const {
        if (!state_) return;
        std::vector<Continuation> pending;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != SdkTaskStatus::Pending) return;
            state_->status = status;
            state_->result = std::move(value);
            state_->error = std::move(error);
            pending.swap(state_->continuations);
        }
        for (auto& fn : pending) Post(*this, std::move(fn));
    }

    static void Post(SdkTask task, Continuation fn) {
        MainThreadDispatcher::Post([task, fn = std::move(fn)] {
            if (auto journal = task.state_->journal.lock()) journal->Record(task.state_->name, "continuation");
            fn(task);
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
