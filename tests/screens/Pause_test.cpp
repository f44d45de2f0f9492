// The pause screen and the distance achievements in the city, driven by taps on the screen's
// nodes, headless on the manual clock.
#include <gtest/gtest.h>

#include <string>

#include "base/GameStateManager.h"
#include "city/CollectItem.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "city/UISpeedDetail.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDriver.h"
#include "screens/AchievementAnim.h"
#include "screens/UIInstance.h"
#include "screens/UIPause.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

constexpr const char* kPause = "UIInstance/uIPause";
constexpr const char* kClaim = "UIInstance/uIPause/board/mainAchievement/btnclaim";

// Resource root, resolution and time scale are static state that outlives a test, so the
// constructor changes them and the destructor puts them back. The world member is built before the
// constructor body and destroyed after the destructor body, so it exists throughout both.
class PauseTest : public ::testing::Test {
protected:
    PauseTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    ~PauseTest() override {
        // Several tests end with the ride frozen; the next one must start with time running.
        Time::SetTimeScale(1.0f);
        // The instance can be missing when a test stopped before a scene was loaded.
        if (UIInstance* ui = UIInstance::Instance()) ui->currentMission = MissionType::None;
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    // A returning rider in free ride with `km` already ridden, the bike placed.
    void EnterCity(float km) {
        // Distance and first-open flag are set before the scene loads, so its start-up already
        // finds them. The function returns void because the ASSERT macros need that; its results
        // go into gm, hud and pause.
        UserDataManager::Instance()->SetUserKm(km);
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        hud = UIGamePlayManager::Instance();
        ASSERT_TRUE(gm && hud);
        // The player appears some time after the load, so it is waited for, and one more second
        // lets the start settle before a test reads the screen.
        ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        tw.StepSeconds(1.0);
        pause = UIInstance::Instance()->uIPause.Get();
        ASSERT_NE(pause, nullptr);
    }
    // Steps two frames even after a refused press, so callers see the state after the tap has been
    // handled. UiDriver::lastRefusal() holds the reason when this returns false.
    bool Press(const std::string& path) {
        const bool ok = UiDriver::Press(path);
        tw.StepFrames(2);
        return ok;
    }
    std::string Text(const std::string& child) { return UiDriver::PlainTextOf(std::string(kPause) + "/" + child); }
    // The button is looked up by name and used at once, so it has to exist under the pause
    // screen's buttons node.
    float ButtonX(const char* name) {
        return RectTransform::Of(UiDriver::Find(std::string(kPause) + "/buttons/" + name))->anchoredPosition.x;
    }
    float ButtonY(const char* name) {
        return RectTransform::Of(UiDriver::Find(std::string(kPause) + "/buttons/" + name))->anchoredPosition.y;
    }
    int Coins() { return UserDataManager::Instance()->GetUserCoin(); }
    int Gems() { return UserDataManager::Instance()->GetUserGem(); }
    // Returns a reference into the catalogue itself, not a copy. The tests rely on this when they
    // compare a card's pointer with &Achievement(id). An unknown id is recorded as a failure, and
    // the first entry stands in so that there is something to return.
    const AchievementData& Achievement(int id) {
        for (const AchievementData& a : GameDataManager::Instance()->achievementDatas.achievementData)
            if (a.id == id) return a;
        ADD_FAILURE() << "no achievement " << id;
        return GameDataManager::Instance()->achievementDatas.achievementData.front();
    }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    UIPause* pause = nullptr;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(PauseTest, ThePauseButtonFreezesTheRideAndTheTotalsMatchIt) {
    EnterCity(3.0f);
    // Two money piles picked up on this ride, and 1.25 km ridden since the last save.
    int picked = 0;
    for (Money* pile : FindObjectsOfType<Money>())
        if (pile->collectItemType == CollectItemType::MoutainMoney && picked < 2) {
            pile->CollectedAction();
            ++picked;
        }
    ASSERT_EQ(picked, 2);
    // Being put at the garage door counts as no distance ridden.
    EXPECT_LT(hud->uISpeedDetail->totalDistance, 0.01f);
    gm->missionCollected = 1;
    // The screen adds this ride to the saved distance: 3.0 + 1.25 gives the 4.25KM expected below.
    hud->uISpeedDetail->totalDistance = 1.25f;
    tw.StepFrames(2);
    const auto& cars = UserDataManager::Instance()->GetUserCarList();
    // Owned bikes are counted from the user's own list, so the expected text follows the data
    // instead of a fixed number.
    int owned = 0;
    for (const auto& c : cars) owned += c.isUnlocked ? 1 : 0;

    ASSERT_TRUE(Press("BigCity/Canvas/HUD/gameUi/btnPause"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Time scale is 0 here, so what moves during these 0.6 seconds has to run on unscaled time.
    tw.StepSeconds(0.6);
    EXPECT_TRUE(UiDriver::IsActive(kPause));
    EXPECT_EQ(Text("board/txtDisProgress"), "DISTANCE PROGRESS: 4.25KM");
    EXPECT_EQ(Text("board/stats/txtDistance"), "DISTANCE DRIVEN: 4.25KM");
    EXPECT_EQ(Text("board/stats/txtCarCollection"),
              "CAR COLLECTION: " + std::to_string(owned) + "/" + std::to_string(cars.size()));
    EXPECT_EQ(Text("board/stats/txtgoldCollect"), "GOLD COLECTED: 2/41");
    EXPECT_EQ(Text("board/stats/txtChallengesComplete"), "CHALLENGES COMPLETED: 1/4");
    EXPECT_EQ(pause->carCollection, owned);

    // Free ride: three buttons, slid in while the game stood still; no way back to free ride.
    EXPECT_FALSE(UiDriver::IsActiveSelf(std::string(kPause) + "/buttons/btnLeaveMission"));
    EXPECT_FLOAT_EQ(ButtonY("btnSetting"), -54.0f);
    EXPECT_FLOAT_EQ(ButtonY("btnGarage"), -192.0f);
    EXPECT_FLOAT_EQ(ButtonY("btnContinue"), -329.0f);
    for (const char* b : {"btnSetting", "btnGarage", "btnContinue"}) EXPECT_FLOAT_EQ(ButtonX(b), UIPause::kButtonEndX) << b;
    EXPECT_FALSE(hud->IsShown());

    // 4.25 km: the 2 km coins are reached (the card), the rest are rows still to reach.
    EXPECT_EQ(pause->mainAchievement->achievement, &Achievement(0));
    EXPECT_TRUE(UiDriver::IsActive(kClaim));
    // 4.25 is exact in binary, so rounding to one decimal is a tie; the expected text is the
    // half-to-even result, 4.2 and not 4.3. The 5 km target is the first one not yet reached.
    EXPECT_EQ(Text("board/verticalLayout/0/txtDis"), "4.2/5KM");
    EXPECT_EQ(Text("board/verticalLayout/0/txtDes"), "Travel 5");

    ASSERT_TRUE(Press(std::string(kPause) + "/buttons/btnContinue"));
    // The ride runs again straight after the press, while the screen is given another 0.6 seconds
    // to go away.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    tw.StepSeconds(0.6);
    EXPECT_FALSE(UiDriver::IsActive(kPause));
    EXPECT_TRUE(hud->IsShown());
}

TEST_F(PauseTest, ClaimingPaysEachReachedRewardOnceAndABikeLeavesForTheGarageWithThatBike) {
    // 21 km, the 15 km bike claimed in the garage already: the 2 km coins, the 5 km bike, the
    // 8 km gems and the 20 km coins are reached.
    UserDataManager::Instance()->SetClaimAchievement(3, true);
    EnterCity(21.0f);
    hud->ClickPause();
    tw.StepSeconds(0.6);
    MainAchievement* card = pause->mainAchievement.Get();
    // Ids 0 to 4 are reached at 21 km and id 3 is claimed already, which leaves 0, 1, 2 and 4.
    ASSERT_EQ(pause->unlockAchievements.size(), 4u);
    // The card shows the latest reached in catalogue order.
    EXPECT_EQ(card->achievement, &Achievement(4));
    EXPECT_EQ(Text("board/mainAchievement/coin/txtCoin"), "1500");
    EXPECT_FALSE(UiDriver::IsActiveSelf("UIInstance/uIPause/board/mainAchievement/car"));

    // Balances are taken before the first claim, so each later check is a difference and does not
    // depend on what the rider starts with.
    const int coins = Coins(), gems = Gems();
    ASSERT_TRUE(Press(kClaim));
    EXPECT_EQ(Coins(), coins + 1500);
    EXPECT_TRUE(UserDataManager::Instance()->GetClaimAchievement(4));
    EXPECT_TRUE(UiDriver::IsActive("UIInstance/animCollect"));
    // After id 4 the card steps down to id 2, passing over id 3 because it is claimed.
    EXPECT_EQ(card->achievement, &Achievement(2));
    // A second claim of the same reward, from code that kept the old card, pays nothing.
    card->achievement = &Achievement(4);
    // Called directly, not through the button, so the claim's own check for an already claimed
    // reward is what gets tested.
    card->ClickClaimAchievement();
    EXPECT_EQ(Coins(), coins + 1500);
    // Puts back the card the screen had chosen, so the next press claims the gems.
    card->achievement = &Achievement(2);
    // The reward card is put away before the next claim.
    tw.StepSeconds(1.5);
    ASSERT_TRUE(Press("UIInstance/animCollect/btnClaim")) << UiDriver::lastRefusal();
    tw.StepSeconds(1.0);
    EXPECT_FALSE(UiDriver::IsActive("UIInstance/animCollect"));

    ASSERT_TRUE(Press(kClaim)) << UiDriver::lastRefusal();
    EXPECT_EQ(Gems(), gems + 20);
    EXPECT_EQ(card->achievement, &Achievement(1));
    // Reopening rebuilds the lists: what was claimed is gone, the rest is as it was.
    hud->ClickPause();
    tw.StepFrames(2);
    // With ids 4 and 2 claimed, the coins of id 0 and the bike of id 1 remain.
    EXPECT_EQ(pause->unlockAchievements.size(), 2u);

    // The bike is claimed in the garage, which opens on it.
    tw.StepSeconds(1.5);
    ASSERT_TRUE(Press("UIInstance/animCollect/btnClaim")) << UiDriver::lastRefusal();
    tw.StepSeconds(1.0);
    ASSERT_TRUE(Press(kClaim)) << UiDriver::lastRefusal();
    // Claiming a bike leaves the city, so time has to run again even though Continue was never
    // pressed.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(PlayerPreb::FirstCarShow(), 1);
    // The scene changes some frames after the claim, so its name is polled.
    EXPECT_TRUE(tw.StepUntil([] { return World::Get().activeSceneName() == "Garage"; }, 300));
    tw.StepSeconds(0.6);
    EXPECT_FALSE(UiDriver::IsActive(kPause));
    // The bike adds neither coins nor gems, and the scene change pays nothing a second time.
    EXPECT_EQ(Coins(), coins + 1500);
    EXPECT_EQ(Gems(), gems + 20);
}

TEST_F(PauseTest, WithNothingReachedTheCardReadsTheFirstTargetWithoutAClaim) {
    // 1 km is short of the first target of 2 km, so the reached list stays empty and the card
    // falls back on the first catalogue entry, with the inactive claim button in place of the live
    // one.
    EnterCity(1.0f);
    hud->ClickPause();
    tw.StepSeconds(0.6);
    MainAchievement* card = pause->mainAchievement.Get();
    EXPECT_TRUE(pause->unlockAchievements.empty());
    EXPECT_EQ(card->achievement, &Achievement(0));
    EXPECT_FALSE(UiDriver::IsActive(kClaim));
    EXPECT_TRUE(UiDriver::IsActive("UIInstance/uIPause/board/mainAchievement/btnclaimOff"));
    EXPECT_NEAR(card->fill->value(), 0.5f, 1e-3f);  // 1 of 2 km
    EXPECT_EQ(Text("board/mainAchievement/txtDis"), "1.0/2KM");
    const int coins = Coins();
    card->ClickClaimAchievement();  // not reached: nothing paid, nothing marked
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(UserDataManager::Instance()->GetClaimAchievement(0));
}

TEST_F(PauseTest, EveryRewardClaimedStillOpensTheScreenAndSlidesTheButtonsIn) {
    EnterCity(600.0f);
    // Everything is marked claimed before the pause screen opens, because the lists are built on
    // opening. The card and the three rows then have nothing to show, and the buttons must still
    // slide in.
    for (const AchievementData& a : GameDataManager::Instance()->achievementDatas.achievementData)
        UserDataManager::Instance()->SetClaimAchievement(a.id, true);
    hud->ClickPause();
    tw.StepSeconds(0.6);
    EXPECT_TRUE(UiDriver::IsActive(kPause));
    for (const char* b : {"btnSetting", "btnGarage", "btnContinue"}) EXPECT_FLOAT_EQ(ButtonX(b), UIPause::kButtonEndX) << b;
    EXPECT_EQ(Text("board/mainAchievement/txtDes"), "Every distance reward claimed");
    EXPECT_FALSE(UiDriver::IsActive(kClaim));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(UiDriver::IsActiveSelf(std::string(kPause) + "/board/verticalLayout/" + std::to_string(i))) << i;
    EXPECT_EQ(Text("board/stats/txtDistance"), "DISTANCE DRIVEN: 600.00KM");
}

TEST_F(PauseTest, InAMissionAFourthButtonLeadsBackToFreeRide) {
    EnterCity(0.0f);
    // The mission is only set as a value, with no mission started. Init() then lays the buttons
    // out for it without going through the HUD's pause button.
    UIInstance::Instance()->currentMission = MissionType::Shipper;
    pause->Init();
    tw.StepSeconds(0.6);
    EXPECT_TRUE(UiDriver::IsActiveSelf(std::string(kPause) + "/buttons/btnLeaveMission"));
    const char* order[] = {"btnLeaveMission", "btnSetting", "btnGarage", "btnContinue"};
    // The leave button takes the top place at -54 and moves the others down one: settings goes
    // from -54 to -192, garage from -192 to -329, continue from -329 to -467.
    const float ys[] = {-54.0f, -192.0f, -329.0f, -467.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(ButtonY(order[i]), ys[i]) << order[i];
        EXPECT_FLOAT_EQ(ButtonX(order[i]), UIPause::kButtonEndX) << order[i];
    }
    ASSERT_TRUE(Press(std::string(kPause) + "/buttons/btnLeaveMission"));
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::None);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The city is loaded again under the same name, so the name can't show that the reload
    // happened; a different GameManager can. The old gm is only compared here, and must not be
    // used after this point.
    ASSERT_TRUE(tw.StepUntil([&] { return GameManager::Instance() && GameManager::Instance() != gm; }, 300));
    EXPECT_EQ(World::Get().activeSceneName(), "BigCity");
}

TEST_F(PauseTest, TheBannerComesAtTheNextTargetRunsFrozenAndARestartedBannerKeepsItsOwnTime) {
    EnterCity(1.99f);
    AchievementAnim* banner = hud->achievementAnim.Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    // 1.99 km saved plus 0.02 ridden makes 2.01, just over the first target. The HUD's next target
    // then moves on to id 1.
    hud->uISpeedDetail->totalDistance = 0.02f;  // past 2 km
    tw.StepFrames(2);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(hud->uISpeedDetail->achievementData, &Achievement(1));

    // Frozen time: the banner still plays; a second banner 3 s in starts its own 5.8 s.
    Time::SetTimeScale(0.0f);
    tw.StepSeconds(3.0);
    // The first banner would end at 5.8 seconds and this second one, started at 3, ends at 8.8. At
    // 6 seconds the banner must still be on, although the first wait is over; at 9 it must be off.
    banner->Init(Achievement(2));
    tw.StepSeconds(3.0);
    EXPECT_TRUE(banner->gameObject()->activeSelf()) << "switched off by the first banner's wait";
    tw.StepSeconds(3.0);
    EXPECT_FALSE(banner->gameObject()->activeSelf());

    // Pressing it opens the pause screen.
    Time::SetTimeScale(1.0f);
    banner->Init(Achievement(2));
    ASSERT_TRUE(Press("BigCity/Canvas/HUD/gameUi/achievementAnim"));
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    tw.StepSeconds(0.6);
    EXPECT_TRUE(UiDriver::IsActive(kPause));
}

TEST_F(PauseTest, SettingsFromThePauseScreenLeadBackToItWithTheRideStillFrozen) {
    EnterCity(0.0f);
    ASSERT_TRUE(Press("BigCity/Canvas/HUD/gameUi/btnPause"));
    tw.StepSeconds(0.6);
    ASSERT_TRUE(Press(std::string(kPause) + "/buttons/btnSetting"));
    tw.StepSeconds(0.6);
    EXPECT_FALSE(UiDriver::IsActive(kPause));
    EXPECT_TRUE(UiDriver::IsActive("UIInstance/uISetting"));
    // Time stays at 0 both on the way into the settings and on the way back; only leaving the
    // pause screen itself starts the ride again.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Press("UIInstance/uISetting/card/btnBack"));
    tw.StepSeconds(0.6);
    EXPECT_FALSE(UiDriver::IsActive("UIInstance/uISetting"));
    EXPECT_TRUE(UiDriver::IsActive(kPause));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The buttons have to be back at their end position after the return, not left where the
    // closing screen put them.
    for (const char* b : {"btnSetting", "btnGarage", "btnContinue"}) EXPECT_FLOAT_EQ(ButtonX(b), UIPause::kButtonEndX) << b;
    // The garage button leaves for the garage with the ride running again.
    ASSERT_TRUE(Press(std::string(kPause) + "/buttons/btnGarage"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(tw.StepUntil([] { return World::Get().activeSceneName() == "Garage"; }, 300));
    tw.StepSeconds(0.6);
    EXPECT_FALSE(UiDriver::IsActive(kPause));
}

TEST_F(PauseTest, ThePauseButtonDoesNothingWhileTheDailyHubIsOpen) {
    EnterCity(0.0f);
    hud->OpenDailyHunt();
    tw.StepSeconds(0.6);
    // The hub must really be open, or the refused pause below would prove nothing.
    ASSERT_TRUE(UiDriver::IsActive("UIInstance/uIDailyHunt"));
    hud->ClickPause();
    // The screen gets the same 0.6 seconds as in the other tests, so a late opening would be
    // noticed too.
    tw.StepSeconds(0.6);
    EXPECT_FALSE(UiDriver::IsActive(kPause));
}
