/*
 * Stores typed values as rows of the prefs table, each tagged with its kind. The typed gets and
 * sets wrap one Read and one Write, which pass the value in a Stored whose used field is picked by
 * Kind; both deletes go through Run. These three hold the database mutex from the open check to
 * the last use of the connection, and the two that change rows ask BeforeWrite first and give up
 * when it answers false. Failures come back as the default or false.
 */
#include "platform/storage/PreferencesStore.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/SqlStatement.h"
#include "platform/storage/Quoted.h"

namespace engine {

using storage_detail::Quoted;
namespace {

constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
// A second set replaces kind along with value, so a key that held an int can become a string. ON
// CONFLICT(key) relies on key being unique in the table.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kHas = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

}  // namespace

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    Stored v;
    if (!Read(key, Kind::Int, v)) return defaultValue;
    // The column holds 64-bit integers, so the range is checked before narrowing: a stored
    // 3000000000 exceeds 2147483647 and yields the default instead of wrapping to -1294967296.
    if (v.integer < std::numeric_limits<std::int32_t>::min() || v.integer > std::numeric_limits<std::int32_t>::max()) {
        Debug::LogWarning("PreferencesStore: " + Quoted(key) + " holds an out-of-range int; answering the default");
        return defaultValue;
    }
    return static_cast<std::int32_t>(v.integer);
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) {
    Stored v;
    return Read(key, Kind::Float, v) ? static_cast<float>(v.real) : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) {
    Stored v;
    return Read(key, Kind::String, v) ? std::move(v.text) : std::string(defaultValue);
}

bool PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
    Stored v;
    v.integer = value;
    return Write(key, Kind::Int, v);
}

bool PreferencesStore::SetFloat(std::string_view key, float value) {
    // SQLite would keep a NaN as NULL; refusing keeps the last good value instead.
    if (!std::isfinite(value)) {
        Debug::LogWarning("PreferencesStore: refused a non-finite float for " + Quoted(key));
        return false;
    }
    Stored v;
    // Widening a float to double is exact, so the narrowing cast in GetFloat loses nothing that
    // was set here.
    v.real = value;
    return Write(key, Kind::Float, v);
}

bool PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Stored v;
    v.text = value;
    return Write(key, Kind::String, v);
}

bool PreferencesStore::Read(std::string_view key, Kind kind, Stored& out) {
    // Both tables are indexed by the numeric value of Kind (Int 0, Float 1, String 2), so their
    // order must follow the enum. Write has its own copy of the names, which must match this one
    // or stored keys stop being readable.
    static constexpr const char* kNames[] = {"int", "float", "string"};
    static constexpr int kTypes[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT};
    const auto k = static_cast<int>(kind);

    std::lock_guard lock(db_.Mutex());
    if (!db_.IsOpen()) return false;
    SqlStatement st(db_.Cached(kSelect));
    if (!st) return false;
    st.Bind(1, key);
    int rc = st.Step();
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Debug::LogError("PreferencesStore: cannot read " + Quoted(key) + ": " + db_.ErrorMessage());
        return false;
    }
    // Both the tag and SQLite's own column type must match, because SQLite's column getters
    // convert silently: text such as "abc" read as an integer would give 0. A key set as the float
    // 2.0 therefore answers GetInt with its default, not 2.
    if (st.ColumnText(0) != kNames[k] || st.ColumnType(1) != kTypes[k]) {
        Debug::LogWarning("PreferencesStore: " + Quoted(key) + " is not stored as " + kNames[k] +
                          "; answering the default");
        return false;
    }
    switch (kind) {
        case Kind::Int: out.integer = st.ColumnInt64(1); break;
        case Kind::Float: out.real = st.ColumnDouble(1); break;
        case Kind::String: out.text = st.ColumnText(1); break;
    }
    return true;
}

bool PreferencesStore::Write(std::string_view key, Kind kind, const Stored& value) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    std::lock_guard lock(db_.Mutex());
    if (!db_.IsOpen()) {
        db_.WarnDroppedWrite("the preference " + Quoted(key));
        return false;
    }
    if (!db_.BeforeWrite()) return false;
    SqlStatement st(db_.Cached(kUpsert));
    if (!st) return false;
    st.Bind(1, key).Bind(2, std::string_view(kNames[static_cast<int>(kind)]));
    switch (kind) {
        case Kind::Int: st.Bind(3, value.integer); break;
        case Kind::Float: st.Bind(3, value.real); break;
        case Kind::String: st.Bind(3, std::string_view(value.text)); break;
    }
    if (st.Step() != SQLITE_DONE) {
        Debug::LogError("PreferencesStore: cannot write " + Quoted(key) + ": " + db_.ErrorMessage());
        return false;
    }
    return true;
}

// HasRow locks the mutex itself, and std::mutex is not recursive, so taking the lock here would
// deadlock. The stored kind is not looked at: HasKey can be true while a typed get still answers
// its default.
bool PreferencesStore::HasKey(std::string_view key) {
    return db_.HasRow(kHas, key, "PreferencesStore");
}

bool PreferencesStore::DeleteKey(std::string_view key) { return Run(kDelete, key, "delete"); }

bool PreferencesStore::DeleteAll() { return Run(kDeleteAll, std::nullopt, "delete all"); }

// The key is empty for DeleteAll, whose SQL has no ?1 to bind. Deleting an absent key matches no
// row yet still ends in SQLITE_DONE, so it counts as success.
bool PreferencesStore::Run(const char* sql, std::optional<std::string_view> key, const char* what) {
    std::lock_guard lock(db_.Mutex());
    if (!db_.IsOpen()) {
        db_.WarnDroppedWrite(std::string("the preferences ") + what);
        return false;
    }
    if (!db_.BeforeWrite()) return false;
    SqlStatement st(db_.Cached(sql));
    if (!st) return false;
    if (key) st.Bind(1, *key);
    if (st.Step() != SQLITE_DONE) {
        std::string line = std::string("PreferencesStore: cannot ") + what;
        if (key) line.append(" ").append(Quoted(*key));
        Debug::LogError(line.append(": ").append(db_.ErrorMessage()));
        return false;
    }
    return true;
}

}  // namespace engine
