// Cost of one file-store save and load of a 100-item list (the typed ".gd" format, written
// atomically with fsync), beside the encoding alone, measured in the same run.
#include <benchmark/benchmark.h>

#include "BenchFolder.h"
#include "base/FileData.h"
#include "base/ItemData.h"
#include "platform/core/World.h"

namespace {

std::vector<ItemData> Items() {
    std::vector<ItemData> items(100);
    for (int i = 0; i < 100; ++i) {
        items[i].id = "item_" + std::to_string(i);
        items[i].name = "Item " + std::to_string(i);
        items[i].isUnlocked = i % 3 == 0;
        items[i].count = i;
    }
    return items;
}

void BM_FileDataSave(benchmark::State& state) {
    BenchFolder folder;
    engine::WorldOptions opts;
    opts.dataDir = folder.path;
    engine::World world(opts);
    auto items = Items();
    state.counters["bytes"] = static_cast<double>(gd::Encode(items).size());
    for (auto _ : state) {
        ++items[0].count;
        FileData::Save("bench", items);
    }
}
BENCHMARK(BM_FileDataSave)->Unit(benchmark::kMicrosecond);

void BM_FileDataLoad(benchmark::State& state) {
    BenchFolder folder;
    engine::WorldOptions opts;
    opts.dataDir = folder.path;
    engine::World world(opts);
    FileData::Save("bench", Items());
    for (auto _ : state) benchmark::DoNotOptimize(FileData::Load<std::vector<ItemData>>("bench"));
}
BENCHMARK(BM_FileDataLoad)->Unit(benchmark::kMicrosecond);

// The share of a save that is encoding.
void BM_GdEncode(benchmark::State& state) {
    auto items = Items();
    for (auto _ : state) benchmark::DoNotOptimize(gd::Encode(items));
}
BENCHMARK(BM_GdEncode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
