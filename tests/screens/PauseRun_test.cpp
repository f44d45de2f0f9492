// The executable in the city, driven by scripted taps through the pause screen and the settings
// while the ride stands frozen, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/storage/Storage.h"
#include "support/Process.h"
#include "support/TestWorld.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
// The key has to stand after a space on the same line as "summary:", since the dot in the pattern
// doesn't cross a line break. The value runs up to the next space or line end, so "summary: a=1
// screen=uIPause" gives "uIPause" for "screen". A key that isn't there gives an empty string,
// which no check below accepts.
std::string Field(const std::string& output, const std::string& key) {
    std::smatch m;
    if (std::regex_search(output, m, std::regex("summary:.* " + key + "=([^ \\n]+)"))) return m[1];
    return "";
}
}  // namespace

TEST(PauseRun, ScriptedTapsGoThroughThePausedRideIntoTheSettingsAndBack) {
    TempDir dir;
    const std::string data = (dir.path() / "data").string();
    std::filesystem::create_directories(data);
    // Storage is opened in this process only to plant the flags, and closed before the game starts
    // on the same folder.
    ASSERT_TRUE(engine::Storage::Open(data));
    for (const char* key : {"FirstTimeOpen", "FirstTimeTryCar", "ShowDaily"}) engine::Prefs().SetInt(key, 1);
    engine::Storage::Close();
    const auto script = dir.path() / "pause.txt";
    // The unnamed stream is destroyed at the end of the statement, so the script is written out
    // and closed before the game reads it. Its last tap, at 6, falls inside the 7 second run.
    std::ofstream(script) << "3 tap BigCity/Canvas/HUD/gameUi/btnPause\n"
                             "4 tap UIInstance/uIPause/buttons/btnSetting\n"
                             "5 tap UIInstance/uISetting/card/childQualities/4\n"
                             "5.5 tap UIInstance/uISetting/card/btnChildControls/1\n"
                             "6 tap UIInstance/uISetting/card/btnBack\n";
    auto paused = RunGame("--headless --data-dir " + data + " --scene BigCity --input " + script.string() + " --seconds 7");
    ASSERT_EQ(paused.exitCode, 0) << paused.output;
    EXPECT_EQ(Field(paused.output, "screen"), "uIPause") << paused.output;

    // Opening the file again empties it, so the second run gets these two taps alone, on the data
    // the first run left behind.
    std::ofstream(script) << "3 tap BigCity/Canvas/HUD/gameUi/btnPause\n"
                             "4 tap UIInstance/uIPause/buttons/btnContinue\n";
    auto ridden = RunGame("--headless --data-dir " + data + " --scene BigCity --input " + script.string() + " --seconds 6");
    ASSERT_EQ(ridden.exitCode, 0) << ridden.output;
    EXPECT_EQ(Field(ridden.output, "screen"), "-") << ridden.output;

    ASSERT_TRUE(engine::Storage::Open(data));
    // The fallbacks 2 and 0 differ from the expected 4 and 1, so a setting that was not saved
    // fails here.
    EXPECT_EQ(engine::Prefs().GetInt("Quality", 2), 4);
    EXPECT_EQ(engine::Prefs().GetInt("CarControl", 0), 1);
    engine::Storage::Close();
}
