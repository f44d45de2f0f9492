/*
 * Keeps JSON documents as text rows in the saves table, one per key. Load and Save convert between
 * JSON and text on top of ReadText and WriteText, while LoadRaw and SaveRaw use those two directly
 * and skip the JSON step. The mutex is taken inside the row access, so parsing and dumping run
 * without holding it. A missing entry and an unreadable one are kept apart on the way up to Load,
 * but LoadRaw folds them together.
 */
#include "platform/storage/SaveStore.h"

#include <mutex>

#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/SqlStatement.h"
#include "platform/storage/Quoted.h"

namespace engine {

using storage_detail::Quoted;
namespace {

constexpr const char* kSelect = "SELECT value FROM saves WHERE key = ?1";
constexpr const char* kHas = "SELECT 1 FROM saves WHERE key = ?1";
// The time is UTC text with milliseconds, in a fixed-width form whose text order is also time
// order. Both insert and overwrite refresh it.
constexpr const char* kUpsert =
    "INSERT INTO saves(key, value, updated_at) VALUES(?1, ?2, strftime('%Y-%m-%dT%H:%M:%fZ', 'now')) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at";
constexpr const char* kDelete = "DELETE FROM saves WHERE key = ?1";
// Only the key changes, so a renamed entry keeps the updated_at of its last write.
constexpr const char* kRename = "UPDATE saves SET key = ?2 WHERE key = ?1";
constexpr const char* kKeys = "SELECT key FROM saves ORDER BY key";

}  // namespace

bool SaveStore::Exists(std::string_view key) {
    return db_.HasRow(kHas, key, "SaveStore");
}

// A missing entry returns the result just as it was constructed; the status is set only for the
// other outcomes. Mended text is used for this result alone: the row keeps its original bytes
// until something saves over it.
SaveLoadResult SaveStore::Load(std::string_view key) {
    SaveLoadResult result;
    std::string text;
    switch (ReadText(key, text)) {
        case Read::Missing: return result;
        case Read::Failed: result.status = SaveLoadStatus::Unreadable; return result;
        case Read::Found: break;
    }
    std::string error;
    auto doc = JsonText::Parse(text, &error);
    if (size_t replaced = 0; !doc) {
        // Bytes that are not UTF-8 can only sit in strings of an otherwise readable record:
        // read them as replacement characters rather than set the whole record aside.
        const std::string mended = JsonText::ReplaceInvalidUtf8(text, replaced);
        // With nothing replaced the text is unchanged and would fail again, so the second parse is
        // skipped. That parse is not given the error string, so if it fails too, the warning below
        // still describes the text as stored.
        if (replaced > 0 && (doc = JsonText::Parse(mended)))
            Debug::LogWarning("SaveStore: entry " + Quoted(key) + " holds " + std::to_string(replaced) +
                              " byte sequences that are not UTF-8; read them as replacement characters");
    }
    if (!doc) {
        Debug::LogWarning("SaveStore: entry " + Quoted(key) + " is " + error);
        result.status = SaveLoadStatus::Unreadable;
        return result;
    }
    result.value = std::move(*doc);
    result.status = SaveLoadStatus::Ok;
    return result;
}

bool SaveStore::Save(std::string_view key, const nlohmann::json& document) {
    std::string text;
    try {
        // By default dump throws on a string that is not valid UTF-8. The retry keeps the same
        // compact layout (-1 means no indentation) and differs only in its error handler.
        text = document.dump();
    } catch (const nlohmann::json::exception&) {
        // A string with invalid UTF-8 must not cost the whole save.
        Debug::LogWarning("SaveStore: entry " + Quoted(key) + " holds invalid UTF-8; saved with replacement characters");
        text = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return WriteText(key, text);
}

bool SaveStore::Delete(std::string_view key) {
    std::lock_guard lock(db_.Mutex());
    if (!db_.IsOpen()) {
        db_.WarnDroppedWrite("deleting the save " + Quoted(key));
        return false;
    }
    if (!db_.BeforeWrite()) return false;
    SqlStatement st(db_.Cached(kDelete));
    if (!st) return false;
    st.Bind(1, key);
    if (st.Step() != SQLITE_DONE) {
        Debug::LogError("SaveStore: cannot delete " + Quoted(key) + ": " + db_.ErrorMessage());
        return false;
    }
    return true;
}

// Empty both when there is no entry and when the read failed; a caller that must tell these apart
// needs the status from Load.
std::optional<std::string> SaveStore::LoadRaw(std::string_view key) {
    std::string text;
    if (ReadText(key, text) != Read::Found) return std::nullopt;
    return text;
}

// The text is not checked to be JSON, so an entry written here can later come back from Load as
// Unreadable.
bool SaveStore::SaveRaw(std::string_view key, std::string_view text) { return WriteText(key, text); }

// Renaming onto a key that another entry holds breaks the uniqueness the upsert relies on, so the
// step fails and both entries stay as they were.
bool SaveStore::Rename(std::string_view from, std::string_view to) {
    std::lock_guard lock(db_.Mutex());
    if (!db_.IsOpen()) {
        db_.WarnDroppedWrite("renaming the save " + Quoted(from));
        return false;
    }
    if (!db_.BeforeWrite()) return false;
    SqlStatement st(db_.Cached(kRename));
    if (!st) return false;
    st.Bind(1, from).Bind(2, to);
    if (st.Step() != SQLITE_DONE) {
        Debug::LogError("SaveStore: cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " + db_.ErrorMessage());
        return false;
    }
    // An UPDATE that matches no row still ends in SQLITE_DONE, so the row count is what reveals a
    // missing source. It must be read under the same lock, before another statement on the
    // connection changes it.
    if (db_.Changes() == 0) {
        Debug::LogWarning("SaveStore: cannot rename " + Quoted(from) + ": no such entry");
        return false;
    }
    return true;
}

// Keys come in text order, so "save10" precedes "save2". A closed database gives an empty list,
// and an error partway returns the keys gathered so far.
std::vector<std::string> SaveStore::Keys() {
    std::vector<std::string> keys;
    std::lock_guard lock(db_.Mutex());
    if (!db_.IsOpen()) return keys;
    SqlStatement st(db_.Cached(kKeys));
    if (!st) return keys;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) keys.push_back(st.ColumnText(0));
    if (rc != SQLITE_DONE) Debug::LogError("SaveStore: cannot list the entries: " + db_.ErrorMessage());
    return keys;
}

SaveStore::Read SaveStore::ReadText(std::string_view key, std::string& text) {
    std::lock_guard lock(db_.Mutex());
    // A closed database reads as Missing rather than Failed, so a game running without storage
    // sees no save instead of an unreadable one. The caller's text is assigned only on Found.
    if (!db_.IsOpen()) return Read::Missing;
    SqlStatement st(db_.Cached(kSelect));
    if (!st) return Read::Failed;
    st.Bind(1, key);
    int rc = st.Step();
    if (rc == SQLITE_DONE) return Read::Missing;
    if (rc != SQLITE_ROW) {
        Debug::LogError("SaveStore: cannot read " + Quoted(key) + ": " + db_.ErrorMessage());
        return Read::Failed;
    }
    text = st.ColumnText(0);
    return Read::Found;
}

bool SaveStore::WriteText(std::string_view key, std::string_view text) {
    std::lock_guard lock(db_.Mutex());
    if (!db_.IsOpen()) {
        db_.WarnDroppedWrite("the save " + Quoted(key));
        return false;
    }
    if (!db_.BeforeWrite()) return false;
    SqlStatement st(db_.Cached(kUpsert));
    if (!st) return false;
    st.Bind(1, key).Bind(2, text);
    if (st.Step() != SQLITE_DONE) {
        Debug::LogError("SaveStore: cannot write " + Quoted(key) + ": " + db_.ErrorMessage());
        return false;
    }
    return true;
}

}  // namespace engine
