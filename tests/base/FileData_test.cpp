// The file store: typed round trips, refusal of files it did not write for the expected type
// (kept aside, never overwritten), and atomic replacement under SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "base/DataManagerBase.h"
#include "base/DataRecords.h"
#include "base/FileData.h"
#include "base/GameConfigBase.h"
#include "base/ItemData.h"
#include "base/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using testing_support::TestWorld;

namespace {

// Opened in binary so the bytes come back unchanged. A file that cannot be opened yields an empty
// string and no error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read straight away.
void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Leaves out the preference database and files named after it, so what remains is the work of the
// file store. Directory order is unspecified, so the names are sorted before anyone compares them.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() != ".db" && e.path().filename().string().find("motometro.db") == std::string::npos)
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// An older LevelData that knew only its level.
struct LevelDataV0 {
    // The name and version match LevelData, so the header is accepted and the difference shows up
    // in the fields alone.
    static constexpr const char* kGdType = "LevelData";
    static constexpr std::uint32_t kGdVersion = 1;
    // 7 is not LevelData's default level, so finding it after a load proves it was read from the
    // file.
    int _level = 7;
    template <class A> void GdFields(A& a) { a.Field("_level", _level); }
};
// A file naming LevelData whose level is text.
struct LevelDataWrongKind {
    // Type and version are right again, which gets this file past the header checks and makes the
    // field's kind the reason for refusal.
    static constexpr const char* kGdType = "LevelData";
    static constexpr std::uint32_t kGdVersion = 1;
    std::string _level = "seven";
    template <class A> void GdFields(A& a) { a.Field("_level", _level); }
};
// Same type name with a version above the 1 that LevelData reads, to trigger the refusal of newer
// files.
struct LevelDataV9 {
    static constexpr const char* kGdType = "LevelData";
    static constexpr std::uint32_t kGdVersion = 9;
    int _level = 3;
    template <class A> void GdFields(A& a) { a.Field("_level", _level); }
};

TEST(FileDataTest, TypedValuesRoundTripAndASaveReplacesTheWholeFile) {
    TestWorld tw;
    GameConfigBase config;
    config.forceVersion = "1.2.3";
    // The dash takes three bytes in UTF-8, so a store that counted characters or dropped high
    // bytes would spoil it.
    config._FTUE_Level = "Level \xE2\x80\x94 one";
    config._timeToWaitOpenAd = 3.25f;
    config._rewardByAd = 750;
    config._reviceType = CurrencyType::VIP;
    config.adUseNative = true;
    FileData::Save("config", config);
    auto back = FileData::Load<GameConfigBase>("config");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->forceVersion, "1.2.3");
    EXPECT_EQ(back->_FTUE_Level, config._FTUE_Level);
    EXPECT_EQ(back->_timeToWaitOpenAd, 3.25f);
    EXPECT_EQ(back->_rewardByAd, 750);
    EXPECT_EQ(back->_reviceType, CurrencyType::VIP);
    EXPECT_TRUE(back->adUseNative);
    EXPECT_EQ(FileData::PathOf("config"), tw.dataDir() / "config.gd");

    // A list of records; then a much shorter save over the longer one leaves only the new data.
    std::vector<ItemData> items(50);
    for (int i = 0; i < 50; ++i) {
        items[i].id = "item_" + std::to_string(i);
        // The long descriptions make the first file more than 10,000 bytes, so leftovers from it
        // would be plain to see after the short save.
        items[i].description = std::string(200, 'd');
        items[i].isOwnerBy = CurrencyType::Hard;
        // Numbers this large do not fit a double exactly: neighbouring doubles are 128 apart here,
        // so going through one would lose the last digits checked below.
        items[i]._timeTrial = 638'000'000'000'000'000 + i;
    }
    FileData::Save("game", items);
    auto list = FileData::Load<std::vector<ItemData>>("game");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 50u);
    EXPECT_EQ((*list)[49].id, "item_49");
    EXPECT_EQ((*list)[49]._timeTrial, 638'000'000'000'000'049);
    EXPECT_EQ((*list)[3].isOwnerBy, CurrencyType::Hard);
    const auto longSize = fs::file_size(tw.dataDir() / "game.gd");

    FileData::Save("game", std::vector<ItemData>{items[0]});
    // One item in place of fifty should take about a fiftieth of the space, so a tenth is a
    // generous limit.
    EXPECT_LT(fs::file_size(tw.dataDir() / "game.gd"), longSize / 10);
    list = FileData::Load<std::vector<ItemData>>("game");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    // The file is exactly the encoded value: saving adds nothing before or after it.
    EXPECT_EQ(gd::Encode(std::vector<ItemData>{items[0]}), ReadFile(tw.dataDir() / "game.gd"));
    EXPECT_EQ(FilesIn(tw.dataDir()), (std::vector<std::string>{"config.gd", "game.gd"}));  // no temporary left

    FileData::Delete("game");
    EXPECT_FALSE(fs::exists(tw.dataDir() / "game.gd"));
    FileData::Delete("game");  // nothing to delete: no error
    EXPECT_FALSE(tw.log().Contains(engine::LogLevel::Exception, "FileData"));
}

