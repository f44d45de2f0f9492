// The executable's headless run (its start-up splash) starts analytics and applies a published
// remote value.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "data/PlayerPreb.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

namespace {

std::string RunHeadless(const std::filesystem::path& dir) {
    std::string cmd = std::string("env -u MOTOMETRO_DATA_DIR ") + MOTOMETRO_BINARY + " --headless --seconds 5 --data-dir '" +
                      dir.string() + "' 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

int StoredTimeShowInterCity(const std::filesystem::path& dir) {
    engine::Storage::Open(dir);
    int value = PlayerPreb::TimeShowInterCity();
    engine::Storage::Close();
    return value;
}

TEST(AnalyticsHeadlessRun, RemoteValueIsAppliedAndCachedAcrossRuns) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "remote_config.json") << R"({"timeToShowCommercial": 90})";
    auto out = RunHeadless(dir.path());
    EXPECT_NE(out.find("summary:"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics.jsonl"));
    EXPECT_EQ(StoredTimeShowInterCity(dir.path()), 90);

    // A second launch within 12 hours answers from the cache kept in the database.
    std::ofstream(dir.path() / "remote_config.json") << R"({"timeToShowCommercial": 45})";
    out = RunHeadless(dir.path());
    EXPECT_NE(out.find("summary:"), std::string::npos) << out;
    EXPECT_EQ(StoredTimeShowInterCity(dir.path()), 90);
}

}  // namespace
