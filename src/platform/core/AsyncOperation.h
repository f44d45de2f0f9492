#pragma once
// Progress of an asynchronous engine job (scene load, asset load). Completion always comes on
// a later frame than the request.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // For scene loads: when false, the load stops at 0.9 until it is set again.
    bool allowSceneActivation = true;
    // Runs once, when the operation is done (at once when it already is).
    void OnCompleted(std::function<void()> fn) {
        if (done_) fn();
        else completed_.push_back(std::move(fn));
    }

    void SetProgress(float p) { progress_ = p; }
    void Finish() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto fns = std::move(completed_);
        completed_.clear();
        for (auto& f : fns) f();
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> completed_;
};

}  // namespace engine
