// The executable's headless run (its start-up splash) starts analytics and applies a published
// remote value.
#include <cctype>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/PlayerPreb.h"
#include "platform/storage/Storage.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string RunHeadless(const std::filesystem::path& dir) {
    return testing_support::RunGame("--headless --seconds 5 --data-dir '" + dir.string() + "'").output;
}

// Reads the preference through the test process's own storage, after the game run has returned.
// The value is taken before Close, while the folder's database is still open.
int StoredTimeShowInterCity(const std::filesystem::path& dir) {
    engine::Storage::Open(dir);
    int value = PlayerPreb::TimeShowInterCity();
    engine::Storage::Close();
    return value;
}

std::vector<nlohmann::json> JsonLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a bad line yields a discarded value instead of a throw, so the
        // failure names the file and the line and reading goes on. The discarded value is still
        // stored, which keeps one entry per line. A file that cannot be opened gives an empty
        // list.
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << path.filename() << ": " << line;
        out.push_back(std::move(j));
    }
    return out;
}

// The start-up's events went through the manager's rules, and each ad impression reached
// attribution as one event followed by one revenue record.
void ExpectLoggedEvents(const std::filesystem::path& dir) {
    const auto events = JsonLines(dir / "analytics.jsonl");
    EXPECT_FALSE(events.empty()) << "the start-up logs its ads' status changes";
    for (const auto& e : events) {
        // A fatal check, since reading the name below would throw if it were not a string. It
        // leaves this function only; the calling test goes on.
        ASSERT_TRUE(e.is_object() && e["name"].is_string() && e["params"].is_object() && e["t"].is_number()) << e;
        const auto name = e["name"].get<std::string>();
        EXPECT_TRUE(!name.empty() && name.size() <= 32) << name;
        for (const auto& [key, value] : e["params"].items()) {
            // A key passes only if lowering it changes nothing: "adType" would be compared with
            // "adtype" and fail.
            EXPECT_EQ(key, Lower(key)) << name;
            EXPECT_TRUE(value.is_string() || value.is_number()) << name << " " << key;
        }
    }
    const auto records = JsonLines(dir / "attribution.jsonl");
    size_t impressions = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].value("name", "") != "Ads_Impression") continue;
        ++impressions;
        // An impression must not be the last record. Stopping here also keeps the i + 1 index
        // below inside the list.
        ASSERT_LT(i + 1, records.size());
        EXPECT_EQ(records[i + 1].value("kind", ""), "ad_revenue");
    }
    EXPECT_GT(impressions, 0u) << "the opening ads are shown within the run";
}

TEST(AnalyticsHeadlessRun, RemoteValueIsAppliedAndCachedAcrossRuns) {
    testing_support::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the game starts.
    std::ofstream(dir.path() / "remote_config.json") << R"({"timeToShowCommercial": 90})";
    auto out = RunHeadless(dir.path());
    EXPECT_NE(out.find("summary:"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics.jsonl"));
    ExpectLoggedEvents(dir.path());
    EXPECT_EQ(StoredTimeShowInterCity(dir.path()), 90);

    // A second launch within 12 hours answers from the cache kept in the database.
    std::ofstream(dir.path() / "remote_config.json") << R"({"timeToShowCommercial": 45})";
    out = RunHeadless(dir.path());
    EXPECT_NE(out.find("summary:"), std::string::npos) << out;
    // The file now says 45, so reading 90 shows that the second run did not take the new value.
    EXPECT_EQ(StoredTimeShowInterCity(dir.path()), 90);
}

}  // namespace
