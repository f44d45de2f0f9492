/*
 * Reads whole files into memory and appends text to files, turning away whatever is not a regular
 * file. Both paths open without blocking, then check the kind on the open descriptor before moving
 * any bytes, and a small owner class closes it on each way out. The logging reader wraps the quiet
 * one, while appending leaves the reason to its caller.
 */
#include "platform/storage/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Not copyable, because two owners would close the same descriptor, and the second close could hit
// an unrelated file that had reused the number.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// Asks by path without opening, so a FIFO cannot block it. Links are followed, and a failed stat
// of whatever cause also gives the empty answer.
std::string NonRegularKind(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    return KindOf(st.st_mode);
}

DataFileRead ReadDataFileQuietly(const std::filesystem::path& path, std::string& why, std::size_t maxBytes) {
    DataFileRead r;
    // Drops text read so far, so a refused result never carries part of a file.
    auto refuse = [&](const std::string& reason) {
        why = reason;
        r.status = DataFileStatus::Refused;
        r.text.clear();
        return r;
    };
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT) return r;
        return refuse(std::string("cannot be opened: ") + std::strerror(errno));
    }
    // Checks the descriptor, not the path, so a file swapped in after the open does not matter. A
    // folder opens for reading without error and is caught here.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse(std::string("is ") + KindOf(st.st_mode) + ", not a regular file");
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse(tooLarge);
    if (st.st_size > 0) r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(std::string("cannot be read: ") + std::strerror(errno));
        }
        // Counted while reading too: a file may grow, or report no size at all.
        if (r.text.size() + static_cast<size_t>(n) > maxBytes) return refuse(tooLarge);
        // Text never passes the cap: with a cap of 10 and 8 bytes held, a read of 2 is kept and a
        // read of 3 refused.
        r.text.append(buf, static_cast<size_t>(n));
    }
    r.status = DataFileStatus::Ok;
    return r;
}

DataFileRead ReadDataFile(const std::filesystem::path& path, std::string_view who, std::size_t maxBytes) {
    std::string why;
    DataFileRead r = ReadDataFileQuietly(path, why, maxBytes);
    if (r.status == DataFileStatus::Refused)
        Debug::LogError(std::string(who) + ": " + path.filename().string() + " " + why + "; it is ignored");
    return r;
}

bool AppendDataFile(const std::filesystem::path& path, std::string_view text, std::string& why) {
    // Non-blocking: a FIFO without a reader fails at once instead of hanging the game.
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
    if (fd.get() < 0) {
        why = std::strerror(errno);
        if (errno == ENXIO) why = "it is a FIFO, not a regular file";
        if (errno == EISDIR) why = "it is a folder, not a regular file";
        return false;
    }
    // Still needed after a successful open, since a FIFO that has a reader, or a device, opens for
    // writing.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = std::string("it is ") + KindOf(st.st_mode) + ", not a regular file";
        return false;
    }
    // A write may take only part of the text: if 6 of 10 bytes go, the next round sends the other
    // 4. After a failure, the bytes already written stay in the file.
    while (!text.empty()) {
        ssize_t n = ::write(fd.get(), text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace engine
