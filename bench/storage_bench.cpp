// Cost of the storage writes the game makes: one preference set, one save of the whole
// user record (~4 KB of JSON), and for reference the same document written as a plain
// file (temp file + fsync + rename).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/FileStore.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/SaveStore.h"
#include "BenchFolder.h"

namespace {



// Shaped like the user save record: balances, twenty bikes with parts and upgrades.
nlohmann::json UserRecord() {
    // The twenty entries make up most of the record's text, so their number is what sets its size.
    // Ids 0 to 2 come out unlocked.
    nlohmann::json bikes = nlohmann::json::array();
    for (int id = 0; id < 20; ++id) {
        bikes.push_back({{"id", id},
                         {"isUnlocked", id < 3},
                         {"hp", 100},
                         {"rim", 1},
                         {"tire", 2},
                         {"levelUpgrades", {0, 1, 2, 3}},
                         {"brake", 0},
                         {"skin", 1},
                         {"smoke", 0},
                         {"color", 4},
                         {"rims", {0, 1, 2}},
                         {"tires", {0, 1, 2}},
                         {"skins", {0, 1}},
                         {"colors", {0, 4, 7, 9}}});
    }
    // A braced list becomes a JSON object only when each element is a pair that starts with a
    // string; otherwise it becomes an array. So "girls" is an array of two objects and
    // "missionLevels" an array of numbers.
    return {{"coin", 123456},
            {"gem", 78},
            {"km", 321.5},
            {"currentBike", 2},
            {"currentGirl", 1},
            {"bikes", bikes},
            {"girls", {{{"id", 1}, {"isUnlocked", true}}, {{"id", 2}, {"isUnlocked", false}}}},
            {"missionLevels", {1, 2, 3, 4, 5, 6}},
            {"outfit", {{"hair", 3}, {"glasses", 1}, {"shirt", 2}, {"pants", 2}, {"shoes", 1}, {"mask", 0}}}};
}

void BM_PreferenceSetInt(benchmark::State& state) {
    BenchFolder folder;
    // Folder, database and store are declared in the order they depend on each other, so they are
    // torn down in reverse: the store goes first and the folder last.
    engine::Database db(folder.path);
    engine::PreferencesStore prefs(db);
    std::int32_t value = 0;
    for (auto _ : state) {
        // Counting up before the call gives each pass a new value, so no write repeats the stored
        // one.
        if (!prefs.SetInt("WantedStar", ++value)) state.SkipWithError("SetInt failed");
    }
}
BENCHMARK(BM_PreferenceSetInt);

void BM_PreferenceGetInt(benchmark::State& state) {
    BenchFolder folder;
    engine::Database db(folder.path);
    engine::PreferencesStore prefs(db);
    // Stored once before the loop, so the reads look up a key that exists rather than one that
    // falls back to the default 0.
    prefs.SetInt("WantedStar", 3);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("WantedStar", 0));
}
BENCHMARK(BM_PreferenceGetInt);

void BM_SaveDocument4KB(benchmark::State& state) {
    BenchFolder folder;
    engine::Database db(folder.path);
    engine::SaveStore saves(db);
    nlohmann::json record = UserRecord();
    state.counters["bytes"] = static_cast<double>(record.dump().size());
    for (auto _ : state) {
        // Each pass saves a different document: the first stores 123457 where the record began
        // with 123456. This small edit is timed along with the save.
        record["coin"] = record["coin"].get<int>() + 1;
        if (!saves.Save("user_data", record)) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_SaveDocument4KB);

void BM_ReferenceFileWrite4KB(benchmark::State& state) {
    BenchFolder folder;
    engine::FileStore files(folder.path);
    // The text is made once, outside the loop, so this reference holds the cost of the file write
    // without that of printing the JSON.
    const std::string text = UserRecord().dump();
    for (auto _ : state) {
        if (!files.WriteText("user_data.json", text)) state.SkipWithError("WriteText failed");
    }
}
BENCHMARK(BM_ReferenceFileWrite4KB);

}  // namespace

int main(int argc, char** argv) {
    // Set before the benchmarks run, so the level holds for all of them.
    engine::Debug::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; if anything is left over, the program ends with 1
    // before running a benchmark.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
