// SIGTERM and SIGINT end the real game cleanly wherever they land, start-up included: the run
// ends with 128 + the signal and one line saying so, and the next start finds the save whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Process.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The game, its output in a file; stopped with SIGKILL if it outlives the test's patience.
class Game {
public:
    Game(const std::vector<std::string>& args, const fs::path& output) {
        // Everything the child needs is made before the fork: the test process has threads.
        argv_.push_back(MOTOMETRO_BINARY);
        argv_.insert(argv_.end(), args.begin(), args.end());
        std::vector<char*> argv, env;
        for (auto& a : argv_) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("MOTOMETRO_DATA_DIR=", 0) != 0) env.push_back(*e);
        env.push_back(nullptr);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execve(argv[0], argv.data(), env.data());
            _exit(127);
        }
        ::close(fd);
    }
    ~Game() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void Signal(int sig) { ::kill(pid_, sig); }
    // The exit status, or -1 when it had to be killed (a hang) or died of a signal.
    int Wait(std::chrono::seconds patience) {
        const auto until = std::chrono::steady_clock::now() + patience;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                reaped_ = true;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::vector<std::string> argv_;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Holds the game's database under an exclusive lock, so every write the game tries waits.
class DatabaseLock {
public:
    explicit DatabaseLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~DatabaseLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool ok() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

struct StopCase {
    const char* name;
    int signal;
    const char* scene;
    // The signal is sent once the output holds this text, then `afterMs` of wall time later:
    // where it lands varies with the machine, the outcome may not.
    const char* after;
    int afterMs;
    bool lockedDatabase;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const StopCase kCases[] = {
    {"term_at_the_first_log_line", SIGTERM, "Splash", "[", 0, false},
    {"int_at_the_first_log_line", SIGINT, "Splash", "[", 0, false},
    {"term_early_in_the_city_start", SIGTERM, "BigCity", "[", 100, false},
    {"int_as_the_city_is_built", SIGINT, "BigCity", "BigCity: built", 0, false},
    {"term_in_the_garage", SIGTERM, "Garage", "[", 1500, false},
    // Every write waits on the lock: the start is slow, and the signal must still end it.
    {"term_while_the_database_is_locked", SIGTERM, "Splash", "[", 300, true},
};

class StopSignal : public testing::TestWithParam<StopCase> {};

TEST_P(StopSignal, EndsTheRunCleanlyAndTheNextStartFindsTheSave) {
    const StopCase& c = GetParam();
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    // A player with a save: the first run makes it.
    auto first = testing_support::RunGame("--headless --frames 2 --data-dir '" + data.string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output.substr(0, 4000);
    ASSERT_NE(first.output.find(" coins=2000 "), std::string::npos) << first.output.substr(0, 4000);

    std::optional<DatabaseLock> lock;
    if (c.lockedDatabase) {
        lock.emplace(data / "motometro.db");
        ASSERT_TRUE(lock->ok());
    }
    const fs::path out = dir.path() / "out.txt";
    {
        // Long enough that only the signal can end it.
        Game game({"--headless", "--seconds", "100000", "--scene", c.scene, "--data-dir", data.string()}, out);
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Read(out).find(c.after) == std::string::npos && std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (c.afterMs) std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
        game.Signal(c.signal);
        const int code = game.Wait(std::chrono::seconds(90));
        const std::string output = Read(out);
        ASSERT_EQ(code, 128 + c.signal) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
        const std::string line = std::string("motometro: stopped by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM");
        EXPECT_EQ(Count(output, line), 1u) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    }
    lock.reset();

    auto next = testing_support::RunGame("--headless --frames 2 --data-dir '" + data.string() + "'");
    EXPECT_EQ(next.exitCode, 0) << next.output.substr(0, 4000);
    EXPECT_NE(next.output.find(" coins=2000 "), std::string::npos) << next.output.substr(0, 4000);
    EXPECT_EQ(next.output.find("unreadable"), std::string::npos) << next.output.substr(0, 4000);
    EXPECT_EQ(next.output.find("moved it aside"), std::string::npos) << next.output.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopSignal, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
