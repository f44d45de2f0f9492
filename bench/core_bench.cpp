// Cost of the frame loop with many idle components, and of one preference write.
#include <benchmark/benchmark.h>

#include "BenchFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"

namespace {
// Both benchmarks do their set-up before the timed loop, so the figures cover only the repeated
// frame or write. Idle overrides Update with an empty body: a frame over many of these shows what
// the engine spends reaching each component, with no work inside it.
struct Idle : engine::Component {
    void Update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::ManualClock clock;
    engine::WorldOptions opts;
    opts.clock = &clock;
    engine::World world(opts);
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        world.Frame();
    }
    // One item is one component in one frame: with 10,000 components, 100 iterations count as
    // 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PreferenceWrite(benchmark::State& state) {
    BenchFolder dir;
    engine::Storage::Open(dir.path);
    int i = 0;
    // The value changes on each pass, so no write repeats the number already stored.
    for (auto _ : state) engine::Prefs().SetInt("bench_key", i++);
    engine::Storage::Close();
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
