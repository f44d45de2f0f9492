// Missions from the city start to the result screen and on, pressed as a player would: the
// coins paid, the level change, the events in analytics.jsonl and the daily counters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "MissionFixture.h"
#include "MissionRider.h"
#include "bike/BikeHP.h"
#include "platform/city/CarController.h"
#include "platform/core/World.h"
#include "platform/ui/UiDriver.h"

using engine::UiDriver;

namespace {
// Object paths of the two result cards. Both end in a slash, so a test appends just the child's
// name.
constexpr const char* kWin = "UIInstance/uiWin2/win/card/";
constexpr const char* kFail = "UIInstance/uiFail/card/";
}  // namespace

// Adds to the mission fixture what the result screens need: the coin balance, the analytics
// journal as written to disk, and a wait for the city that loads after a button press.
class MissionEndToEnd : public MissionFixture {
protected:
    int Coins() { return UserDataManager::Instance()->GetUserCoin(); }
    // Events() asks the SDK in memory, while this reads its file, so a test can tell that an event
    // was also written out. A file that cannot be opened gives an empty string, in which no event
    // name is found.
    std::string AnalyticsFile() {
        std::ifstream in(tw.dataDir() / engine::AnalyticsSdk::kFileName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The city loaded again after a result screen's button, with its bike.
    bool CityAgain(GameManager* before) {
        // A manager different from the old one is required, since the old city can still be there
        // just after the press. The limit is 1800 steps of 0.05 s, or 90 simulated seconds.
        // Afterwards gm and hud are fresh, but manager and bike still belong to the old city, so
        // callers look up the manager themselves.
        const bool loaded = tw.StepUntil([&] {
            GameManager* now = GameManager::Instance();
            return now && now != before && now->player.Get();
        }, 60 * 30, 0.05);
        gm = GameManager::Instance();
        hud = UIGamePlayManager::Instance();
        return loaded;
    }
};

TEST_F(MissionEndToEnd, ADeliveryWonPaysItsRewardRaisesTheLevelAndNextPlaysTheNextLevel) {
    ASSERT_TRUE(StartAnalytics());
    StartMission(MissionType::Shipper, 0);
    ASSERT_TRUE(WaitForStart());
    // The rider steers the bike to the level's end point and stops early once the win is logged,
    // with 120 s as the limit.
    MissionRider rider(tw, bike);
    ASSERT_TRUE(rider.RideTo(Level()->endPos->transform().position(), Level()->endPos->transform().forward(), true,
                             120.0, [&] { return Wins() > 0; }));
    // The level is raised as the win screen opens, and its event carries the raised level.
    EXPECT_EQ(UserDataManager::Instance()->GetMissionLevel(MissionType::Shipper), 1);
    auto wins = Events("x_level_ship_win");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(Param(wins[0], "level"), "1");
    EXPECT_NE(AnalyticsFile().find("x_level_ship_win"), std::string::npos);
    EXPECT_EQ(PlayerPreb::GetGoalMission(static_cast<int>(MissionType::Shipper)), 1);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(3), 1.0f);
    EXPECT_FALSE(manager->counting());
    ASSERT_TRUE(tw.StepUntil([] { return UiDriver::IsActive(std::string(kWin) + "claim"); }, 20 * 20, 0.05));
    const int coins = Coins();
    ASSERT_TRUE(UiDriver::Press(std::string(kWin) + "claim/btnClaim"));
    // The second press must be accepted yet pay nothing, so the balance rises by one reward only.
    ASSERT_TRUE(UiDriver::Press(std::string(kWin) + "claim/btnClaim"));
    EXPECT_EQ(Coins(), coins + 3300);  // 3000 + 100 x level 0, and a tenth on top
    GameManager* before = gm;
    ASSERT_TRUE(UiDriver::Press(std::string(kWin) + "claim/btnNext"));
    ASSERT_TRUE(CityAgain(before));
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::Shipper);
    manager = gm->MissionManagerOf(MissionType::Shipper);
    ASSERT_NE(Level(), nullptr);
    // The name proves that the raised level was really loaded, not just stored.
    EXPECT_EQ(Level()->gameObject()->name(), "Level_Shipper_1");
}

TEST_F(MissionEndToEnd, AGateCourseOutOfTimePaysTheFailRewardKeepsTheLevelAndClaimReturnsToFreeRide) {
    ASSERT_TRUE(StartAnalytics());
    StartMission(MissionType::ZigZag, 4);
    ASSERT_TRUE(WaitForStart());
    manager->time = 2;
    // The clock is cut to 2 and the count started again, so the mission runs out well within the
    // 100 steps, or 5 s, allowed below.
    manager->StartCountTime();
    ASSERT_TRUE(tw.StepUntil([&] { return Fails(1) > 0; }, 5 * 20, 0.05));
    auto fails = Events("x_level_zigzac_fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(Param(fails[0], "level"), "4");
    EXPECT_EQ(Param(fails[0], "reason"), "time_out");
    EXPECT_NE(AnalyticsFile().find("x_level_zigzac_fail"), std::string::npos);
    EXPECT_EQ(PlayerPreb::GetGoalMission(static_cast<int>(MissionType::ZigZag)), 1);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(3), 1.0f);
    ASSERT_TRUE(tw.StepUntil([] { return UiDriver::IsActive(std::string(kFail) + "claim"); }, 10 * 20, 0.05));
    const int coins = Coins();
    GameManager* before = gm;
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "claim/btnClaim"));
    EXPECT_EQ(Coins(), coins + 1430);
    // A failure pays coins but must leave the level where it was.
    EXPECT_EQ(UserDataManager::Instance()->GetMissionLevel(MissionType::ZigZag), 4);
    ASSERT_TRUE(CityAgain(before));
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::None);
    EXPECT_FALSE(gm->missionZigZagManager->gameObject()->activeSelf());
}

TEST_F(MissionEndToEnd, ABrokenRobberBikeFailsItsMissionWhereNextDoesNothingAndRestartPlaysItAgain) {
    ASSERT_TRUE(StartAnalytics());
    StartMission(MissionType::RopeBank, 3);
    ASSERT_TRUE(WaitForStart());
    bike->GetComponent<BikeHP>()->hp = 0;
    // Breaks the bike directly, without a collision. No frame is stepped before the next check, so
    // the failure has to be reported within this call.
    bike->GetComponent<BikeHP>()->BreakCarState();
    EXPECT_EQ(Fails(3), 1u);
    auto fails = Events("x_level_ropebank_fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(Param(fails[0], "level"), "3");
    EXPECT_EQ(Param(fails[0], "reason"), "car_broke_misson");
    for (auto& car : gm->missionBankManager->carAiList)
        EXPECT_FALSE(car->GetComponent<engine::CarController>()->engineRunning());
    ASSERT_TRUE(tw.StepUntil([] { return UiDriver::IsActive(std::string(kFail) + "claim"); }, 10 * 20, 0.05));
    // The button can be pressed on the fail card but must change nothing: the level stays at 3,
    // and the restart below still works from the same card.
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "claim/btnNext"));
    tw.StepFrames(5);
    EXPECT_EQ(UserDataManager::Instance()->GetMissionLevel(MissionType::RopeBank), 3);
    GameManager* before = gm;
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "btnRestart"));
    ASSERT_TRUE(CityAgain(before));
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::RopeBank);
    manager = gm->MissionManagerOf(MissionType::RopeBank);
    ASSERT_NE(Level(), nullptr);
    // Restart has to load level 3 again, neither the next one nor the first.
    EXPECT_EQ(Level()->gameObject()->name(), "Level_RopeBank_3");
}
