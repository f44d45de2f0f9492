// The executable driven by scripted taps, as a player would play it, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "data/UserData.h"
#include "platform/core/Scene.h"
#include "platform/storage/Storage.h"
#include "support/Process.h"
#include "support/TestWorld.h"

#include "content/Content.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// The value is read from a line holding "summary:". The dot does not match a line break, so the
// key must stand on that same line, and the space before it keeps "coins" from matching the tail
// of a longer name. With "summary: scene=Boot coins=5" the key "coins" gives "5". A missing key
// gives "", which a string comparison reports as a mismatch and on which std::stod or std::stoi
// throws.
std::string Field(const std::string& output, const std::string& key) {
    std::smatch m;
    if (std::regex_search(output, m, std::regex("summary:.* " + key + "=([^ \\n]+)"))) return m[1];
    return "";
}

// GoogleTest builds a new fixture for each test, so scripts and saved data are not shared between
// tests. Runs inside one test that pass the same Data() path do share their save, which is how the
// restart check works.
class EndToEnd : public ::testing::Test {
protected:
    // CityBuilt asks the scene registry of the test process, so the content is registered here
    // before a test body runs.
    EndToEnd() { RegisterAllContent(); }
    // The temporary stream is destroyed at the end of its statement, so the script is flushed and
    // closed before its path goes to the game. Reusing a name replaces the earlier script.
    std::string Script(const std::string& name, const std::string& lines) {
        const auto path = dir_.path() / name;
        std::ofstream(path) << lines;
        return path.string();
    }
    // This only builds the path. Prepare creates the directory, while tests that skip Prepare hand
    // over a path the fixture has not made.
    std::string Data() const { return (dir_.path() / "data").string(); }
    // Preferences and a save written before the game starts, as an earlier session left them.
    void Prepare(std::initializer_list<std::pair<const char*, int>> prefs, int coins = -1) {
        std::filesystem::create_directories(Data());
        // A failed ASSERT here leaves Prepare but not the test that called it.
        ASSERT_TRUE(engine::Storage::Open(Data()));
        for (auto [key, value] : prefs) engine::Prefs().SetInt(key, value);
        // The default of -1 writes preferences but no user record. Zero is a real balance and does
        // write one.
        if (coins >= 0) {
            UserData record;
            record.coin = coins;
            engine::Saves().Save("user_data", nlohmann::json(record));
        }
        // The storage is closed before the game starts on the same directory; SavedRecord opens it
        // again once the run is over.
        engine::Storage::Close();
    }
    // Call this after RunGame has returned, to see what the game left on disk. With no saved
    // record it returns a default UserData, so the loss shows up in the caller's value checks.
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    UserData SavedRecord() {
        UserData out;
        EXPECT_TRUE(engine::Storage::Open(Data()));
        if (auto raw = engine::Saves().LoadRaw("user_data")) out = nlohmann::json::parse(*raw).get<UserData>();
        engine::Storage::Close();
        return out;
    }
    // Tests use this to choose between the outcome in the city and the refused load, or to skip
    // when they need the city itself.
    static bool CityBuilt() { return engine::SceneManager::IsRegistered("BigCity"); }

    TempDir dir_;
};

TEST_F(EndToEnd, AFreshInstallGoesFromTheSplashThroughTheFirstRunChoicesTowardsTheCity) {
    // The splash hands over within about 12 s; the trial then waits for the player.
    const std::string script = Script("first.txt",
                                      "14 tap UIInstance/uITryCharacter/rows/shirt/item_1\n"
                                      "15 tap UIInstance/uITryCharacter/btnRace\n"
                                      "23 tap UIInstance/uITryMotor/getMotor/btnClaim\n");
    // There is no Prepare here, so the run begins with no preferences or record. The last tap is
    // at 23 s, which leaves 3 s for the scene change before the summary is checked.
    auto r = RunGame("--headless --data-dir " + Data() + " --input " + script + " --seconds 26");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    if (CityBuilt()) {
        EXPECT_EQ(Field(r.output, "scene"), "BigCity") << r.output;
    } else {
        // Until the city is built its load is refused and the run stays in the girl scene.
        EXPECT_EQ(Field(r.output, "scene"), "UnlockGirl") << r.output;
        EXPECT_NE(r.output.find("LoadScence refused: 'BigCity' is not a scene of the game"), std::string::npos);
    }
    const UserData saved = SavedRecord();
    // The tap on item_1 of the shirt row must have reached the disk, whichever scene the run ended
    // in.
    EXPECT_EQ(saved.character.shirtID, 1);
}

