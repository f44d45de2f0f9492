#pragma once
// The headless harness: a world on a manual clock with a temporary data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace testing_support {

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    TestWorld();
    ~TestWorld();

    engine::World& world() { return *world_; }
    engine::ManualClock& clock() { return clock_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }
    engine::LogCapture& log() { return log_; }

    // Advances the clock by dt and runs one frame.
    void Step(double dt = kFrame);
    void StepFrames(int frames, double dt = kFrame);
    // Runs frames of dt until at least `seconds` of clock time have passed.
    void StepSeconds(double seconds, double dt = kFrame);
    // Steps until the condition holds; false if it did not within maxFrames.
    template <class F> bool StepUntil(F condition, int maxFrames = 6000, double dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step(dt);
        }
        return condition();
    }
    // Loads a registered scene now (as start-up does) and runs one frame so first-runs happen.
    bool LoadScene(const std::string& name);

private:
    TempDir dir_;
    engine::ManualClock clock_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
