// A writer process is killed with SIGKILL at random moments; every write it reported as
// committed must still be there, and the database must stay sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "TempFolder.h"
#include "platform/storage/Database.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/SaveStore.h"

namespace engine {
namespace {

using storage_test::TempFolder;

constexpr int kRounds = 30;

// Runs in the child: one iteration writes every key with `i`, then reports `i`.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, std::int64_t start, int reportFd) {
    signal(SIGPIPE, SIG_IGN);
    Database db(folder);
    if (!db.IsOpen()) _exit(3);
    PreferencesStore prefs(db);
    SaveStore saves(db);
    nlohmann::json doc = {{"counter", 0}, {"pad", std::string(3000, 'p')}};
    for (std::int64_t i = start; i < start + 1'000'000; ++i) {
        const auto value = static_cast<std::int32_t>(i);
        if (!prefs.SetInt("counter", value) || !prefs.SetFloat("real", static_cast<float>(value)) ||
            !prefs.SetString("text", std::to_string(value))) {
            _exit(4);
        }
        doc["counter"] = value;
        if (!saves.Save("slot", doc)) _exit(5);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(0);
    }
    _exit(0);
}

bool ReadReport(int fd, std::int64_t& value) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(StorageDurabilityTest, CommittedWritesSurviveSigkill) {
    TempFolder folder;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(1, 40);

    std::int64_t next = 1;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(folder.Path(), next, fds[1]);
        }
        close(fds[1]);

        // Kill once a random number of commits is reported; the child is mid-write by then.
        std::int64_t committed = 0;
        std::int64_t value = 0;
        const int target = reportsBeforeKill(rng);
        for (int seen = 0; seen < target && ReadReport(fds[0], value); ++seen) committed = value;
        kill(pid, SIGKILL);
        while (ReadReport(fds[0], value)) committed = value;  // reports sent before it died count too
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed, status " << status;
        ASSERT_GE(committed, next);

        Database db(folder.Path());
        ASSERT_TRUE(db.IsOpen());
        ASSERT_EQ(db.IntegrityCheck(), "ok");
        PreferencesStore prefs(db);
        SaveStore saves(db);
        const std::int64_t counter = prefs.GetInt("counter", -1);
        const auto real = static_cast<std::int64_t>(prefs.GetFloat("real", -1.0f));
        const std::int64_t text = std::stoll(prefs.GetString("text", "-1"));
        SaveLoadResult save = saves.Load("slot");
        ASSERT_EQ(save.status, SaveLoadStatus::Ok);
        ASSERT_TRUE(save.value["counter"].is_number_integer());
        const auto saved = save.value["counter"].get<std::int64_t>();
        EXPECT_EQ(save.value["pad"], std::string(3000, 'p'));

        // At least what was reported; at most the one iteration that was under way.
        for (std::int64_t stored : {counter, real, text, saved}) {
            EXPECT_GE(stored, committed);
            EXPECT_LE(stored, committed + 1);
        }
        next = std::max({counter, real, text, saved}) + 1;
    }
}

}  // namespace
}  // namespace engine
