#include "platform/storage/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"
#include "platform/storage/Quoted.h"
#include "platform/storage/SqlStatement.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Writes wait this long for another connection (a second instance, a tool) to let go.
constexpr int kBusyTimeoutMs = 2000;

// WAL with synchronous=NORMAL: a commit has been written into the WAL file (the OS page
// cache) before it returns, so a killed process loses nothing committed; only a power
// loss or OS crash can roll back the newest commits, and never corrupts the file. FULL
// would add an fsync to every preference write for protection the game does not need.
constexpr const char* kSetup = "PRAGMA synchronous=NORMAL;";

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS saves(key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at TEXT NOT NULL);";

// A file that holds other tables under our names is not ours to write into.
constexpr const char* kSchemaProbe =
    "SELECT key, kind, value FROM prefs LIMIT 0; SELECT key, value, updated_at FROM saves LIMIT 0;";
// Our names in a file found: each must be a table with our columns (absent ones are created later).
constexpr const char* kOurNames = "SELECT name, type FROM sqlite_master WHERE name IN ('prefs', 'saves')";
constexpr std::pair<const char*, const char*> kProbes[] = {
    {"prefs", "SELECT key, kind, value FROM prefs LIMIT 0"},
    {"saves", "SELECT key, value, updated_at FROM saves LIMIT 0"},
};

bool IsUnusableCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    return fs::path(p.string() + std::string(suffix));
}

// The folder accepts a new file: the only way to know is to make one.
bool CanWrite(const fs::path& folder, std::string& why) {
    fs::path probe = folder / (".motometro-write-probe-" + std::to_string(getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Absent and empty files are new databases to SQLite; anything else starts with its magic.
bool HasSqliteHeader(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return true;  // absent, or left to SQLite to refuse
    if (fs::file_size(path, ec) == 0) return true;
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    char header[sizeof kMagic] = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    return n == static_cast<ssize_t>(sizeof header) && std::memcmp(header, kMagic, sizeof header) == 0;
}

}  // namespace

Database::~Database() { Close(); }

bool Database::Open(const fs::path& folder) {
    std::lock_guard lock(mutex_);
    CloseHandle();
    folder_ = folder;

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Debug::LogError("Storage: cannot create data folder " + folder.string() + ": " +
                        (ec ? ec.message() : std::string("not a directory")));
        return false;
    }
    std::string why;
    if (!CanWrite(folder, why)) {
        Debug::LogError("Storage: data folder " + folder.string() + " is not writable: " + why);
        return false;
    }

    Attempt attempt = TryOpen(why);
    if (attempt == Attempt::Unusable) {
        // Closing would checkpoint the WAL into the damaged file; keep both as they are.
        if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseHandle();
        fs::path aside;
        std::string moveWhy;
        if (!MoveAside(aside, moveWhy)) {
            Debug::LogError("Storage: database file " + FilePath().string() + " is unusable (" + why +
                            ") and could not be moved aside: " + moveWhy);
            return false;
        }
        Debug::LogError("Storage: database file " + FilePath().string() + " is unusable (" + why + "); moved it aside to " +
                        aside.filename().string() + " and started a new database");
        attempt = TryOpen(why);
    }
    if (attempt != Attempt::Ok) {
        CloseHandle();
        Debug::LogError("Storage: cannot open database " + FilePath().string() + ": " + why);
        return false;
    }
    warnedDroppedWrite_ = false;
    open_ = true;
    return true;
}

Database::Attempt Database::TryOpen(std::string& why) {
    const fs::path path = FilePath();
    // A FIFO or device would make SQLite wait or fail on every start: it is moved aside like a
    // file that is not a database.
    if (std::string kind = NonRegularKind(path); !kind.empty() && kind != "a folder") {
        why = "it is " + kind + ", not a regular file";
        return Attempt::Unusable;
    }
    // Refused before SQLite sees it: opening would already rewrite the journal files
    // that belong to the foreign file.
    if (!HasSqliteHeader(path)) {
        why = "file is not a database";
        return Attempt::Unusable;
    }
    // A file found is judged read-only first: switching it to WAL or adding our tables would
    // change a foreign file before it is moved aside.
    std::error_code sizeEc;
    const bool found = fs::is_regular_file(path, sizeEc) && fs::file_size(path, sizeEc) > 0 && !sizeEc;
    if (found) {
        if (auto a = CheckReadOnly(why); a != Attempt::Ok) return a;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // The folder is writable, so a path that exists but will not open as a file is at fault.
        std::error_code ec;
        bool wrongKind = Exists(path) && !fs::is_regular_file(path, ec);
        return IsUnusableCode(rc) || ((rc & 0xff) == SQLITE_CANTOPEN && wrongKind) ? Attempt::Unusable
                                                                                   : Attempt::Failed;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return Attempt::Failed;
    }

    // The first read of the file: garbage bytes show up here as "file is not a database".
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(db_);
        return IsUnusableCode(rc) ? Attempt::Unusable : Attempt::Failed;
    }
    if (mode != "wal") {
        why = "cannot switch to WAL mode (journal mode is " + mode + ")";
        return Attempt::Failed;
    }
    if (auto a = Exec(kSetup, why); a != Attempt::Ok) return a;

    if (!found) {
        int checkRc = SQLITE_OK;
        std::string integrity = IntegrityCheckLocked(&checkRc);
        if (checkRc != SQLITE_DONE && !IsUnusableCode(checkRc)) {
            why = integrity;  // busy or I/O trouble says nothing about the file's contents
            return Attempt::Failed;
        }
        if (integrity != "ok") {
            why = "integrity check failed: " + integrity;
            return Attempt::Unusable;
        }
    }
    if (auto a = Exec(kSchema, why); a != Attempt::Ok) return a;
    rc = sqlite3_exec(db_, kSchemaProbe, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        if ((rc & 0xff) != SQLITE_ERROR) return IsUnusableCode(rc) ? Attempt::Unusable : Attempt::Failed;
        why = "unexpected tables: " + why;
        return Attempt::Unusable;
    }
    return Attempt::Ok;
}

