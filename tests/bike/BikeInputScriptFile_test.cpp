#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bike/BikeInputScript.h"
#include "support/Process.h"
#include "support/TestWorld.h"

using TorquixBP_Pro::BikeInputScript;

// A skipped line is quoted cut short: a huge line must not become a huge log.
TEST(BikeInputScriptFileTest, WarningCutsALongSkippedLine) {
    testing_support::TestWorld tw;
    const std::string junk(5'000'000, 'x');
    auto entries = BikeInputScript::Parse("0 press accelerate\n" + junk + "\n1 press " + junk + "\n  2 release left \r\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[1].press);
    EXPECT_EQ(entries[1].action, BikeInputScript::Action::Left);
    ASSERT_EQ(tw.log().Count("Input script line"), 2u);
    EXPECT_TRUE(tw.log().Contains("(5000000 characters)"));
    for (const auto& e : tw.log().Entries()) {
        if (e.message.find("Input script line") == std::string::npos) continue;
        // The limit on quoted text, plus 100 characters for the wording around it.
        EXPECT_LT(e.message.size(), BikeInputScript::kMaxEchoedChars + 100) << e.message.substr(0, 200);
        // The skipped lines are 5000000 and 5000008 characters long, so this shortened number
        // matches both.
        EXPECT_NE(e.message.find("...' (500000"), std::string::npos) << e.message.substr(0, 200);
    }
    // A short bad line is quoted whole.
    tw.log().Clear();
    BikeInputScript::Parse("3 hold left\n");
    EXPECT_TRUE(tw.log().Contains("Input script line 1 skipped: '3 hold left'"));
}

TEST(BikeInputScriptFileTest, LoadRefusesAFolderAndAMissingFile) {
    testing_support::TestWorld tw;
    std::vector<BikeInputScript::Entry> out;
    EXPECT_FALSE(BikeInputScript::Load(tw.dataDir().string(), out));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "is a folder"));
    EXPECT_FALSE(BikeInputScript::Load((tw.dataDir() / "absent.txt").string(), out));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "cannot be read"));
    const auto file = tw.dataDir() / "ride.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << "0.5 press nitro\n";
    ASSERT_TRUE(BikeInputScript::Load(file.string(), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].action, BikeInputScript::Action::Nitro);
}

// The executable: --input naming something that is not a file it can read whole (a folder, a
// FIFO that would hold the start until a writer came, a device that never ends) is a command-line
// error, said at once, not an empty ride or a hang.
TEST(BikeInputScriptFileTest, InputNamingAnythingButAFileIsACommandLineError) {
    testing_support::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero");
    struct Case {
        std::string path;
        const char* said;
    };
    const Case cases[] = {
        {dir.path().string(), "is a folder"},
        {(dir.path() / "fifo").string(), "fifo is a FIFO, not a regular file"},
        {(dir.path() / "zero").string(), "zero is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        auto r = testing_support::RunCommand("env -u MOTOMETRO_DATA_DIR timeout -s KILL 60 " +
                                             std::string(MOTOMETRO_BINARY) + " --headless --frames 1 --input '" +
                                             c.path + "' --data-dir '" + (dir.path() / "data").string() + "'");
        EXPECT_EQ(r.exitCode, 2) << c.path << "\n" << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.path << "\n" << r.output;
        EXPECT_NE(r.output.find("bad value for --input"), std::string::npos) << c.path << "\n" << r.output;
    }
}
