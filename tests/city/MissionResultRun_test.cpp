// Missions in "BigCity" from the intro to their result screen and out again, pressed by path as a
// player would: the start panel, the countdown, the time-out's fail, the robber's escape win.
#include <gtest/gtest.h>

#include <memory>

#include "MissionFixture.h"
#include "platform/city/CarController.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiDriver.h"
#include "screens/RideOverlays.h"
#include "screens/UICrash.h"
#include "screens/UIFail.h"
#include "screens/UIRadaMission.h"
#include "screens/UILoading.h"
#include "screens/UIStartMission.h"
#include "screens/UIWin.h"
#include "support/AdsHarness.h"

using engine::UiDriver;

namespace {

// Plays whole missions from their start to the result screen, on top of the shared mission
// fixture. A test starts a mission at a level, cuts the manager's time to a second or two, waits
// for the start panel's countdown to end and lets the clock run out. It then presses the result
// screen's buttons by path and checks coins, saved level and currentMission. SetUp creates the ads
// harness on the inherited test world; as a member of the derived class it is destroyed before
// that world.
class MissionResultRun : public MissionFixture {
protected:
    void SetUp() override {
        ads = std::make_unique<testing_support::AdsHarness>(tw);
        ASSERT_TRUE(ads->StartAnalytics());
    }
    UIInstance& ui() { return *UIInstance::Instance(); }
    UIStartMission* StartPanel() { return hud->uIStartMission.Get(); }
    int Coins() { return UserDataManager::Instance()->GetUserCoin(); }
    bool HasEvent(const std::string& name) {
        for (const auto& n : ads->EventNames())
            if (n == name) return true;
        return false;
    }
    // Reads the component's own switch, and counts a city without a traffic component as traffic
    // off.
    bool TrafficOn() { return gm->trafficComponent && gm->trafficComponent->activeSelf(); }

    std::unique_ptr<testing_support::AdsHarness> ads;
};

TEST_F(MissionResultRun, ADeliveryRunsOutOfTimeIntoTheFailScreenAndItsClaimReturnsToFreeRide) {
    StartMission(MissionType::Shipper, 2);
    // Shortened while the clock is not yet counting, so the mission lasts seconds instead of its
    // full time.
    manager->time = 2;
    UIAfterCutScene* card = hud->uiAfterCutScene.Get();
    ASSERT_TRUE(card->gameObject()->activeSelf());
    EXPECT_TRUE(card->miniGame->activeSelf());
    // The card's 5 s, the black fade, then 3-2-1-GO.
    ASSERT_TRUE(tw.StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 60 * 10));
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_FALSE(manager->counting());
    EXPECT_FALSE(TrafficOn());
    // 3, 2, 1 and GO take about a second each; the extra 0.1 s steps past the last change.
    Seconds(4.1);
    EXPECT_FALSE(StartPanel()->gameObject()->activeSelf());
    EXPECT_TRUE(manager->counting());
    EXPECT_TRUE(TrafficOn());
    EXPECT_TRUE(hud->btnPause->activeSelf());
    // 2, 1, 0, then the tick that ends it.
    Seconds(3.2);
    UIFail* fail = ui().uiFail.Get();
    ASSERT_TRUE(fail->gameObject()->activeSelf());
    // The clock went 2, 1, 0, -1 in three ticks, and the fail screen is handed the final -1, which
    // its text below shows as 00:00:00.
    EXPECT_FLOAT_EQ(ui().coutTime, -1.0f);
    EXPECT_FALSE(manager->counting());
    EXPECT_FALSE(TrafficOn());
    EXPECT_TRUE(HasEvent("x_level_ship_fail"));
    Seconds(3.2);
    EXPECT_EQ(UiDriver::PlainTextOf("UIInstance/uiFail/card/childWins/0/txtDes"), "TIME: 00:00:00");
    // Read just before the press, so the check measures the claim's payment alone.
    const int coins = Coins();
    ASSERT_TRUE(UiDriver::Press("UIInstance/uiFail/card/claim/btnClaim"));
    EXPECT_EQ(Coins(), coins + 1430);
    ASSERT_TRUE(tw.StepUntil([&] { return !UILoading::Current()->isLoading(); }, 600));
    EXPECT_EQ(ui().currentMission, MissionType::None);
    EXPECT_TRUE(tw.StepUntil([&] { return !fail->gameObject()->activeSelf(); }, 60));
    // Failing leaves the saved level where it was: started at 2, still 2.
    EXPECT_EQ(UserDataManager::Instance()->GetMissionLevel(MissionType::Shipper), 2);
}

