/*
 * Checks the player preferences at two levels: through the typed accessors the game uses, and
 * through the raw store and database file beneath them. A table describes each fixed key with its
 * kind, default, getter and setter, and the first two tests walk it to compare defaults and then
 * written values. The remaining tests deal with rules a plain table cannot express: how truth
 * values are stored, clamping, goals that refuse writes once claimed, and the exact set of keys a
 * reset writes. Each test gets its own world and so starts without stored preferences.
 */
#include "data/PlayerPreb.h"

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/Constant.h"
#include "support/DataTestWorld.h"

namespace {

using Value = std::variant<int, float, std::string, bool>;
// Selects the raw getter used to read a key back. Bool has its own entry although it is stored as
// an integer, because its setter writes 1 and not 4.
enum class Kind { Int, Float, String, Bool };

// One row for each fixed key. The getter and setter are wrapped in functions so that accessors of
// four different types fit in one table.
struct Key {
    const char* key;
    Kind kind;
    std::function<Value()> get;
    // Must hold the same alternative the getter returns: variants compare their type first, so an
    // int 0 does not equal a float 0.0. A default of the wrong type therefore fails even when the
    // number matches.
    Value byDefault;
    std::function<void()> set;  // writes 4, 0.25, a date text or true
};

// A new fixed key needs a row here to be covered. Its default must differ from the value its
// setter writes, because a later check compares the two, and the written value must survive any
// clamping: GirlProcess is limited to 1 to 5, so 4 passes unchanged. Numbered families such as
// DailyGoal0 to DailyGoal7 are not in the table and have their own tests.
std::vector<Key> AllKeys() {
    return {
        {"FirstTimeOpen", Kind::Int, [] { return Value(PlayerPreb::FirstTimeOpenGame()); }, Value(0),
         [] { PlayerPreb::SetFirstTimeOpenGame(4); }},
        {"FirstTimeTryCar", Kind::Int, [] { return Value(PlayerPreb::FirstTimeTryCar()); }, Value(0),
         [] { PlayerPreb::SetFirstTimeTryCar(4); }},
        {"FirstCarShow", Kind::Int, [] { return Value(PlayerPreb::FirstCarShow()); }, Value(-1),
         [] { PlayerPreb::SetFirstCarShow(4); }},
        {"first_time_dock", Kind::Int, [] { return Value(PlayerPreb::FirstTimeDock()); }, Value(0),
         [] { PlayerPreb::SetFirstTimeDock(4); }},
        {"first_time_wanted", Kind::Int, [] { return Value(PlayerPreb::FirstWanted()); }, Value(0),
         [] { PlayerPreb::SetFirstWanted(4); }},
        {"PlayerSession", Kind::Int, [] { return Value(PlayerPreb::PlayerSession()); }, Value(0),
         [] { PlayerPreb::SetPlayerSession(4); }},
        {"PassKm", Kind::Int, [] { return Value(PlayerPreb::PassKM()); }, Value(0),
         [] { PlayerPreb::SetPassKM(4); }},
        {"GirlProcess", Kind::Int, [] { return Value(PlayerPreb::GirlProcces()); }, Value(1),
         [] { PlayerPreb::SetGirlProcces(4); }},
        {"WantedStar", Kind::Int, [] { return Value(PlayerPreb::WantedStars()); }, Value(0),
         [] { PlayerPreb::SetWantedStars(4); }},
        {"Gara", Kind::Int, [] { return Value(PlayerPreb::GaraChoose()); }, Value(0),
         [] { PlayerPreb::SetGaraChoose(4); }},
        {"WordNumber", Kind::Int, [] { return Value(PlayerPreb::WordNumber()); }, Value(0),
         [] { PlayerPreb::SetWordNumber(4); }},
        {"UsingSet", Kind::Int, [] { return Value(PlayerPreb::UsingSet()); }, Value(0),
         [] { PlayerPreb::SetUsingSet(4); }},
        {"UsingGlasses", Kind::Int, [] { return Value(PlayerPreb::UsingGlass()); }, Value(1),
         [] { PlayerPreb::SetUsingGlass(4); }},
        {"SHOW_UI_RATE", Kind::Bool, [] { return Value(PlayerPreb::ShowUIRate()); }, Value(false),
         [] { PlayerPreb::SetShowUIRate(true); }},
        {"DailyReward", Kind::Int, [] { return Value(PlayerPreb::DailyReward()); }, Value(0),
         [] { PlayerPreb::SetDailyReward(4); }},
        {"EndFirstWeek", Kind::Int, [] { return Value(PlayerPreb::EndFirstWeek()); }, Value(0),
         [] { PlayerPreb::SetEndFirstWeek(4); }},
        {"LastDailyClaim", Kind::String, [] { return Value(PlayerPreb::LastDailyClaim()); }, Value(std::string()),
         [] { PlayerPreb::SetLastDailyClaim("2024-01-01T00:00:00Z"); }},
        {"ShowDaily", Kind::Int, [] { return Value(PlayerPreb::ShowDaily()); }, Value(0),
         [] { PlayerPreb::SetShowDaily(4); }},
        {"ShopReward", Kind::Int, [] { return Value(PlayerPreb::ShopReward()); }, Value(0),
         [] { PlayerPreb::SetShopReward(4); }},
        {"TimeClaimShop", Kind::String, [] { return Value(PlayerPreb::TimeClaimShop()); }, Value(std::string()),
         [] { PlayerPreb::SetTimeClaimShop("2024-01-01T00:00:00Z"); }},
        {"DailyGoals", Kind::Int, [] { return Value(PlayerPreb::DaiLyGoals()); }, Value(0),
         [] { PlayerPreb::SetDaiLyGoals(4); }},
        {"TimeDailyGoal", Kind::String, [] { return Value(PlayerPreb::TimeDailyGoal()); }, Value(std::string()),
         [] { PlayerPreb::SetTimeDailyGoal("2024-01-01T00:00:00Z"); }},
        {"StartCountTimeDailyGoal", Kind::Int, [] { return Value(PlayerPreb::StartCountTimeDailyGoal()); }, Value(0),
         [] { PlayerPreb::SetStartCountTimeDailyGoal(4); }},
        {"GoalComboDone", Kind::Int, [] { return Value(PlayerPreb::GoalComboDone()); }, Value(0),
         [] { PlayerPreb::SetGoalComboDone(4); }},
        {"DriftDis", Kind::Float, [] { return Value(PlayerPreb::DriftDis()); }, Value(0.0f),
         [] { PlayerPreb::SetDriftDis(0.25f); }},
        {"unlockitempercent", Kind::Float, [] { return Value(PlayerPreb::UnlockItemPercent()); }, Value(0.0f),
         [] { PlayerPreb::SetUnlockItemPercent(0.25f); }},
        {"Sound", Kind::Float, [] { return Value(PlayerPreb::Sound()); }, Value(0.9f),
         [] { PlayerPreb::SetSound(0.25f); }},
        {"Music", Kind::Float, [] { return Value(PlayerPreb::Music()); }, Value(0.4f),
         [] { PlayerPreb::SetMusic(0.25f); }},
        {"Quality", Kind::Int, [] { return Value(PlayerPreb::Quality()); }, Value(2),
         [] { PlayerPreb::SetQuality(4); }},
        {"CarControl", Kind::Int, [] { return Value(PlayerPreb::CarControl()); }, Value(0),
         [] { PlayerPreb::SetCarControl(4); }},
        {"TIME_TO_SHOW_POPUP_MISSON", Kind::Int, [] { return Value(PlayerPreb::TimeToShowPopUpMission()); }, Value(60),
         [] { PlayerPreb::SetTimeToShowPopUpMission(4); }},
        {"SHOW_INTER_UI_WIN", Kind::Bool, [] { return Value(PlayerPreb::ShowInterUiWin()); }, Value(false),
         [] { PlayerPreb::SetShowInterUiWin(true); }},
        {"SHOW_INTER_FALL", Kind::Bool, [] { return Value(PlayerPreb::ShowInterFall()); }, Value(false),
         [] { PlayerPreb::SetShowInterFall(true); }},
        {"SHOW_INTER_LATER_MISSION", Kind::Bool, [] { return Value(PlayerPreb::ShowInterMissionLater()); }, Value(false),
         [] { PlayerPreb::SetShowInterMissionLater(true); }},
        {"TIMEBREAK_INTER_SHOW", Kind::Int, [] { return Value(PlayerPreb::TimeBreakInterShow()); }, Value(3),
         [] { PlayerPreb::SetTimeBreakInterShow(4); }},
        {"TIMEBREAK_UI_OFF", Kind::Int, [] { return Value(PlayerPreb::TimeBreakUiOff()); }, Value(10),
         [] { PlayerPreb::SetTimeBreakUiOff(4); }},
        {"TimeShowInterCity", Kind::Int, [] { return Value(PlayerPreb::TimeShowInterCity()); }, Value(120),
         [] { PlayerPreb::SetTimeShowInterCity(4); }},
        {"TimeShowInterCityNext", Kind::Int, [] { return Value(PlayerPreb::TimeShowInterCityNext()); }, Value(60),
         [] { PlayerPreb::SetTimeShowInterCityNext(4); }},
        {"TimeToShowCommercialReduce", Kind::Int, [] { return Value(PlayerPreb::TimeToShowCommercialReduce()); }, Value(10),
         [] { PlayerPreb::SetTimeToShowCommercialReduce(4); }},
        {"FirstTimeTryCharacter", Kind::Int, [] { return Value(PlayerPreb::FirstTimeTryCharacter()); }, Value(1),
         [] { PlayerPreb::SetFirstTimeTryCharacter(4); }},
        {"MoneySpend", Kind::Int, [] { return Value(PlayerPreb::MoneyPlayerSpend()); }, Value(0),
         [] { PlayerPreb::SetMoneyPlayerSpend(4); }},
        {"HeadLight", Kind::Int, [] { return Value(PlayerPreb::HeadLight()); }, Value(2),
         [] { PlayerPreb::SetHeadLight(4); }},
        {"BloomEffect", Kind::Int, [] { return Value(PlayerPreb::BloomEffect()); }, Value(0),
         [] { PlayerPreb::SetBloomEffect(4); }},
        {"VOTE_CAR_TYPE", Kind::Bool, [] { return Value(PlayerPreb::VoteCarType()); }, Value(false),
         [] { PlayerPreb::SetVoteCarType(true); }},
        {"LetterPos", Kind::Int, [] { return Value(PlayerPreb::LetterPos()); }, Value(0),
         [] { PlayerPreb::SetLetterPos(4); }},
    };
}

// Every key in the preferences table, read straight from the database file.
std::vector<std::string> StoredKeys(const std::filesystem::path& dir) {
    // Opens a second connection beside the one the world holds, so it sees what has been committed
    // to the file. The list stays empty if the table has no rows, and also if opening or preparing
    // fails.
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    // Read-only mode keeps the check from changing the database, and it does not create the file
    // if it is missing.
    if (sqlite3_open_v2((dir / engine::Database::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Sorted by key so that a caller can compare the result with a sorted list. If preparing
        // fails, the statement stays null, and finalizing a null statement does nothing.
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // Called even after a failed open, because SQLite usually hands back a handle in that case too
    // and it must be released.
    sqlite3_close(db);
    return keys;
}

// gtest builds a new fixture object for each test, so preferences written in one test are not
// there in the next.
class PlayerPrebTest : public ::testing::Test {
protected:
    testing_support::DataTestWorld tw_;
};

TEST_F(PlayerPrebTest, FreshInstallAnswersEveryDefaultAndWritesNothing) {
    for (const auto& k : AllKeys()) EXPECT_EQ(k.get(), k.byDefault) << k.key;
    // Runs after all the getters, so it shows that answering with a default does not store that
    // default.
    EXPECT_TRUE(StoredKeys(tw_.dataDir()).empty());
}

TEST_F(PlayerPrebTest, EverySetterWritesItsOwnKeyWithItsKind) {
    auto& prefs = engine::Prefs();
    for (const auto& k : AllKeys()) {
        // The keys are written one after another in the same store, and the values stay there for
        // the checks after the loop.
        k.set();
        switch (k.kind) {
            // The fallback -999 is a value no setter here writes, so a missing key cannot be
            // mistaken for a stored one. The other kinds use the same trick.
            case Kind::Int: EXPECT_EQ(prefs.GetInt(k.key, -999), 4) << k.key; break;
            // 0.25 has an exact binary form, so comparing for equality is sound here.
            case Kind::Float: EXPECT_EQ(prefs.GetFloat(k.key, -999.0f), 0.25f) << k.key; break;
            case Kind::String: EXPECT_EQ(prefs.GetString(k.key, "none"), "2024-01-01T00:00:00Z") << k.key; break;
            case Kind::Bool: EXPECT_EQ(prefs.GetInt(k.key, -999), 1) << k.key; break;
        }
        // Reads through the accessor again, which shows that getter and setter use the same key.
        // This works because no default in the table equals the value written.
        EXPECT_NE(k.get(), k.byDefault) << k.key;
    }
    // The plain "LetterPos" key and the family share a prefix but not a key.
    EXPECT_EQ(PlayerPreb::GetLetterPos(3), 0.0f);
    // The family builds its key from the prefix and the index, giving "LetterPos3", and stores a
    // float. The plain key is an integer and must still hold the 4 written in the loop.
    PlayerPreb::SetLetterPos(3, 1.0f);
    EXPECT_EQ(prefs.GetFloat("LetterPos3", -1.0f), 1.0f);
    EXPECT_EQ(PlayerPreb::LetterPos(), 4);
}

TEST_F(PlayerPrebTest, TruthValuesAreTrueOnlyForOne) {
    for (int stored : {0, 1, 2, -1}) {
        // Writes the raw integer past the setter, which could produce only 0 or 1. The values 2
        // and -1 must read as false, unlike in a plain C++ conversion to bool.
        engine::Prefs().SetInt(Constant::SHOW_UI_RATE, stored);
        EXPECT_EQ(PlayerPreb::ShowUIRate(), stored == 1) << stored;
    }
    PlayerPreb::SetShowUIRate(false);
    // False is stored as an explicit 0; if the key were removed instead, the fallback -1 would
    // show.
    EXPECT_EQ(engine::Prefs().GetInt(Constant::SHOW_UI_RATE, -1), 0);
}

TEST_F(PlayerPrebTest, GirlProcessIsClampedToOneToFive) {
    // Pairs of input and stored value: 9 is cut to 5, while 0 and -3 are raised to 1. Both limits
    // and values between them pass unchanged.
    const std::pair<int, int> cases[] = {{9, 5}, {5, 5}, {4, 4}, {2, 2}, {1, 1}, {0, 1}, {-3, 1}};
    for (auto [in, stored] : cases) {
        PlayerPreb::SetGirlProcces(in);
        // Reads the raw store, so the clamping must happen when writing and not just when reading.
        EXPECT_EQ(engine::Prefs().GetInt("GirlProcess", -1), stored) << in;
    }
}

TEST_F(PlayerPrebTest, ClaimedGoalsRefuseWritesUntilTheReset) {
    // A value of -1 marks the goal as claimed. The later write of 5 must be ignored, so that
    // progress arriving after the claim cannot make the goal claimable again.
    PlayerPreb::SetDailyGoal(2, -1.0f);
    PlayerPreb::SetDailyGoal(2, 5.0f);
    EXPECT_EQ(PlayerPreb::GetDailyGoal(2), -1.0f);
    // The mission family follows the same rule with integers in place of floats.
    PlayerPreb::SetGoalMission(4, -1);
    PlayerPreb::SetGoalMission(4, 3);
    EXPECT_EQ(PlayerPreb::GetGoalMission(4), -1);
    // The achievement families have no such guard.
    PlayerPreb::SetDailyAchievement(1, -1.0f);
    // The -1 written just before is simply replaced by 2, so code using this family cannot rely on
    // -1 to hold.
    PlayerPreb::SetDailyAchievement(1, 2.0f);
    EXPECT_EQ(PlayerPreb::GetDailyAchievement(1), 2.0f);

    // The reset has to get past the guard: goal 2 goes from -1 to 0 and then accepts 5 again.
    PlayerPreb::ResetDailyGoal();
    EXPECT_EQ(PlayerPreb::GetDailyGoal(2), 0.0f);
    EXPECT_EQ(PlayerPreb::GetGoalMission(4), 0);
    PlayerPreb::SetDailyGoal(2, 5.0f);
    EXPECT_EQ(PlayerPreb::GetDailyGoal(2), 5.0f);
}

// The sixteen keys are two families, DailyGoal and GoalMission, with indexes 0 to 7 in each.
TEST_F(PlayerPrebTest, ResetDailyGoalWritesExactlyItsSixteenKeys) {
    // The achievement values are written first to show that the reset neither clears nor removes
    // them.
    PlayerPreb::SetDailyAchievement(3, 7.0f);
    PlayerPreb::SetDailyAchievementLV(3, 2);
    // Gives the last index a value other than 0, so a reset that stopped at index 6 would leave 3
    // behind.
    PlayerPreb::SetDailyGoal(7, 3.0f);
    PlayerPreb::ResetDailyGoal();
    // Starts with the two achievement keys, so the finished list has 18 entries: these two and the
    // sixteen of the reset. An extra key fails the comparison just as a missing one does.
    std::vector<std::string> expected = {"AchievementDaily3", "AchievementDailyLV3"};
    for (int i = 0; i <= 7; ++i) {
        expected.push_back("DailyGoal" + std::to_string(i));
        expected.push_back("GoalMission" + std::to_string(i));
    }
    // The loop adds the two families alternately, while the stored keys come back sorted, so the
    // order has to be brought into line first.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredKeys(tw_.dataDir()), expected);
    // The fallback -1 separates a stored 0 from a missing key; the reset must write zeros, not
    // delete.
    EXPECT_EQ(engine::Prefs().GetFloat("DailyGoal7", -1.0f), 0.0f);
    EXPECT_EQ(engine::Prefs().GetInt("GoalMission7", -1), 0);
    EXPECT_EQ(PlayerPreb::GetDailyAchievement(3), 7.0f);
    EXPECT_EQ(PlayerPreb::GetDailyAchievementLV(3), 2);
}

}  // namespace
