/*
 * Runs an engine world on a hand-driven clock, with its data and storage in a temporary folder
 * that is deleted afterwards.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <random>
#include <unistd.h>

#include "platform/core/Dispatcher.h"
#include "platform/storage/Storage.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    // The process id separates parallel test processes, and the counter separates folders within
    // one.
    path_ = base / ("motometro-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld() {
    engine::Debug::SetEnabled(true);
    engine::Debug::SetConsoleLevel(engine::LogLevel::Warning);
    engine::WorldOptions opts;
    opts.dataDir = dir_.path();
    opts.clock = &clock_;
    world_ = std::make_unique<engine::World>(opts);
    engine::Storage::Open(dir_.path());
}

TestWorld::~TestWorld() {
    // The world goes first, while storage is still open.
    world_.reset();
    engine::Storage::Close();
}

void TestWorld::Step(double dt) {
    clock_.Advance(dt);
    world_->Frame();
}

void TestWorld::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void TestWorld::StepSeconds(double seconds, double dt) {
    // The small tolerance absorbs rounding in the summed steps, so 1 second at 1/60 takes 60
    // frames, not 61.
    double end = clock_.Now() + seconds - 1e-9;
    while (clock_.Now() < end) Step(dt);
}

bool TestWorld::LoadScene(const std::string& name) {
    bool ok = world_->LoadSceneNow(name);
    Step();
    return ok;
}

}  // namespace testing_support
