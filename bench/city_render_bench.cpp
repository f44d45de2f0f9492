// Frames per second riding the "BigCity" centre at 1280x720: the bike on full throttle up the
// north-south avenue through downtown, the chase camera behind it, the minimap on screen.
// Needs a display: run under xvfb-run with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/city_render_bench
// MOTOMETRO_BENCH_SHOT=file.png saves the last frame. BM_BigCityRideAtQuality rides the same
// 200 frames at the quality levels Low, Medium and VeryHigh (draw distance and post-processing).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bike/BikeInputScript.h"
#include "content/BigCityScene.h"
#include "content/Content.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/Clock.h"

namespace {

using namespace engine;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void RideCity(benchmark::State& state, int quality) {
    RegisterAllContent();
    // The bare city: the bike on its start point, without the city controller.
    SetBigCityBikePlacer(nullptr);
    ManualClock clock;
    World world(WorldOptions{{}, &clock});
    RenderOptions o;
    o.vsync = false;
    auto r = RenderSystem::Create(o);
    if (!r) {
        state.SkipWithError("no window: run under xvfb-run");
        return;
    }
    RenderSystem* rs = r.get();
    world.AdoptSystem(std::move(r));
    using TorquixBP_Pro::BikeInputScript;
    world.AdoptSystem(std::make_unique<BikeInputScript>(
        std::vector<BikeInputScript::Entry>{{0.0, true, BikeInputScript::Action::Accelerate}}));
    world.LoadSceneNow(kBigCitySceneName);
    if (!BigCityLayout::Current()) {
        state.SkipWithError("the city did not build");
        return;
    }
    // The city applies the player's stored setting as it loads; the ride measures the level asked.
    QualitySettings::SetQualityLevel(quality);
    auto frame = [&] {
        clock.Advance(1.0 / 60.0);
        world.Frame();
        rs->Finish();
    };
    // Up to speed before measuring.
    for (int i = 0; i < 180; ++i) frame();
    double submit = 0.0;
    long long draws = 0, tris = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        frame();
        submit += rs->stats().submitSeconds;
        draws += rs->stats().drawCalls;
        tris += rs->stats().triangles;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
    // The game's own thread: what a loaded machine's other work does not inflate, and what
    // threaded GL takes off it.
    state.counters["main_cpu_ms"] = (ThreadCpuSeconds() - cpuStart) / n * 1000.0;
    state.counters["submit_ms"] = submit / n * 1000.0;
    state.counters["draw_calls"] = static_cast<double>(draws) / n;
    state.counters["triangles"] = static_cast<double>(tris) / n;
    if (const char* shot = std::getenv("MOTOMETRO_BENCH_SHOT")) rs->SaveFrame(shot);
    QualitySettings::SetQualityLevel(2);
}

// At the default quality level (Medium).
void BM_BigCityRide(benchmark::State& state) { RideCity(state, 2); }
BENCHMARK(BM_BigCityRide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

void BM_BigCityRideAtQuality(benchmark::State& state) { RideCity(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_BigCityRideAtQuality)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
