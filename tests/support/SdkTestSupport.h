#pragma once
// Helpers for tests that drive the SDK stand-ins: settle the worker threads before each frame
// (so every answer that is due has reached the dispatcher), host routines, start a new launch.
#include <functional>

#include "platform/core/Component.h"
#include "platform/sdk/SdkWorker.h"
#include "support/TestWorld.h"

namespace testing_support {

// Settles every SDK worker, then steps one frame; `frames` times.
void SettledSteps(TestWorld& tw, int frames = 1);
// Settled frames until the condition holds; false when it did not within maxFrames.
bool SettledStepUntil(TestWorld& tw, const std::function<bool()>& condition, int maxFrames = 600);

// Runs a routine on its own scene object; `done` once it ended.
class RoutineHost : public engine::Component {
public:
    bool done = false;
    void Run(engine::Routine routine) { StartRoutine(Wrap(std::move(routine))); }
    static RoutineHost* Create();

private:
    engine::Routine Wrap(engine::Routine routine) {
        co_await routine;
        done = true;
    }
};

// As if the game started again: every SDK stand-in of the world forgets its in-memory state
// (what it persisted stays) and answers not yet delivered are dropped.
void NewSdkLaunch();

}  // namespace testing_support
