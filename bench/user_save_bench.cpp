// Cost of one whole-record save of the user save manager (the game's most frequent write),
// beside a plain SQLite upsert of the same bytes into a table of the same shape, measured in
// the same run so the ratio is what counts (the goal: the save within 3x the upsert).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/UserDataManager.h"
#include "data/UserDataText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "BenchFolder.h"

namespace {



// A played-in record: a few bikes owned with parts bought, cooldowns and achievements.
UserData PlayedRecord() {
    UserData d;
    for (int id : {2, 4, 16}) {
        auto& c = d.cars[static_cast<size_t>(id)];
        c.isUnlocked = true;
        for (int part = 1; part < 6; ++part) {
            c.rims.emplace_back(part, true);
            c.tires.emplace_back(part, true);
            c.color.emplace_back(part, true);
        }
    }
    for (int i = 0; i < 20; ++i) d.moutainMoneys.emplace_back(i, 30 + i);
    for (int i = 0; i < 8; ++i) d.achievements.emplace_back(i, i % 2 == 0);
    return d;
}

void BM_UserDataManagerSave(benchmark::State& state) {
    BenchFolder folder;
    if (!engine::Storage::Open(folder.path)) return state.SkipWithError("storage did not open");
    {
        engine::World world;
        auto* manager = UserDataManager::Instance();
        manager->_userData = PlayedRecord();
        state.counters["bytes"] = static_cast<double>(nlohmann::json(manager->_userData).dump().size());
        for (auto _ : state) {
            ++manager->_userData.coin;
            manager->SaveData();
        }
    }
    engine::Storage::Close();
}
BENCHMARK(BM_UserDataManagerSave)->Unit(benchmark::kMicrosecond);

// The same save as it was once made: the record built into a JSON document and printed.
void BM_SaveThroughDocument(benchmark::State& state) {
    BenchFolder folder;
    if (!engine::Storage::Open(folder.path)) return state.SkipWithError("storage did not open");
    UserData record = PlayedRecord();
    for (auto _ : state) {
        ++record.coin;
        engine::Saves().Save("user_data", nlohmann::json(record));
    }
    engine::Storage::Close();
}
BENCHMARK(BM_SaveThroughDocument)->Unit(benchmark::kMicrosecond);

// The share of the save spent turning the record into its text: written directly (what the
// save does), and through a JSON document as the save once did.
void BM_UserRecordToText(benchmark::State& state) {
    UserData record = PlayedRecord();
    std::string text;
    for (auto _ : state) {
        ++record.coin;
        WriteUserDataText(record, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_UserRecordToText)->Unit(benchmark::kMicrosecond);

void BM_UserRecordToTextThroughDocument(benchmark::State& state) {
    UserData record = PlayedRecord();
    for (auto _ : state) {
        ++record.coin;
        benchmark::DoNotOptimize(nlohmann::json(record).dump());
    }
}
BENCHMARK(BM_UserRecordToTextThroughDocument)->Unit(benchmark::kMicrosecond);

void BM_PlainSqliteUpsert(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    if (sqlite3_open((folder.path / "plain.db").c_str(), &db) != SQLITE_OK) return state.SkipWithError("open failed");
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE saves(key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at TEXT NOT NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO saves(key, value, updated_at) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                       -1, &st, nullptr);
    // Every save changes the row (a new balance, a new time); SQLite skips writing a row
    // rewritten with identical bytes, so the upsert alternates between two records' texts.
    UserData record = PlayedRecord();
    const std::string texts[2] = {nlohmann::json(record).dump(), (++record.coin, nlohmann::json(record).dump())};
    const char* times[2] = {"2024-01-01T00:00:00.000Z", "2024-01-01T00:00:00.001Z"};
    state.counters["bytes"] = static_cast<double>(texts[0].size());
    size_t n = 0;
    for (auto _ : state) {
        const std::string& text = texts[n % 2];
        sqlite3_bind_text(st, 1, "user_data", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, times[n++ % 2], -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("upsert failed");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_PlainSqliteUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
