// The data folder's plain files (analytics.jsonl, attribution.jsonl, the stand-ins' scripts): only
// regular files are read or appended to, nothing waits on a FIFO, nothing larger than the cap is
// read, and a failed write is said once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/storage/DataFile.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

TEST(DataFolderFiles, OnlyRegularFilesAreReadAndNothingBlocks) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "plain.json") << "{}";
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.json").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.json");
    fs::create_symlink("/dev/zero", dir.path() / "device.json");
    fs::create_symlink(dir.path() / "plain.json", dir.path() / "link.json");
    std::ofstream(dir.path() / "big.json") << std::string(100, ' ') << "{}";
    // A regular file that says it is empty and is not: the cap holds while reading too.
    fs::create_symlink("/proc/self/maps", dir.path() / "unsized.json");
    struct Case {
        const char* name;
        engine::DataFileStatus status;
        const char* logged;
        size_t maxBytes = engine::kMaxDataFileBytes;
    };
    const Case cases[] = {
        {"plain.json", engine::DataFileStatus::Ok, nullptr},
        {"link.json", engine::DataFileStatus::Ok, nullptr},  // a link to a regular file is one
        {"plain.json", engine::DataFileStatus::Ok, nullptr, 2},  // exactly the cap
        {"absent.json", engine::DataFileStatus::Missing, nullptr},
        {"fifo.json", engine::DataFileStatus::Refused, "fifo.json is a FIFO, not a regular file; it is ignored"},
        {"folder.json", engine::DataFileStatus::Refused, "folder.json is a folder, not a regular file"},
        {"device.json", engine::DataFileStatus::Refused, "device.json is a device, not a regular file"},
        {"big.json", engine::DataFileStatus::Refused, "big.json is larger than 64 bytes; it is ignored", 64},
        {"unsized.json", engine::DataFileStatus::Refused, "unsized.json is larger than 16 bytes", 16},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        auto r = engine::ReadDataFile(dir.path() / c.name, "Test", c.maxBytes);
        EXPECT_EQ(r.status, c.status) << c.name;
        if (c.status == engine::DataFileStatus::Ok) {
            EXPECT_EQ(r.text, "{}") << c.name;
        }
        if (c.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("Test: ") + c.logged)) << c.name;
        } else {
            EXPECT_TRUE(log.Entries().empty()) << c.name;
        }
    }
}

TEST(DataFolderFiles, AFailedAppendIsLoggedOnceAndLaterGoodWritesGoOn) {
    testing_support::TempDir dir;
    engine::LogCapture log;
    engine::JsonLinesFile file(dir.path() / "analytics.jsonl");
    file.Append({{"n", 1}});
    // A file size limit makes the next writes fail as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(fs::file_size(dir.path() / "analytics.jsonl"));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 3; ++i) file.Append({{"n", 2 + i}});
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(log.Count("cannot write"), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "analytics.jsonl (File too large)"));
    file.Append({{"n", 5}});
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::string a, b, c;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "{\"n\":1}");
    EXPECT_EQ(b, "{\"n\":5}");
    EXPECT_FALSE(std::getline(in, c));

    // A FIFO in its place (no reader) is refused at once, and said once per path.
    const fs::path fifo = dir.path() / "fifo.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    file.SetPath(fifo);
    file.Append({{"n", 9}});
    file.Append({{"n", 10}});
    EXPECT_EQ(log.Count("fifo.jsonl (it is a FIFO, not a regular file)"), 1u);
}
