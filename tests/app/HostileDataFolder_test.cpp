// The data folder attacked as a hostile file would: each case leaves one thing in it and starts
// the real game headless. The game must start, never hang, say what it refused, and keep the
// player's data (a foreign database is moved aside byte for byte).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Builds nested JSON arrays around inner: Deep(2, "1") gives "[[1]]". With no inner text the
// innermost array is empty, so the depth equals levels exactly.
std::string Deep(int levels, const std::string& inner = "") {
    return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The search resumes one character after each match, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One hostile folder and what the game must make of it. make runs before the launch and prepares
// the data folder; logLine must then appear exactly once in the output. check is optional: an
// empty function means the common checks are enough.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path& data)> make;
    const char* logLine;  // the refusal, once
    std::function<void(const fs::path& data, const std::string& output)> check;
};

// Runs SQL on a database file of the data folder with the sqlite3 tool.
void Sql(const fs::path& data, const std::string& sql) {
    // The script sits beside the data folder, not in it, so the game finds only the database.
    // Passing the SQL through a file also matters for size: 100000 levels make 200000 characters,
    // more than Linux accepts in a single command argument.
    const fs::path script = data.parent_path() / "script.sql";
    Write(script, sql);
    auto r = testing_support::RunCommand("sqlite3 '" + (data / "motometro.db").string() + "' < '" + script.string() +
                                         "' >/dev/null");
    // A fatal failure here returns from this helper only, so the test body asks HasFatalFailure
    // before it launches the game.
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

void ForeignDatabase(const fs::path& data) {
    Sql(data, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('theirs', x'00ff');");
    // The copy is taken before the game sees the file, and outside the data folder, so it can
    // serve later as the reference for the byte comparison.
    fs::copy_file(data / "motometro.db", data.parent_path() / "original.db");
}

// The JSON cases use 100000 levels, far past the limit of 64, so a parser that recursed without a
// limit would risk running out of stack. The other cases put a FIFO, device or folder where a
// regular file is expected; opening a FIFO can block, and reading /dev/zero has no end, so the
// kind of file must be known before it is read.
const HostileCase kCases[] = {
    {"remote_config_deep", [](const fs::path& d) { Write(d / "remote_config.json", "{\"v\":" + Deep(100000) + "}"); },
     "remote_config.json is nested deeper than 64 levels", {}},
    {"ads_steps_deep",
     [](const fs::path& d) { Write(d / "ads.json", "{\"default\":{\"show\":{\"steps\":" + Deep(100000) + "}}}"); },
     "ads.json is nested deeper than 64 levels", {}},
    {"consent_deep", [](const fs::path& d) { Write(d / "consent.json", Deep(100000)); },
     "consent.json: nested deeper than 64 levels", {}},
    {"save_record_deep",
     [](const fs::path& d) {
         // The tables are well formed here, so the refusal has to concern the one saved entry and
         // not the database as a whole. The check then looks for the message that the entry was
         // kept under another name.
         Sql(d, "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value); "
                "CREATE TABLE saves(key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at TEXT NOT NULL); "
                "INSERT INTO saves VALUES('user_data', '" + Deep(100000) + "', 'now');");
     },
     "entry \"user_data\" is nested deeper than 64 levels",
     [](const fs::path&, const std::string& out) { EXPECT_NE(out.find("kept it as \"user_data.unreadable."), std::string::npos); }},
    {"analytics_fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "analytics.jsonl").c_str(), 0600), 0); },
     "analytics.jsonl (it is a FIFO, not a regular file)", {}},
    {"analytics_dev_full",
     [](const fs::path& d) { fs::create_symlink("/dev/full", d / "analytics.jsonl"); },
     "analytics.jsonl (it is a device, not a regular file)", {}},
    {"attribution_folder", [](const fs::path& d) { fs::create_directory(d / "attribution.jsonl"); },
     "attribution.jsonl (it is a folder, not a regular file)", {}},
    {"consent_fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "consent.json").c_str(), 0600), 0); },
     "consent.json is a FIFO, not a regular file", {}},
    {"ads_device", [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "ads.json"); },
     "ads.json is a device, not a regular file", {}},
    {"remote_config_folder", [](const fs::path& d) { fs::create_directory(d / "remote_config.json"); },
     "remote_config.json is a folder, not a regular file", {}},
    {"database_fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "motometro.db").c_str(), 0600), 0); },
     "(it is a FIFO, not a regular file); moved it aside", {}},
    {"foreign_database", ForeignDatabase, "unexpected tables",
     [](const fs::path& d, const std::string& out) {
         // Looks for the moved database by its prefix; rfind with position 0 is a starts-with
         // test. SQLite's -wal and -shm companions share that prefix and are skipped, since only
         // the main file can equal the original.
         std::string aside;
         for (const auto& e : fs::directory_iterator(d))
             if (e.path().filename().string().rfind("motometro.db.corrupt-", 0) == 0 &&
                 e.path().filename().string().find("-wal") == std::string::npos &&
                 e.path().filename().string().find("-shm") == std::string::npos)
                 aside = e.path().string();
         ASSERT_FALSE(aside.empty()) << out;
         EXPECT_EQ(Read(aside), Read(d.parent_path() / "original.db")) << "the foreign file was changed";
     }},
};

class HostileDataFolder : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileDataFolder, StartsRefusesWithOneLineAndKeepsTheDefaults) {
    const HostileCase& c = GetParam();
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    c.make(data);
    // If the setup failed, a run would start from the wrong folder and report a misleading result.
    if (testing::Test::HasFatalFailure()) return;
    // A hang is a failure, not a stuck test run.
    auto r = testing_support::RunCommand("env -u MOTOMETRO_DATA_DIR timeout 120 " + std::string(MOTOMETRO_BINARY) +
                                         " --headless --seconds 12 --data-dir '" + data.string() + "'");
    // The timeout command ends a hung game after 120 seconds with a nonzero status, so a hang
    // fails here. Messages show at most 4000 characters, because a hostile file may produce a
    // great deal of output.
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    EXPECT_NE(r.output.find("summary: scene=Garage"), std::string::npos) << r.output.substr(0, 4000);
    EXPECT_EQ(Count(r.output, c.logLine), 1u) << c.logLine << "\n" << r.output.substr(0, 4000);
    EXPECT_LT(r.output.size(), 200'000u) << "a hostile file floods the log";
    // An empty std::function throws when called, so cases without a check of their own must be
    // passed over.
    if (c.check) c.check(data, r.output);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileDataFolder, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(JsonText, NestingIsCountedOutsideStringsOnly) {
    struct Case {
        std::string text;
        int limit;
        bool deeper;
    };
    // The limit itself is allowed: "[[1]]" reaches level 2 and passes a limit of 2, while
    // "[[[1]]]" reaches 3 and does not. Objects and arrays count alike, so an array inside two
    // objects is at level 3.
    const Case cases[] = {
        {"[[1]]", 2, false},
        {"[[[1]]]", 2, true},
        {"{\"a\":{\"b\":[]}}", 3, false},
        {"{\"a\":{\"b\":[{}]}}", 3, true},
        {"[\"[[[[\"]", 1, false},            // brackets inside a string
        {"[\"\\\"[[[[\"]", 1, false},        // after an escaped quote, still inside the string
        {"[\"\\\\\",[[1]]]", 2, true},       // an escaped backslash ends before the quote
        {"]]]][[", 2, false},               // stray closers do not buy depth
    };
    for (const auto& c : cases) EXPECT_EQ(engine::JsonText::NestsDeeperThan(c.text, c.limit), c.deeper) << c.text;
    std::string error;
    // 65 levels is the first depth refused and 64, tested below, the last accepted, so the pair
    // pins the limit from both sides.
    EXPECT_FALSE(engine::JsonText::Parse(Deep(65), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    EXPECT_TRUE(engine::JsonText::Parse(Deep(64)));
    EXPECT_FALSE(engine::JsonText::Parse("{", &error));
    EXPECT_EQ(error, "not valid JSON");
}

// The assets go through the same limit: a deep catalogue file is an asset that fails to load.
TEST(JsonText, ADeepAssetIsRefusedByName) {
    testing_support::TempDir dir;
    // The resource root is shared by the whole process. It is put back right after the load,
    // before the checks, so later tests find their assets.
    const fs::path before = engine::Resources::Root();
    engine::Resources::SetRoot(dir.path());
    Write(dir.path() / "Deep.json", "{\"items\":" + Deep(100000) + "}");
    engine::LogCapture log;
    EXPECT_FALSE(engine::Resources::LoadJson("Deep"));
    engine::Resources::SetRoot(before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "asset 'Deep' is nested deeper than 64 levels"));
}

}  // namespace
