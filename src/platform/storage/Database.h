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
};

}  // namespace engine