// Here running out of time is the win. The clock of 1 needs two ticks, 1 to 0 and then the one
// that ends it, which the 2.2 s after GO cover.
TEST_F(MissionResultRun, TheRobberWhoOutlastsTheClockWinsAndNextPlaysTheNextLevel) {
    StartMission(MissionType::RopeBank, 0);
    manager->time = 1;
    // A returning robber goes straight to the start panel; the police wait for GO.
    ASSERT_TRUE(StartPanel()->gameObject()->activeSelf());
    auto* bank = gm->missionBankManager.Get();
    // An empty list would let both engine loops below pass without checking a car.
    ASSERT_FALSE(bank->carAiList.empty());
    Seconds(4.1);
    EXPECT_TRUE(manager->counting());
    // Unlike the delivery, this mission keeps the city's traffic off after GO.
    EXPECT_FALSE(TrafficOn());
    EXPECT_TRUE(hud->uiCopChase->copeChase->activeSelf());
    for (auto& car : bank->carAiList)
        if (auto* c = car.Get() ? car->GetComponent<engine::CarController>() : nullptr) {
            EXPECT_TRUE(c->engineRunning());
        }
    Seconds(2.2);
    UIWin* win = ui().uiWin2.Get();
    ASSERT_TRUE(win->CheckOn());
    // The level is saved on winning, from 0 to 1, before any button is pressed.
    EXPECT_EQ(UserDataManager::Instance()->GetMissionLevel(MissionType::RopeBank), 1);
    for (auto& car : bank->carAiList)
        if (auto* c = car.Get() ? car->GetComponent<engine::CarController>() : nullptr) {
            EXPECT_FALSE(c->engineRunning());
        }
    Seconds(12.5);
    const int coins = Coins();
    ASSERT_TRUE(UiDriver::Press("UIInstance/uiWin2/win/card/claim/btnClaim"));
    EXPECT_EQ(Coins(), coins + 3850);
    // Claim pays and stays on the screen; Next is what reloads the city, with the mission type
    // kept.
    ASSERT_TRUE(UiDriver::Press("UIInstance/uiWin2/win/card/claim/btnNext"));
    ASSERT_TRUE(tw.StepUntil([&] { return !UILoading::Current()->isLoading(); }, 600));
    // The reload replaced the manager, so the fixture's pointer is fetched again before use.
    gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(ui().currentMission, MissionType::RopeBank);
    EXPECT_FALSE(win->CheckOn());
    EXPECT_EQ(gm->missionBankManager->levelManager.Get() != nullptr, true);
}

TEST_F(MissionResultRun, TheTimeTrialShowsItsScorePanelAndStartsItsClockAtGo) {
    StartMission(MissionType::Rada, 0);
    ASSERT_NE(hud->uiRadaMission.Get(), nullptr);
    EXPECT_TRUE(hud->uiRadaMission->gameObject()->activeSelf());
    // The time trial's own panel takes the place of uiDis.
    EXPECT_FALSE(hud->uiDis->activeSelf());
    ASSERT_TRUE(tw.StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 60 * 10));
    EXPECT_FALSE(manager->counting());
    Seconds(4.1);
    EXPECT_TRUE(manager->counting());
    EXPECT_TRUE(TrafficOn());
    // Also requires the panel's parents to be active, where the check at the start looked at the
    // panel's own switch.
    EXPECT_TRUE(hud->uiRadaMission->gameObject()->activeInHierarchy());
}

}  // namespace
