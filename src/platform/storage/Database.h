#pragma once
// The game's one SQLite database, "motometro.db" in the data folder, shared by the
// preferences store and the save store.
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Database {
public:
    static constexpr const char* kFileName = "motometro.db";

    Database() = default;
    explicit Database(const std::filesystem::path& folder) { Open(folder); }
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates the folder when missing. A file SQLite cannot use is renamed aside (never
    // deleted) and a new database started. False, with one error line, when the folder
    // cannot be written or the database cannot be opened.
    bool Open(const std::filesystem::path& folder);
    void Close();
    bool IsOpen() const { return open_.load(); }

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / kFileName; }

    // "ok", or SQLite's list of problems.
    std::string IntegrityCheck();

    // For the stores; every call below is made while holding Mutex().
    std::mutex& Mutex() { return mutex_; }
    // Prepared once and kept; null (with an error line) when it does not prepare.
    sqlite3_stmt* Cached(std::string_view sql);
    std::string ErrorMessage() const;
    int Changes() const;
    // One warning per closed period, so a game running without storage is not flooded.
    void WarnDroppedWrite(std::string_view what);
    // Whether `sql` (one key bound as ?1) finds a row; takes the lock itself. A failed read is
    // logged under `who` and answers false.
    bool HasRow(std::string_view sql, std::string_view key, std::string_view who);

    // Every write between the outermost Begin and its Commit lands in the file together or not
    // at all; nested pairs join the outer one. Begin takes the lock itself. False (logged) when
    // the outermost commit did not reach the file; its writes are then rolled back.
    void Begin();
    bool Commit();
    bool InTransaction();

    // Made by each store just before a statement that changes the file, holding Mutex(). False
    // when the write must not happen because the connection was cut.
    bool BeforeWrite();
    // For kill tests: the connection is dropped just before the nth write from now (1 = the next
    // one; a commit counts as a write), as if the process died there: what was committed stays,
    // the open transaction is lost, and every later write is dropped. 0 disarms.
    void CutBeforeWrite(long long n);
    // Writes made since the database was opened (commits included).
    long long WriteCount();

private:
    enum class Attempt { Ok, Unusable, Failed };

    Attempt TryOpen(std::string& why);
    // An existing file, looked at without writing a byte: is it a sound database whose "prefs"
    // and "saves" (where present) are ours?
    Attempt CheckReadOnly(std::string& why);
    Attempt Exec(const char* sql, std::string& why);
    bool MoveAside(std::filesystem::path& aside, std::string& why);
    std::string IntegrityCheckLocked(int* rc = nullptr);
    void CloseHandle();

    std::mutex mutex_;
    std::atomic<bool> open_{false};
    sqlite3* db_ = nullptr;
    std::filesystem::path folder_;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    bool warnedDroppedWrite_ = false;
    int depth_ = 0;       // nested Begin calls still open
    bool inSql_ = false;  // whether the outermost Begin started an SQLite transaction
    long long writes_ = 0;
    long long cutAt_ = 0;  // the write count at which the connection drops; 0 = never
};

}  // namespace engine
