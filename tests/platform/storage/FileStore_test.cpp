/*
 * Checks a store that reads, writes and deletes whole files by plain name inside one folder. The
 * tests look at both the return values and the folder itself, so a stray temporary file or a write
 * outside the folder is noticed. Refused names and failed operations must return a failure and
 * leave a log line.
 */
#include "platform/storage/FileStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::TempFolder;

TEST(FileStoreTest, WriteReplacesWholeAndLeavesNoTemporaryFiles) {
    TempFolder folder;
    FileStore files(folder.Path());
    EXPECT_FALSE(files.Exists("game.gd"));
    EXPECT_FALSE(files.ReadText("game.gd").has_value());

    ASSERT_TRUE(files.WriteText("game.gd", std::string(10000, 'L')));
    // Much shorter than the first text, so any leftover of the 10,000 bytes would show in the read
    // below.
    ASSERT_TRUE(files.WriteText("game.gd", "short"));
    EXPECT_TRUE(files.Exists("game.gd"));
    EXPECT_EQ(files.ReadText("game.gd"), "short");
    // The length is given because the literal holds a NUL, at which a plain conversion would stop
    // after "a".
    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(files.WriteText("empty.gd", ""));
    ASSERT_TRUE(files.WriteText("bin.gd", binary));
    EXPECT_EQ(files.ReadText("empty.gd"), "");
    EXPECT_EQ(files.ReadText("bin.gd"), binary);

    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        ++count;
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    // game.gd, empty.gd and bin.gd; a leftover under any other name would raise the count.
    EXPECT_EQ(count, 3u);

    EXPECT_TRUE(files.Delete("game.gd"));
    EXPECT_FALSE(files.Exists("game.gd"));
    // Deleting a file that is already gone counts as success.
    EXPECT_TRUE(files.Delete("game.gd"));
}

TEST(FileStoreTest, NamesThatWouldLeaveTheFolderAreRefused) {
    TempFolder folder;
    fs::create_directories(folder.Path() / "data");
    FileStore files(folder.Path() / "data");
    for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("../escape.gd"),
                                    std::string("/tmp/abs.gd"), std::string("sub/x.gd"), std::string("nul\0x", 5)}) {
        // Created anew for each name, so every name has to log its own refusal.
        LogCapture log;
        EXPECT_FALSE(files.WriteText(name, "x")) << name;
        EXPECT_FALSE(files.ReadText(name).has_value()) << name;
        EXPECT_FALSE(files.Delete(name)) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused the file name")) << name;
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "escape.gd"));
    EXPECT_TRUE(fs::is_empty(folder.Path() / "data"));
}

TEST(FileStoreTest, FailuresAreLoggedAndReported) {
    TempFolder folder;
    fs::create_directories(folder.Path() / "dir.gd");
    FileStore files(folder.Path());
    LogCapture log;
    EXPECT_FALSE(files.WriteText("dir.gd", "x"));  // a folder sits under the name
    EXPECT_FALSE(files.ReadText("dir.gd").has_value());
    // One line for the write and one for the read.
    EXPECT_EQ(log.Count("FileStore: cannot"), 2u);
    EXPECT_TRUE(fs::is_directory(folder.Path() / "dir.gd"));

    // Set up while dir.gd is a folder; dir.gd then becomes a regular file, so the store's folder
    // can no longer exist when it writes.
    FileStore nowhere(folder.Path() / "dir.gd" / "x" );
    fs::remove_all(folder.Path() / "dir.gd");
    std::ofstream(folder.Path() / "dir.gd") << "file";
    EXPECT_FALSE(nowhere.WriteText("a.gd", "x"));  // its folder cannot exist
}

}  // namespace
}  // namespace engine
