// The first and the last level of each mission type ridden to its end by a steering hand on the bike's
// keys, headless on the manual clock: each is won in time, and each fails as its type fails.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "MissionRider.h"
#include "base/GameStateManager.h"
#include "bike/BikeHP.h"
#include "city/MissionTriggers.h"
#include "platform/city/CarController.h"

using engine::GameObject;
using engine::Vector3;

class MissionRides : public MissionFixture {
protected:
    float TimeLeft() { return UIInstance::Instance()->coutTime; }
};

// The first level, and the last: the longest and hardest of its type.
class MissionRidesByLevel : public MissionRides, public ::testing::WithParamInterface<bool> {
protected:
    int LevelOf(MissionType type) const { return GetParam() ? (type == MissionType::MegaRamp ? 29 : 9) : 0; }
    // The hand cannot weave through traffic as a player does, so the longest routes are ridden
    // on clear streets: what they test is that the route fits the time.
    bool WaitForStart() {
        if (!MissionRides::WaitForStart()) return false;
        if (GetParam())
            if (GameObject* traffic = gm->trafficComponent.Get()) traffic->SetActive(false);
        return true;
    }
};
INSTANTIATE_TEST_SUITE_P(FirstAndLast, MissionRidesByLevel, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Last" : "First"; });

TEST_P(MissionRidesByLevel, TheDeliveryIsWonInTime) {
    StartMission(MissionType::Shipper, LevelOf(MissionType::Shipper));
    ASSERT_TRUE(WaitForStart());
    MissionRider rider(tw, bike);
    EXPECT_TRUE(rider.RideTo(Level()->endPos->transform().position(), Level()->endPos->transform().forward(), true, 120.0, [&] { return Wins() > 0; }));
    EXPECT_EQ(Wins(), 1u);
    EXPECT_EQ(Fails(1), 0u);
    EXPECT_GT(TimeLeft(), 10.0f);
}

TEST_P(MissionRidesByLevel, TheTimeTrialPassesEveryCheckpointInOrderThenWins) {
    StartMission(MissionType::Rada, LevelOf(MissionType::Rada));
    ASSERT_TRUE(WaitForStart());
    MissionRider rider(tw, bike);
    LevelManager* level = Level();
    const size_t checkpoints = level->shipPos.size();
    ASSERT_GE(checkpoints, 2u);
    for (size_t k = 0; k < checkpoints; ++k) {
        SCOPED_TRACE(k);
        GameObject* cp = level->shipPos.front().Get();
        ASSERT_TRUE(rider.RideTo(cp->transform().position(), cp->transform().forward(), true, 100.0, [&] { return !cp->activeSelf(); }));
        EXPECT_EQ(level->shipPos.size(), checkpoints - k - 1);
    }
    EXPECT_TRUE(level->endPos->activeSelf());
    EXPECT_TRUE(rider.RideTo(level->endPos->transform().position(), level->endPos->transform().forward(), true, 100.0, [&] { return Wins() > 0; }));
    EXPECT_EQ(Wins(), 1u);
    EXPECT_GT(TimeLeft(), 10.0f);
}

TEST_P(MissionRidesByLevel, TheRampCourseIsJumpedToItsFinish) {
    StartMission(MissionType::MegaRamp, LevelOf(MissionType::MegaRamp));
    ASSERT_TRUE(WaitForStart());
    MissionRider rider(tw, bike);
    EXPECT_TRUE(rider.RideTo(Level()->endPos->transform().position(), false, 60.0, [&] { return Wins() > 0; }));
    EXPECT_EQ(Wins(), 1u);
    EXPECT_FALSE(manager->counting());
}

TEST_P(MissionRidesByLevel, TheGateCourseIsWovenThroughEveryGate) {
    StartMission(MissionType::ZigZag, LevelOf(MissionType::ZigZag));
    ASSERT_TRUE(WaitForStart());
    MissionRider rider(tw, bike);
    GameObject* gates = Level()->gameObject()->FindChild("gates");
    ASSERT_NE(gates, nullptr);
    for (GameObject* gate : gates->children()) {
        SCOPED_TRACE(gate->name());
        EXPECT_TRUE(rider.RideTo(gate->transform().position(), false, 30.0, [&] { return !gate->activeSelf(); }));
    }
    EXPECT_TRUE(rider.RideTo(Level()->endPos->transform().position(), false, 30.0, [&] { return Wins() > 0; }));
    EXPECT_EQ(Wins(), 1u);
    EXPECT_GT(TimeLeft(), 10.0f);
}

TEST_P(MissionRidesByLevel, TheRobberyIsWonByOutridingThePoliceUntilTheTimeRunsOut) {
    StartMission(MissionType::RopeBank, LevelOf(MissionType::RopeBank));
    ASSERT_TRUE(WaitForStart());
    MissionRider rider(tw, bike);
    std::vector<Vector3> spawns;
    for (auto& car : gm->missionBankManager->carAiList) spawns.push_back(car->transform().position());
    float chased = 0.0f;
    rider.Roam(64.0, [&] {
        for (size_t k = 0; k < spawns.size(); ++k)
            if (GameObject* car = gm->missionBankManager->carAiList[k].Get())
                chased = std::max(chased, glm::length(car->transform().position() - spawns[k]));
        return Wins() + Fails(3) > 0;
    });
    // The police did give chase.
    EXPECT_GT(chased, 50.0f);
    EXPECT_EQ(Fails(3), 0u);
    EXPECT_EQ(Wins(), 1u);
    EXPECT_FLOAT_EQ(TimeLeft(), -1.0f);
    // The win screen switched the police engines off.
    for (auto& car : gm->missionBankManager->carAiList) EXPECT_FALSE(car->GetComponent<engine::CarController>()->engineRunning());
}

TEST_F(MissionRides, AStandingDeliveryRunsOutOfTimeAndAFallFailsTheGateCourse) {
    StartMission(MissionType::Shipper);
    manager->time = 5;
    ASSERT_TRUE(WaitForStart());
    Seconds(7.0);
    EXPECT_EQ(Fails(1), 1u);
    EXPECT_EQ(Wins(), 0u);

    StartMission(MissionType::ZigZag);
    ASSERT_TRUE(WaitForStart());
    // Over the edge of the gate ground's lot... and under the world.
    bike->transform().SetPosition(bike->transform().position() + Vector3(0, -16.0f, 0));
    Seconds(1.0);
    EXPECT_EQ(Fails(2), 1u);
}
