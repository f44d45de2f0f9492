// Cost of building "BigCity" against its building count: the shipped city with each of its
// buildings split into k x k smaller ones (k = the benchmark's argument; 247 buildings at k = 1,
// about 64,000 at k = 16), so the streets, blocks and placed things stay those of the game.
//   BM_CityCheck: reading and checking the city file (LoadCity), as start-up does.
//   BM_CityBuild: building the checked city's scene (BuildBigCity): meshes, chunk batches,
//     colliders, minimap. Counter `buildings`; the time should grow in proportion to it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchFolder.h"
#include "BenchTiming.h"
#include "content/BigCityScene.h"
#include "content/CityData.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"

namespace fs = std::filesystem;

namespace {

// A copy of the data folder whose city has every building split k x k; the building count.
int WriteSplitCity(const fs::path& folder, int k) {
    fs::copy(MOTOMETRO_BENCH_DATA_DIR, folder, fs::copy_options::recursive);
    const fs::path file = folder / "city" / "bigcity.json";
    nlohmann::json city;
    std::ifstream(file) >> city;
    int count = 0;
    const float gap = 0.4f;
    for (auto& block : city["blocks"]) {
        if (!block.contains("buildings")) continue;
        nlohmann::json split = nlohmann::json::array();
        for (const auto& b : block["buildings"]) {
            const float x0 = b["rect"][0], z0 = b["rect"][1], x1 = b["rect"][2], z1 = b["rect"][3];
            const float w = (x1 - x0) / static_cast<float>(k), d = (z1 - z0) / static_cast<float>(k);
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < k; ++j) {
                    nlohmann::json s = b;
                    const float ax = x0 + w * static_cast<float>(i), az = z0 + d * static_cast<float>(j);
                    const float g = k > 1 ? gap : 0.0f;
                    s["rect"] = {ax, az, ax + w - g, az + d - g};
                    s["height"] = static_cast<float>(b["height"]) * (0.6f + 0.4f * static_cast<float>((i + j) % 3) / 2.0f);
                    split.push_back(std::move(s));
                    ++count;
                }
        }
        block["buildings"] = std::move(split);
    }
    std::ofstream(file) << city.dump();
    return count;
}

struct CityBench {
    BenchFolder assets, saves;
    engine::ManualClock clock;
    std::optional<engine::World> world;
    fs::path previousRoot = engine::Resources::Root();
    int buildings = 0;

    explicit CityBench(int k) {
        engine::Debug::SetConsoleEnabled(false);
        RegisterAllContent();
        buildings = WriteSplitCity(assets.path / "data", k);
        engine::Resources::SetRoot(assets.path / "data");
        engine::WorldOptions o;
        o.clock = &clock;
        world.emplace(o);
        engine::Storage::Open(saves.path);
        UserDataManager::Instance();
        GameDataManager::Instance();
    }
    ~CityBench() {
        world.reset();
        engine::Storage::Close();
        engine::Resources::SetRoot(previousRoot);
    }
};

void BM_CityCheck(benchmark::State& state) {
    CityBench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::optional<CityData> city;
        state.SetIterationTime(Seconds([&] { city = LoadCity("city/bigcity"); }));
        if (!city) {
            state.SkipWithError("the split city failed its check");
            return;
        }
    }
    state.counters["buildings"] = b.buildings;
}

void BM_CityBuild(benchmark::State& state) {
    CityBench b(static_cast<int>(state.range(0)));
    std::optional<CityData> city = LoadCity("city/bigcity");
    if (!city) {
        state.SkipWithError("the split city failed its check");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* root = nullptr;
        state.SetIterationTime(Seconds([&] { root = BuildBigCity(*city); }));
        if (!root) {
            state.SkipWithError("the city was not built");
            return;
        }
        engine::DestroyImmediate(root);
    }
    state.counters["buildings"] = b.buildings;
}

}  // namespace

BENCHMARK(BM_CityCheck)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CityBuild)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