// Stored files rely on the byte layout: a change to it must be deliberate (a new format version).
TEST(FileDataTest, TheByteLayoutIsPinned) {
    std::string hex;
    // The byte must be unsigned: a negative char would be widened with leading ff digits and would
    // not fit the two-digit buffer.
    for (unsigned char c : gd::Encode(PlayerDataBase{"p1", "Ana", "PT"})) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    // Numbers are stored with their lowest byte first. The type name's length 0e00 is 14, and the
    // payload size 32 hex is 50 bytes: 5 for the record header, then 11, 14 and 20 for the three
    // fields.
    EXPECT_EQ(hex,
              "4d4d4744" "0100" "0e00" "506c617965724461746142617365" "01000000"  // magic, format, type, version
              "32000000" "575405de"                                            // payload size, CRC-32
              "07" "03000000"                                                  // a record of three fields
              "0200" "6964" "06" "02000000" "7031"                             // id: "p1"
              "0400" "6e616d65" "06" "03000000" "416e61"                       // name: "Ana"
              "0b00" "636f756e747279436f6465" "06" "02000000" "5054");         // countryCode: "PT"
}

TEST(FileDataTest, LogLinesOfTheLogFlag) {
    TestWorld tw;
    engine::LogCapture log;
    EXPECT_FALSE(FileData::Load<LevelData>("level", true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[LoadData] Error level NOT found"));
    EXPECT_FALSE(FileData::Load<LevelData>("other"));  // without the flag: silent
    // Still one line after two failed loads, so the second one logged nothing.
    EXPECT_EQ(log.Count("NOT found"), 1u);

    FileData::Save("level", LevelData{}, {}, true);
    const std::string path = (tw.dataDir() / "level.gd").string();
    EXPECT_TRUE(log.Contains("[FileData] Save Done: level\n" + path));
    FileData::Save("level", LevelData{}, {}, true);
    bool dated = false;
    // The first save logs the bare name. The second, made over an existing file, puts text
    // starting with 2 between name and path. That text varies, so just the two ends of the message
    // are compared.
    for (const auto& e : log.Entries())
        dated = dated || (e.message.rfind("[FileData] Save Done: level 2", 0) == 0 && e.message.ends_with("\n" + path));
    EXPECT_TRUE(dated);
    ASSERT_TRUE(FileData::Load<LevelData>("level", true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[LoadData] Done: level"));
}

// Each row is refused for its own reason, and the reason must appear in the log. A refused file is
// moved and never deleted, so a later save under the same name cannot destroy it.
TEST(FileDataTest, FilesThatAreNotTheExpectedTypeAreRefusedAndKeptAside) {
    TestWorld tw;
    const std::string good = gd::Encode(LevelData{});
    std::string flipped = good;
    // Changing one bit of the last payload byte leaves type, version and size correct, so the
    // checksum is what has to notice.
    flipped.back() ^= 0x01;
    std::string newer = gd::Encode(LevelDataV9{});
    std::string hugeList = gd::Encode(std::vector<ItemData>{});
    // Patch the list's count to four billion, fixing the checksum: a count no bytes can hold.
    hugeList.replace(hugeList.size() - 4, 4, "\xff\xff\xff\xff");
    {
        // An empty list has a payload of 6 bytes whose last 4 are the count. The checksum occupies
        // the 4 bytes just before the payload.
        const std::size_t payloadAt = hugeList.size() - 6;
        std::string payload = hugeList.substr(payloadAt);
        // Without a matching checksum the file would be turned away earlier and the count would
        // never be examined.
        const std::uint32_t crc = gd::Crc32(payload);
        for (int i = 0; i < 4; ++i) hugeList[payloadAt - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
        bool asList = false;
    };
    const Case cases[] = {
        {"another type", gd::Encode(GameConfigBase{}), "it holds a GameConfigBase, not a LevelData"},
        {"a newer version", newer, "it holds version 9 of LevelData; this build reads up to 1"},
        {"a field of the wrong kind", gd::Encode(LevelDataWrongKind{}), "field \"_level\" has the wrong kind"},
        {"a damaged byte", flipped, "its checksum does not match"},
        {"a cut-off file", good.substr(0, good.size() - 3), "it is truncated"},
        {"bytes after the end", good + "x", "it has bytes after its payload"},
        {"no game data at all", "{\"$type\": \"System.Diagnostics.Process\"}", "it is not a game data file"},
        {"an empty file", "", "it is not a game data file"},
        {"a list count past the end", hugeList, "list count past the end", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case keeps the reason logged for one file from passing the check of
        // the next.
        engine::LogCapture log;
        const fs::path file = tw.dataDir() / "level.gd";
        WriteFile(file, c.bytes);
        if (c.asList) EXPECT_FALSE(FileData::Load<std::vector<ItemData>>("level"));
        else EXPECT_FALSE(FileData::Load<LevelData>("level"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, c.why));
        // The refused file is kept, byte for byte, under a new name; the store name is free again.
        EXPECT_FALSE(fs::exists(file));
        const std::string aside = FileData::KeptAsideName("level");
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(aside.starts_with("level.gd.unreadable."));
        EXPECT_EQ(ReadFile(tw.dataDir() / aside), c.bytes);
        EXPECT_TRUE(log.Contains("kept it as " + aside));
        // Removed so that KeptAsideName finds no leftover from this case in the next round.
        fs::remove(tw.dataDir() / aside);
    }
    // An older file without the newer fields reads with their defaults.
    WriteFile(tw.dataDir() / "level.gd", gd::Encode(LevelDataV0{}));
    auto old = FileData::Load<LevelData>("level");
    ASSERT_TRUE(old);
    // 7 comes from the old file, while the next two values are LevelData's own defaults for fields
    // the file lacks.
    EXPECT_EQ(old->_level, 7);
    EXPECT_EQ(old->levelMax, 10);
    EXPECT_EQ(old->processBase, 1000);
}

// Damage that keeps the checksum right reaches the decoder itself: it must refuse or read a value,
// never read past its bytes or build something huge.
TEST(FileDataTest, TheDecoderSurvivesDamagedPayloadsWithAMatchingChecksum) {
    std::vector<ItemData> items(3);
    items[1].name = "second";
    const std::string good = gd::Encode(items);
    gd::Header h;
    ASSERT_EQ(gd::ReadHeader(good, h), "");
    // The header parser reports the payload, and its length gives the offset where damage may
    // begin. Bytes before it stay intact except for size and checksum.
    const std::size_t payloadAt = good.size() - h.payload.size();
    // A fixed seed makes a failing round repeatable.
    std::mt19937 rng(12345);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string bad = good;
        // One to four bytes get random values. A byte may receive its old value or land in plain
        // text, so some rounds still decode, and both outcomes are accepted below.
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f)
            bad[payloadAt + rng() % h.payload.size()] = static_cast<char>(rng() & 0xFF);
        if (rng() % 4 == 0) bad.resize(payloadAt + rng() % h.payload.size());  // cut, then fix the size word
        const std::uint32_t size = static_cast<std::uint32_t>(bad.size() - payloadAt);
        const std::uint32_t crc = gd::Crc32(std::string_view(bad).substr(payloadAt));
        // Size and checksum are the last two header words, 8 and 4 bytes before the payload. Both
        // are written lowest byte first, as the decoder expects them.
        for (int b = 0; b < 4; ++b) {
            bad[payloadAt - 8 + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
            bad[payloadAt - 4 + b] = static_cast<char>((crc >> (8 * b)) & 0xFF);
        }
        std::string why;
        auto value = gd::Decode<std::vector<ItemData>>(bad, why);
        if (!value) {
            ++refused;
            EXPECT_FALSE(why.empty());
        } else {
            // A decoded list must stay in proportion to its bytes. This bound would expose a
            // damaged count that was believed and turned into a huge list.
            EXPECT_LE(value->size(), h.payload.size() / 4);
        }
    }
    // More than half the rounds must be refused, or the damage would hardly be testing the
    // decoder.
    EXPECT_GT(refused, 1500);
}

TEST(FileDataTest, StoreNamesThatWouldLeaveTheFolderAreRefused) {
    TestWorld tw;
    // The last name is built with an explicit length of 5 to keep its zero byte. Built from the
    // literal alone it would end at "nul" and be an ordinary name.
    for (const std::string& name : std::vector<std::string>{"", "../escape", "sub/x", "/tmp/abs", std::string("nul\0x", 5)}) {
        SCOPED_TRACE(name);
        std::string error;
        // A refusal on saving is reported through the callback, while Load returns nothing and
        // Delete simply returns.
        FileData::Save(name, LevelData{}, [&](const std::string& e) { error = e; });
        EXPECT_NE(error.find("not a usable store name"), std::string::npos);
        EXPECT_FALSE(FileData::Load<LevelData>(name));
        FileData::Delete(name);
    }
    EXPECT_FALSE(fs::exists(tw.dataDir().parent_path() / "escape.gd"));
}

TEST(FileDataTest, DataManagerSavesUnderTheApplicationAndResetClearsEverything) {
    TestWorld tw;
    engine::GameObject* go = engine::GameObject::Create("DataManager");
    auto* dm = go->AddComponent<DataManagerBase>();
    EXPECT_EQ(DataManagerBase::SAVEFILE, "com.vantorix.motometro");
    LevelData level;
    level._level = 4;
    dm->Save(level);
    EXPECT_TRUE(fs::exists(tw.dataDir() / "com.vantorix.motometro.gd"));
    ASSERT_TRUE(dm->Load<LevelData>());
    EXPECT_EQ(dm->Load<LevelData>()->_level, 4);
    engine::Prefs().SetInt("SomePreference", 3);
    // Reset covers both stores: the preferences and the saved file.
    dm->Reset();
    EXPECT_FALSE(engine::Prefs().HasKey("SomePreference"));
    EXPECT_FALSE(dm->Load<LevelData>());
    std::string error;
    // SAVEFILE is static and later tests in the same process share it, so it gets another value
    // again at the end.
    DataManagerBase::SAVEFILE = "../outside";
    dm->Save(level, [&](const std::string& e) { error = e; });
    EXPECT_FALSE(error.empty());
    DataManagerBase::SAVEFILE = "game";
}

// A record whose size changes every write, so kills land inside writes of every length.
struct Counter {
    static constexpr const char* kGdType = "Counter";
    static constexpr std::uint32_t kGdVersion = 1;
    std::int64_t value = 0;
    std::string pad;
    template <class A> void GdFields(A& a) {
        a.Field("value", value);
        a.Field("pad", pad);
    }
};

// The length follows from the value alone, so the reader can recompute it after a crash. It runs
// from 1 to 60,000: value 1 gives 7920 and value 8 gives 3353.
std::string PadFor(std::int64_t v) { return std::string(static_cast<std::size_t>(1 + (v * 7919) % 60'000), 'p'); }

// A child process saves rising numbers without pause and reports each finished save through a
// pipe. The parent kills it at a random moment and loads the file, which must hold the last
// reported value or the one after it.
TEST(FileDataTest, ASaveKilledMidWayLeavesTheOldOrTheNewFileNeverATornOne) {
    TestWorld tw;
    const unsigned seed = std::random_device{}();
    // The seed differs on each run and is printed on failure. It repeats the number of reports
    // awaited, though not the exact moment of the kill.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(1, 25);
    std::int64_t next = 1;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // If the parent goes away, write then returns an error and the child leaves by itself.
            signal(SIGPIPE, SIG_IGN);
            for (std::int64_t i = next;; ++i) {
                bool failed = false;
                // The report is sent after Save has returned, so each number in the pipe stands
                // for a completed save.
                FileData::Save("counter", Counter{i, PadFor(i)}, [&](const std::string&) { failed = true; });
                // _exit skips destructors and exit handlers, which in the child would tear down
                // the world it shares on disk with the parent.
                if (failed) _exit(4);
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(0);
            }
        }
        // The parent must give up its own write end, or the reads below would never see the end of
        // the pipe after the child's death.
        close(fds[1]);
        std::int64_t committed = next - 1, value = 0;
        auto readReport = [&] { return read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value); };
        // At least one report is awaited, so even in the first round a complete file exists before
        // the kill.
        for (int seen = 0, target = reportsBeforeKill(rng); seen < target && readReport(); ++seen) committed = value;
        kill(pid, SIGKILL);
        while (readReport()) committed = value;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Death by SIGKILL is required: an exit with status 4 would mean that a save had failed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed, status " << status;

        auto back = FileData::Load<Counter>("counter");
        ASSERT_TRUE(back) << "the file was refused";
        EXPECT_GE(back->value, committed);
        // The child may die after replacing the file and before reporting it, hence the allowance
        // of one.
        EXPECT_LE(back->value, committed + 1);
        // A mixture of two writes would have a padding length that does not belong to its value.
        EXPECT_EQ(back->pad, PadFor(back->value));
        next = back->value + 1;
    }
    // No round may have left a refused file behind.
    EXPECT_TRUE(FileData::KeptAsideName("counter").empty());
}

}  // namespace