TEST_F(EndToEnd, PurchasesChangeCoinsAndTheSaveAndSurviveARestart) {
    // FirstTimeTryCar is left out on purpose: the garage then offers the free bike, which the
    // first tap takes.
    Prepare({{"FirstTimeOpen", 1}, {"ShowDaily", 1}}, 20000);
    // The order matters, since a tap acts on the screen the taps before it opened, and a tap that
    // cannot be made ends the run with code 3. Exit code 0 therefore also says that the taps were
    // accepted. Cell 19 is tried and not bought, then cell 16 is selected again so that the rim
    // goes on the owned bike.
    const std::string script = Script("buy.txt",
                                      "1.0 tap UIInstance/uIChooseCar/card_0/btnFree\n"
                                      "1.8 tap UIInstance/uIDailyHunt/btnBack\n"
                                      "2.5 tap UIInstance/uiGara/main/uiDetailBoard/upgradeSpeed/btnUpgrade\n"
                                      "3.5 tap UIInstance/uiGara/main/list/content/cell_19\n"
                                      "4.5 tap UIInstance/uiGara/main/actions/btnCoin\n"
                                      "5.5 tap UIInstance/uiGara/main/list/content/cell_16\n"
                                      "6.5 tap UIInstance/uiGara/main/actions/btnCustom\n"
                                      "7.5 tap UIInstance/uiGaraCustom/parts/tabRim\n"
                                      "8.5 tap UIInstance/uiGaraCustom/parts/content/cell_1\n"
                                      "9.5 tap UIInstance/uiGaraCustom/actions/btnCoin\n"
                                      "10.5 tap UIInstance/uiGaraCustom/btnBack\n"
                                      "11.5 tap UIInstance/uiGara/main/btnCharacter\n"
                                      "12.5 tap UIInstance/uICharacterStore/items/content/cell_1\n"
                                      "13.5 tap UIInstance/uICharacterStore/actions/btnCoin\n"
                                      "14.5 tap UIInstance/uICharacterStore/btnBack\n");
    auto r = RunGame("--headless --data-dir " + Data() + " --scene Garage --input " + script + " --seconds 16");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // 2000 for the speed upgrade, 1750 for rim 1, 600 for shirt 1; the 70000-coin bike stays locked.
    const int expected = 20000 - 2000 - 1750 - 600;
    // The sum is 15650. A charge for the locked bike, or a purchase paid twice, would change it.
    EXPECT_EQ(Field(r.output, "coins"), std::to_string(expected)) << r.output;
    EXPECT_EQ(Field(r.output, "screen"), "uiGara");
    EXPECT_EQ(Field(r.output, "bikes_owned"), "1");

    EXPECT_EQ(SavedRecord().character.shirtID, 1) << "after the first run";
    // The second run has no script, so its coins can only come from what the first run saved.
    auto again = RunGame("--headless --data-dir " + Data() + " --scene Garage --seconds 1");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(Field(again.output, "coins"), std::to_string(expected));
    const UserData saved = SavedRecord();
    const UserCarData* bike = saved.FindCar(16);
    // FindCar returns a pointer, so the test stops here rather than read through null below.
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(bike->isUnlocked);
    EXPECT_EQ(bike->topSpeedLv, 1);
    EXPECT_EQ(bike->rimID, 1);
    EXPECT_FALSE(saved.FindCar(19)->isUnlocked);
    EXPECT_EQ(saved.character.shirtID, 1);
}

TEST_F(EndToEnd, ASecondRunStartsTowardsTheCity) {
    // With only FirstTimeOpen set, the start passes over the first-run choices and needs no taps.
    Prepare({{"FirstTimeOpen", 1}});
    auto r = RunGame("--headless --data-dir " + Data() + " --seconds 16");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    if (CityBuilt()) {
        EXPECT_EQ(Field(r.output, "scene"), "BigCity") << r.output;
    } else {
        // Without the city the refused load leaves the run in Boot, where the first-run test ends
        // in UnlockGirl instead.
        EXPECT_EQ(Field(r.output, "scene"), "Boot") << r.output;
        EXPECT_NE(r.output.find("LoadScence refused: 'BigCity'"), std::string::npos);
    }
}