Database::Attempt Database::CheckReadOnly(std::string& why) {
    sqlite3* ro = nullptr;
    int rc = sqlite3_open_v2(FilePath().c_str(), &ro, SQLITE_OPEN_READONLY, nullptr);
    struct Closer {
        sqlite3*& h;
        ~Closer() {
            if (h != nullptr) {
                // Never write into the file found, not even a checkpoint of its WAL.
                sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                sqlite3_close_v2(h);
            }
        }
    } closer{ro};
    auto fail = [&](int code) {
        why = ro != nullptr ? sqlite3_errmsg(ro) : sqlite3_errstr(code);
        return IsUnusableCode(code) ? Attempt::Unusable : Attempt::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(ro, kBusyTimeoutMs);

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(ro, "PRAGMA integrity_check", -1, &stmt, nullptr);
    std::string integrity;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        if (!integrity.empty()) integrity += "; ";
        integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc);  // busy or I/O trouble says nothing about the contents
    if (integrity != "ok") {
        why = "integrity check failed: " + integrity;
        return Attempt::Unusable;
    }

    rc = sqlite3_prepare_v2(ro, kOurNames, -1, &stmt, nullptr);
    std::vector<std::pair<std::string, std::string>> names;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
    for (const auto& [name, type] : names) {
        if (type != "table") {
            why = "unexpected tables: " + name + " is a " + type;
            return Attempt::Unusable;
        }
        for (const auto& [table, probe] : kProbes) {
            if (name != table) continue;
            rc = sqlite3_exec(ro, probe, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) continue;
            if ((rc & 0xff) != SQLITE_ERROR) return fail(rc);
            why = std::string("unexpected tables: ") + sqlite3_errmsg(ro);
            return Attempt::Unusable;
        }
    }
    return Attempt::Ok;
}

Database::Attempt Database::Exec(const char* sql, std::string& why) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return Attempt::Ok;
    why = sqlite3_errmsg(db_);
    return IsUnusableCode(rc) ? Attempt::Unusable : Attempt::Failed;
}

