// Preference rows as an outsider may leave them in the database's "prefs" table: any key, any
// kind, any SQLite value. The input is a list of rows; every typed read of the store and every
// preference the game reads then runs over them.
#include <sqlite3.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"
#include "data/PlayerPreb.h"
#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"

namespace {

// Known keys, picked by a byte modulo the 17 entries: a byte of 18 gives index 1, "Sound".
const char* const kKeys[] = {"FirstTimeOpen", "Sound", "Music", "Quality", "LastDailyClaim", "TimeShowInterCity",
                             "TimeShowInterCityNext", "TimeToShowCommercialReduce", "TIME_TO_SHOW_POPUP_MISSON",
                             "DailyGoal0", "GoalMission0", "DailyAchievement0", "DailyAchievementLV0", "LetterPos0",
                             "sdk_consent_status", "ShowUIRate", "UsingGlasses"};
const char* const kKinds[] = {"int", "float", "string"};

// A second connection to the database file the game's storage has open, so rows are written with
// plain SQL instead of the store's typed calls. It is opened on the first input and reused;
// OpenStorage comes first because it creates the folder.
sqlite3* Raw() {
    static sqlite3* db = [] {
        const auto& folder = fuzz_support::OpenStorage();
        sqlite3* h = nullptr;
        if (sqlite3_open((folder / engine::Database::kFileName).c_str(), &h) != SQLITE_OK) std::abort();
        sqlite3_busy_timeout(h, 2000);
        sqlite3_exec(h, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);  // speed, not durability
        return h;
    }();
    return db;
}

void ReadEverything() {
    (void)PlayerPreb::FirstTimeOpenGame();
    (void)PlayerPreb::Sound();
    (void)PlayerPreb::Music();
    (void)PlayerPreb::Quality();
    (void)PlayerPreb::LastDailyClaim();
    (void)PlayerPreb::ShowUIRate();
    (void)PlayerPreb::UsingGlass();
    (void)PlayerPreb::TimeShowInterCity();
    (void)PlayerPreb::TimeShowInterCityNext();
    (void)PlayerPreb::TimeToShowCommercialReduce();
    (void)PlayerPreb::TimeToShowPopUpMission();
    (void)PlayerPreb::TimeClaimShop();
    (void)PlayerPreb::TimeDailyGoal();
    (void)PlayerPreb::DriftDis();
    (void)PlayerPreb::UnlockItemPercent();
    for (int id = 0; id < 8; ++id) {
        (void)PlayerPreb::GetDailyGoal(id);
        (void)PlayerPreb::GetGoalMission(id);
        (void)PlayerPreb::GetDailyAchievement(id);
        (void)PlayerPreb::GetDailyAchievementLV(id);
        (void)PlayerPreb::GetLetterPos(id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    sqlite3* db = Raw();
    // The old rows go and the new ones arrive in one transaction, so the store's connection sees
    // the change only once it is committed, before the reads below.
    sqlite3_exec(db, "BEGIN; DELETE FROM prefs", nullptr, nullptr, nullptr);
    fuzz_support::Bytes in(data, size);
    std::vector<std::string> keys;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    // At most 16 rows. Input that ends inside a row is no error: numbers are filled with zero
    // bytes and texts come out short or empty.
    for (int row = 0; row < 16 && !in.empty(); ++row) {
        // One byte steers the row: bit 7 asks for a free key, bit 6 for a free kind, and the whole
        // byte modulo 5 chooses the value type. 0x83 (131) means a free key, a listed kind and, as
        // 131 % 5 is 1, a double.
        const uint8_t shape = in.U8();
        std::string key = shape & 0x80 ? in.Text(64) : kKeys[in.U8() % std::size(kKeys)];
        std::string kind = shape & 0x40 ? in.Text(16) : kKinds[in.U8() % std::size(kKinds)];
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        switch (shape % 5) {
            case 0: sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(in.U64())); break;
            case 1: {
                const uint64_t bits = in.U64();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                sqlite3_bind_double(st, 3, d);  // NaN is stored as NULL
                break;
            }
            case 2: {
                // t lives only to the end of this case while the row is stored after the switch,
                // so SQLite must take its own copy.
                std::string t = in.Text(256);
                sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                std::string b = in.Text(64);
                sqlite3_bind_blob(st, 3, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(st, 3); break;
        }
        sqlite3_step(st);
        // The statement is run again for the next row, which binds all three parameters anew.
        sqlite3_reset(st);
        keys.push_back(std::move(key));
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    auto& prefs = engine::Prefs();
    // Each key is read as int, float and string whatever kind its row claims, so mismatches are
    // covered too.
    for (const auto& k : keys) {
        (void)prefs.GetInt(k, 7);
        (void)prefs.GetFloat(k, 0.5f);
        (void)prefs.GetString(k, "d");
        (void)prefs.HasKey(k);
    }
    ReadEverything();
    return 0;
}