// The daily hub opened from the city's HUD, the city reached from Boot: its X takes the press
// over the hidden HUD and minimap, and the ride goes on. Under the open hub, a tap on the map
// is refused and names the hub's object that took it.
TEST_F(EndToEnd, TheDailyHubOpenedInTheCityClosesAndTheRideGoesOn) {
    if (!CityBuilt()) GTEST_SKIP() << "no city";
    Prepare({{"FirstTimeOpen", 1}, {"FirstTimeTryCar", 1}, {"ShowDaily", 1}});
    // Both runs open the hub with this same tap and differ only in what they tap two seconds
    // later.
    const std::string open = "6 tap BigCity/Canvas/HUD/gameUi/btnDailyhunt\n";
    auto r = RunGame("--scene Boot --headless --seconds 12 --data-dir " + Data() + " --input " +
                     Script("hub.txt", open + "8 tap UIInstance/uIDailyHunt/btnBack\n8.5 press accelerate\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Field(r.output, "scene"), "BigCity");
    EXPECT_EQ(Field(r.output, "screen"), "-");
    // The throttle is pressed at 8.5 s and not released, so the bike has 3.5 s to gain speed if
    // time runs again.
    EXPECT_GT(std::stod(Field(r.output, "speed")), 0.0) << "the ride runs again";

    r = RunGame("--scene Boot --headless --seconds 12 --data-dir " + Data() + " --input " +
                Script("map.txt", open + "8 tap BigCity/Canvas/MiniMap\n"));
    EXPECT_EQ(r.exitCode, 3) << r.output;
    // The text stops before the closing bracket, so the hub itself or an object beneath it may be
    // the one named as blocking.
    EXPECT_NE(r.output.find("tap refused: BigCity/Canvas/MiniMap (blocked by UIInstance/uIDailyHunt"), std::string::npos)
        << r.output;
}

// A new player's first offer is the ramp course: held through its intro (the throttle from the
// load wins nothing), ridden from GO to the finish, the win's claim pays.
TEST_F(EndToEnd, TheFirstRampCourseIsRiddenAfterGoAndItsWinIsClaimed) {
    if (!CityBuilt()) GTEST_SKIP() << "no city";
    // Both runs share these steps, so they reach the course in the same way. The throttle goes
    // down at 104.5 s.
    const std::string firstRun = "15 tap UIInstance/uITryCharacter/rows/shirt/item_1\n"
                                 "16 tap UIInstance/uITryCharacter/btnRace\n"
                                 "23 tap UIInstance/uITryMotor/getMotor/btnClaim\n"
                                 "34 tap BigCity/Canvas/HUD/uiAfterCutScene/story\n"
                                 "104.5 press accelerate\n";
    // This run has its own data directory, which leaves Data() untouched and makes the second run
    // a new player's as well. It stops at 113 s, 8.5 s into the held throttle and still within the
    // intro.
    auto early = RunGame("--headless --data-dir " + (dir_.path() / "early").string() + " --input " +
                         Script("early.txt", firstRun) + " --seconds 113");
    ASSERT_EQ(early.exitCode, 0) << early.output;
    EXPECT_EQ(Field(early.output, "mission"), "MegaRamp") << early.output;
    EXPECT_EQ(early.output.find("the mission is won"), std::string::npos) << "won during the intro";
    EXPECT_LT(std::stod(Field(early.output, "distance")), 2.0) << "ridden during the intro";

    // The throttle stays down for 35.5 s, from 104.5 to 140, before the claim is tapped.
    const std::string script = Script("ramp.txt", firstRun + "140 release accelerate\n"
                                                  "141 tap UIInstance/uiWin2/win/card/claim/btnClaim\n");
    auto r = RunGame("--headless --data-dir " + Data() + " --input " + script + " --seconds 143");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t wins = 0;
    // Moving on by one character from the last match finds the next one. The count must be exactly
    // one, so a win announced twice fails too.
    for (size_t at = r.output.find("the mission is won"); at != std::string::npos;
         at = r.output.find("the mission is won", at + 1))
        ++wins;
    EXPECT_EQ(wins, 1u) << r.output;
    EXPECT_GT(std::stoi(Field(r.output, "coins")), 2000) << "the claim paid";
}

TEST_F(EndToEnd, ATapThatCannotBeMadeEndsTheRunWithCode3AndTheReason) {
    // The two paths fail for different reasons: the first names nothing, while the second exists
    // but is not open in the garage.
    const struct { const char* path; const char* reason; } rows[] = {
        {"UIInstance/no/such/node", "no such object"},
        {"UIInstance/uiGaraCustom/btnBack", "inactive"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string script = Script("refused.txt", std::string("0.5 tap ") + row.path + "\n");
        auto r = RunGame("--headless --data-dir " + Data() + " --scene Garage --input " + script + " --seconds 5");
        EXPECT_EQ(r.exitCode, 3) << r.output;
        // The closing bracket is part of the text, so the reason must match in full, as in "tap
        // refused: UIInstance/no/such/node (no such object)".
        EXPECT_NE(r.output.find(std::string("tap refused: ") + row.path + " (" + row.reason + ")"), std::string::npos)
            << r.output;
    }
}

}  // namespace