bool Database::MoveAside(fs::path& aside, std::string& why) {
    const fs::path path = FilePath();
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    aside = base;
    // Never rename over an earlier corrupt copy.
    for (int n = 1; Exists(aside) || Exists(WithSuffix(aside, "-wal")) || Exists(WithSuffix(aside, "-shm")); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The journal files go first: a stale WAL left beside a new database would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        fs::path from = WithSuffix(path, suffix);
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) {
            why = from.filename().string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void Database::Close() {
    std::lock_guard lock(mutex_);
    CloseHandle();
    warnedDroppedWrite_ = false;
}

void Database::CloseHandle() {
    open_ = false;
    depth_ = 0;
    inSql_ = false;
    writes_ = 0;
    cutAt_ = 0;
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string Database::IntegrityCheck() {
    std::lock_guard lock(mutex_);
    if (!IsOpen()) return "not open";
    return IntegrityCheckLocked();
}

std::string Database::IntegrityCheckLocked(int* rcOut) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
    std::string result;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        if (!result.empty()) result += "; ";
        result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    if (rc != SQLITE_DONE) result = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rcOut != nullptr) *rcOut = rc;
    return result;
}

sqlite3_stmt* Database::Cached(std::string_view sql) {
    if (db_ == nullptr) return nullptr;
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                nullptr);
    if (rc != SQLITE_OK) {
        Debug::LogError(std::string("Storage: cannot prepare a statement: ") + sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
}

std::string Database::ErrorMessage() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "database is not open"; }

int Database::Changes() const { return db_ != nullptr ? sqlite3_changes(db_) : 0; }

bool Database::HasRow(std::string_view sql, std::string_view key, std::string_view who) {
    std::lock_guard lock(mutex_);
    if (!IsOpen()) return false;
    SqlStatement st(Cached(sql));
    if (!st) return false;
    st.Bind(1, key);
    int rc = st.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Debug::LogError(std::string(who) + ": cannot read " + storage_detail::Quoted(key) + ": " + ErrorMessage());
    }
    return rc == SQLITE_ROW;
}

void Database::Begin() {
    std::lock_guard lock(mutex_);
    if (depth_++ > 0 || !IsOpen()) return;
    // IMMEDIATE takes the write lock now, so a second connection cannot make the commit fail
    // half way through a claim.
    char* error = nullptr;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &error) == SQLITE_OK) {
        inSql_ = true;
    } else {
        Debug::LogError(std::string("Storage: cannot begin a transaction; its writes commit one by one: ") +
                        (error != nullptr ? error : ErrorMessage()));
    }
    sqlite3_free(error);
}

bool Database::Commit() {
    std::lock_guard lock(mutex_);
    if (depth_ == 0) {
        Debug::LogError("Storage: a commit without a transaction");
        return false;
    }
    if (--depth_ > 0) return true;
    // No transaction was started (it could not begin, or the connection is gone): the writes
    // went one by one, and they held only while the connection did.
    if (!inSql_) return IsOpen();
    inSql_ = false;
    if (!IsOpen() || !BeforeWrite()) return false;
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &error);
    if (rc == SQLITE_OK) {
        sqlite3_free(error);
        return true;
    }
    Debug::LogError(std::string("Storage: a transaction did not commit and was rolled back: ") +
                    (error != nullptr ? error : ErrorMessage()));
    sqlite3_free(error);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool Database::InTransaction() {
    std::lock_guard lock(mutex_);
    return depth_ > 0;
}

bool Database::BeforeWrite() {
    ++writes_;
    if (cutAt_ == 0 || writes_ < cutAt_) return true;
    // Closing rolls the open transaction back, as a killed process leaves it.
    Debug::LogWarning("Storage: the connection was cut before write " + std::to_string(writes_));
    const int depth = depth_;
    CloseHandle();
    depth_ = depth;
    warnedDroppedWrite_ = true;
    return false;
}

void Database::CutBeforeWrite(long long n) {
    std::lock_guard lock(mutex_);
    cutAt_ = n > 0 ? writes_ + n : 0;
}

long long Database::WriteCount() {
    std::lock_guard lock(mutex_);
    return writes_;
}

void Database::WarnDroppedWrite(std::string_view what) {
    if (warnedDroppedWrite_) return;
    warnedDroppedWrite_ = true;
    Debug::LogWarning("Storage: no data folder is open; " + std::string(what) + " and later writes are dropped");
}

}  // namespace engine
