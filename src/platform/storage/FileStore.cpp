/*
 * Reads, writes, tests and deletes single files in one folder through POSIX and std::filesystem
 * calls. The public operations first turn the name into a path with PathOf, which logs and refuses
 * a bad name before the disk is touched. A write fills a temporary file, syncs it, renames it over
 * the target and then syncs the folder, in that order.
 */
#include "platform/storage/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/storage/Quoted.h"

namespace engine {

using storage_detail::Quoted;
namespace fs = std::filesystem;

namespace {

// Reads errno, so call it before anything else can change errno; WriteText takes the reason before
// close and unlink.
std::string Error() { return std::strerror(errno); }

// write may accept only part of the text, so the loop drops what was taken and goes on: 4096 of
// 10000 bytes leaves 5904. An interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// A NUL is refused because c_str() would end the path there, so a name of "a", NUL, "b" would open
// "a".
bool FileStore::IsValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<fs::path> FileStore::PathOf(std::string_view name) const {
    if (!IsValidName(name)) {
        Debug::LogError("FileStore: refused the file name " + Quoted(name));
        return std::nullopt;
    }
    return folder_ / fs::path(std::string(name));
}

std::optional<std::string> FileStore::ReadText(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Debug::LogError("FileStore: cannot read " + path->string() + ": " + Error());
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Debug::LogError("FileStore: cannot read " + path->string() + ": " + Error());
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes means end of file, so an empty file gives an empty string, not nothing.
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool FileStore::WriteText(std::string_view name, std::string_view text) const {
    auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The name "a.txt" in process 42 becomes ".a.txt.tmp-42". It sits in the same folder because
    // rename cannot cross file systems.
    std::string tempName(1, '.');
    tempName.append(name).append(".tmp-").append(std::to_string(getpid()));
    const fs::path temp = folder_ / tempName;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("FileStore: cannot write " + path->string() + ": " + Error());
        return false;
    }
    // The data must be on disk before the rename makes it the file.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    std::string why = ok ? "" : Error();
    // close can report a failure too, but an earlier failure keeps its own reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Error();
    }
    if (ok && ::rename(temp.c_str(), path->c_str()) != 0) {
        ok = false;
        why = Error();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Debug::LogError("FileStore: cannot write " + path->string() + ": " + why);
        return false;
    }
    SyncFolder(folder_);
    return true;
}

bool FileStore::Exists(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    return fs::is_regular_file(*path, ec);
}

bool FileStore::Delete(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    // Removing an absent file sets no error, so it counts as success.
    fs::remove(*path, ec);
    if (ec) {
        Debug::LogError("FileStore: cannot delete " + path->string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
