/*
 * Checks how an input script is read at three levels: parsing text, loading a file and naming a
 * path on the command line. A bad line is skipped with a warning and the rest is kept, whereas a
 * path that cannot be read refuses the whole load. The last test starts the game as a separate
 * process and reads its exit code and output.
 */
#include <gtest/gtest.h>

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

// The executable: a folder named by --input is a command-line error, not an empty ride.
TEST(BikeInputScriptFileTest, InputNamingAFolderIsACommandLineError) {
    testing_support::TempDir dir;
    auto r = testing_support::RunGame("--headless --frames 1 --input " + dir.path().string() + " --data-dir " +
                                      (dir.path() / "data").string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("is a folder"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bad value for --input"), std::string::npos) << r.output;
}
