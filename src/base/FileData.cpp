/*
 * Maps a store name to a file in the data folder and reads, writes, deletes or sets aside that
 * file. An empty path from PathOf means the name or folder cannot be used, and reading, writing
 * and deleting stop there. KeepAside renames an unreadable file so that a later save cannot
 * destroy it; if that fails, the path joins a blocked set that WriteBytes refuses. That set and
 * the names of the renamed files sit behind one mutex and last only as long as the process.
 */
#include "base/FileData.h"

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/FileStore.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
// Files that were unreadable and could not be moved: never saved over.
std::set<fs::path>& Blocked() {
    static std::set<fs::path> s;
    return s;
}
std::map<fs::path, std::string>& KeptAside() {
    static std::map<fs::path, std::string> m;
    return m;
}

fs::path Folder() {
    // The running world's folder wins; the general storage folder serves when there is no world or
    // its folder is unset.
    if (engine::World* w = engine::World::Current(); w && !w->dataDir().empty()) return w->dataDir();
    return engine::Storage::Folder();
}

std::string FileName(std::string_view storeName) { return std::string(storeName) + FileData::kExtension; }

std::string Stamp(const char* format) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // UTC, so that file names and log lines do not depend on the local time zone.
    gmtime_r(&now, &tm);
    char text[40];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

}  // namespace

fs::path FileData::PathOf(std::string_view storeName) {
    const std::string name = FileName(storeName);
    if (storeName.empty() || !engine::FileStore::IsValidName(name)) return {};
    fs::path folder = Folder();
    if (folder.empty()) return {};
    return folder / name;
}

void FileData::Failed(std::string_view storeName, const std::string& why, const ErrorCallback& onError) {
    const std::string message = "[FileData] Save failed: " + std::string(storeName) + ": " + why;
    engine::Debug::LogException(message);
    if (onError) onError(message);
}

void FileData::WriteBytes(std::string_view storeName, const std::string& bytes, const ErrorCallback& onError,
                          bool log) {
    const fs::path path = PathOf(storeName);
    if (path.empty()) return Failed(storeName, "not a usable store name or no data folder", onError);
    {
        std::lock_guard lock(Mutex());
        if (Blocked().count(path))
            return Failed(storeName, "an unreadable earlier file could not be kept aside; not saving over it", onError);
    }
    std::error_code ec;
    // Asked before the write, which would create the file; it only selects the form of the log
    // line.
    const bool existed = fs::exists(path, ec);
    engine::FileStore store(path.parent_path());
    if (!store.WriteText(path.filename().string(), bytes)) return Failed(storeName, "the file could not be written", onError);
    if (!log) return;
    if (existed)
        engine::Debug::Log("[FileData] Save Done: " + std::string(storeName) + " " + Stamp("%Y-%m-%d %H:%M:%S") + "\n" +
                           path.string());
    else
        engine::Debug::Log("[FileData] Save Done: " + std::string(storeName) + "\n" + path.string());
}

std::optional<std::string> FileData::ReadBytes(std::string_view storeName, bool log) {
    const fs::path path = PathOf(storeName);
    if (path.empty()) {
        engine::Debug::LogException("[LoadData] Error " + std::string(storeName) + ": not a usable store name or no data folder");
        return std::nullopt;
    }
    std::error_code ec;
    // A directory of that name also counts as not found. A missing file is reported only on
    // request, unlike the errors around it.
    if (!fs::is_regular_file(path, ec)) {
        if (log) engine::Debug::LogWarning("[LoadData] Error " + std::string(storeName) + " NOT found");
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // Checked before reading so that an oversized file is not loaded. If the size cannot be
    // determined, the read is still tried.
    if (!ec && size > kMaxFileSize) {
        KeepAside(storeName, "it is larger than " + std::to_string(kMaxFileSize) + " bytes");
        return std::nullopt;
    }
    engine::FileStore store(path.parent_path());
    std::optional<std::string> bytes = store.ReadText(path.filename().string());
    // A file that is there but cannot be opened may still hold progress: it stays where it is.
    if (!bytes) engine::Debug::LogException("[LoadData] Error " + std::string(storeName) + ": the file could not be read");
    return bytes;
}

void FileData::KeepAside(std::string_view storeName, const std::string& why) {
    const fs::path path = PathOf(storeName);
    const std::string base = path.string() + ".unreadable." + Stamp("%Y-%m-%dT%H-%M-%SZ");
    std::error_code ec;
    // The plain stamped name is tried first, then the suffixes .1 to .99, since the stamp repeats
    // within one second. If all are taken, the path is blocked just as after a failed rename.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = attempt == 0 ? fs::path(base) : fs::path(base + "." + std::to_string(attempt));
        // Renaming onto an existing file would replace it on POSIX systems, losing an earlier kept
        // copy.
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        if (ec) break;
        {
            std::lock_guard lock(Mutex());
            KeptAside()[path] = aside.filename().string();
        }
        engine::Debug::LogException("[LoadData] Error " + std::string(storeName) + ": the file is unreadable (" + why +
                                    "); kept it as " + aside.filename().string());
        return;
    }
    {
        std::lock_guard lock(Mutex());
        Blocked().insert(path);
    }
    engine::Debug::LogException("[LoadData] Error " + std::string(storeName) + ": the file is unreadable (" + why +
                                ") and could not be kept aside; it will not be saved over");
}

// Knows only the files set aside in this run; an empty result means none was recorded for this
// name.
std::string FileData::KeptAsideName(std::string_view storeName) {
    std::lock_guard lock(Mutex());
    auto it = KeptAside().find(PathOf(storeName));
    return it == KeptAside().end() ? std::string() : it->second;
}

void FileData::LogDone(std::string_view storeName) { engine::Debug::Log("[LoadData] Done: " + std::string(storeName)); }

void FileData::Delete(std::string_view storeName) {
    const fs::path path = PathOf(storeName);
    if (path.empty()) return;
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    // Copies set aside earlier are not touched.
    fs::remove(path, ec);
    if (ec) return engine::Debug::LogException("[FileData] Delete failed: " + std::string(storeName) + ": " + ec.message());
    std::lock_guard lock(Mutex());
    // With the unreadable file gone there is nothing left to protect, so saving is allowed again.
    Blocked().erase(path);
}
