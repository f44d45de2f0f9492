// The garage scene and its bike list: first screens, bike states, unlocks, the stand, repair.
#include <gtest/gtest.h>

#include "content/GarageScene.h"
#include "content/ui/GameUiHooks.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Slider.h"
#include "screens/Panels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/anim/CameraRig.h"
#include "platform/render/Camera.h"
#include "screens/GaraCameraSwitcher.h"
#include "screens/UIGaraManager.h"
#include "screens/UITryCharacter.h"
#include "support/AdsHarness.h"
#include "ScreensFixture.h"

using engine::GameObject;
using testing_support::ScreensTest;

namespace {

// Plays through the garage: which screen opens first, which buttons a bike shows, how it is
// unlocked or repaired, and what stands on the stand. Taps on the list cells and action buttons
// change the saved data and the model on the stand, and the tests read both sides back because
// they can drift apart. Loads, fades, camera blends and videos take time on the manual clock, so
// many checks follow a step of a set length. The ads fixture adds a loaded rewarded video before
// it opens the garage, for the repairs and unlocks paid for by watching.
const std::string kGara = "UIInstance/uiGara/main/";
std::string Cell(int id) { return kGara + "list/content/cell_" + std::to_string(id); }
std::string Action(const char* name) { return kGara + "actions/" + name; }

class GarageTest : public ScreensTest {
protected:
    // Null before the garage manager exists and while the stand is empty, so callers check it
    // before use.
    GameObject* StandModel() {
        GaraManager* g = GaraManager::Instance();
        return g ? g->car.Get() : nullptr;
    }
    // Writes ownership straight into the save, with no price paid and no reveal played.
    void Own(int id) { data().UnlockItem(ItemType::Car, id); }
};

TEST_F(GarageTest, AFirstLaunchOpensOnlyTheOutfitTrialEvenWithoutARiderModel) {
    // The order matters: the second round takes the rider's template away, so the round with a
    // rider has to come first.
    for (bool riderLoads : {true, false}) {
        SCOPED_TRACE(riderLoads);
        if (!riderLoads) engine::Templates::Unregister(GaraManager::kCharacterAddress);
        StartData();
        PlayerPreb::SetFirstTimeOpenGame(0);
        ASSERT_TRUE(tw.LoadScene("Garage"));
        tw.StepSeconds(1.0);
        EXPECT_EQ(TopmostScreen(), "uITryCharacter");
        EXPECT_FALSE(Active("UIInstance/uiGara"));
        EXPECT_FALSE(Active("UIInstance/uIChooseCar"));
        EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "FirstTimeCam");
        // The manager's reference is dead in the second round, yet the trial still has to open.
        EXPECT_EQ(GaraManager::Instance()->character.IsAlive(), riderLoads);
        if (!riderLoads) {
            EXPECT_TRUE(tw.log().Contains("the rider model 'Character.prefab' did not load"));
        }
        // Leave for the next round.
        Panels::Hide(ui().uITryCharacter.Get());
        tw.StepSeconds(0.5);
    }
    // The template was removed from a registry shared beyond this test, so the garage's content is
    // registered again for whatever runs next.
    RegisterGarageScene();
}

TEST_F(GarageTest, AReturningPlayerWithoutAFirstBikeGetsTheChooser) {
    StartData();
    PlayerPreb::SetFirstTimeOpenGame(1);
    PlayerPreb::SetShowDaily(1);
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(1.0);
    EXPECT_EQ(TopmostScreen(), "uIChooseCar");
}

TEST_F(GarageTest, AnOwnedBikeShowsItsButtonsByHitPoints) {
    ASSERT_TRUE(OpenGarage());
    Own(3);
    // The rows sit on both thresholds. Repair shows below 80, so 79 has it and 80 does not.
    // Customising needs hit points above 0, and the cursor appears at 0 or less, with -20 treated
    // like 0.
    const struct { int hp; bool repair, custom, cursor; } rows[] = {
        {79, true, true, false}, {0, true, false, true}, {80, false, true, false}, {-20, true, false, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.hp);
        // The stand's model keeps its own hit points: change the save while another bike stands.
        ASSERT_TRUE(Press(Cell(0)));
        tw.StepSeconds(0.3);
        data().SetCarHp(3, r.hp);
        ASSERT_TRUE(Press(Cell(3)));
        EXPECT_TRUE(Active(Action("btnRace")));
        EXPECT_EQ(Active(Action("repairCar")), r.repair);
        EXPECT_EQ(Active(Action("btnCustom")), r.custom);
        EXPECT_EQ(ui().IsCursorShown(4), r.cursor);
        // An owned bike must not offer its coin price, whatever its hit points.
        EXPECT_FALSE(Active(Action("btnCoin")));
    }
}

TEST_F(GarageTest, ADistancePriceShowsProgressAndTheClaimButtonOnceReached) {
    ASSERT_TRUE(OpenGarage());
    // Bike 7: 14000 coins or 50 km.
    data().SetUserKm(20.0f);
    ASSERT_TRUE(Press(Cell(7)));
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Active(Action("btnCoin")));
    EXPECT_FALSE(Active(Action("btnClaim")));
    EXPECT_TRUE(Active(kGara + "unlockCondition"));
    // 20 of 50 km gives 40.0%. The trailing space belongs to the text being compared.
    EXPECT_EQ(Text(kGara + "unlockCondition/txtKm"), "UNLOCK STATUS: 40.0% ");
    EXPECT_EQ(engine::UiDriver::SpriteNameOf(kGara + "unlockCondition/fill/fillArea"), "fill_blue");
    data().SetUserKm(40.0f);  // adds: 60 km
    // Going to another bike and back makes the screen show bike 7 afresh with the new distance.
    ASSERT_TRUE(Press(Cell(0)));
    ASSERT_TRUE(Press(Cell(7)));
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Active(Action("btnClaim")));
    // 60 of 50 km would be 120%; both the text and the slider below stop at full.
    EXPECT_EQ(Text(kGara + "unlockCondition/txtKm"), "UNLOCK STATUS: 100.0% ");
    EXPECT_EQ(engine::UiDriver::SpriteNameOf(kGara + "unlockCondition/fill/fillArea"), "fill_yellow");
    EXPECT_FLOAT_EQ(engine::UiDriver::Find(kGara + "unlockCondition/fill")->GetComponent<engine::Slider>()->value(), 1.0f);

    // Claiming keeps the distance and marks the bike's distance achievement claimed.
    ASSERT_TRUE(Press(Action("btnClaim")));
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, 7));
    EXPECT_FLOAT_EQ(data().GetUserKm(), 60.0f);
    int achievement = -1;
    // The distance achievement is found by its value, which holds the bike's id. If none matches,
    // the index stays -1 and the assertion below stops the test before it is used.
    for (const auto& a : GameDataManager::Instance()->achievementDatas.achievementData)
        if (a.value == 7) {
            achievement = a.id;
            break;
        }
    ASSERT_GE(achievement, 0);
    EXPECT_TRUE(data().GetClaimAchievement(achievement));
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::UnlockCar)), 1.0f);
}

TEST_F(GarageTest, ACoinUnlockPaysOnceAndAnUnaffordableBikeStaysLocked) {
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Press(Cell(1)));  // 4000 coins; the player has 2000
    // The press itself succeeds although 2000 coins cannot pay 4000, so the proof of refusal is
    // the locked bike and the unchanged balance.
    ASSERT_TRUE(Press(Action("btnCoin")));
    EXPECT_FALSE(data().IsItemUnlocked(ItemType::Car, 1));
    EXPECT_EQ(data().GetUserCoin(), 2000);

    data().SetUserCoin(8000);  // 10000
    ASSERT_TRUE(Press(Cell(0)));  // 3000 coins
    ASSERT_TRUE(engine::UiDriver::Press(Action("btnCoin")));
    // The second click of a double click reaches the handler too: it pays nothing more.
    ui().uiGara->ClickCoin();
    tw.StepFrames(2);
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, 0));
    // 2000 + 8000 - 3000 = 7000; a second payment would leave 4000.
    EXPECT_EQ(data().GetUserCoin(), 7000);
    EXPECT_TRUE(GaraManager::Instance()->revealPlaying());
    tw.StepSeconds(0.5);
    // The garage screen is hidden while the reveal plays and has to come back by itself when it
    // ends.
    EXPECT_FALSE(Active("UIInstance/uiGara"));
    tw.StepSeconds(5.0);
    EXPECT_FALSE(GaraManager::Instance()->revealPlaying());
    EXPECT_TRUE(Active("UIInstance/uiGara"));
    EXPECT_TRUE(Active(Action("btnRace")));
    // Written at once: the stored record owns the bike.
    data().LoadData();
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, 0));
    EXPECT_EQ(data().GetUserCoin(), 7000);
}

TEST_F(GarageTest, TheStandShowsTheLatestSelectionWhenLoadsOverlap) {
    ASSERT_TRUE(OpenGarage());
    // No frame is stepped between the two changes, so the request for bike 2 arrives while bike 1
    // may still be loading. A late bike 1 must neither replace bike 2 nor stand beside it.
    ui().onItemChanged.Invoke(GameDataManager::Instance()->GetItemCarData(1));
    ui().onItemChanged.Invoke(GameDataManager::Instance()->GetItemCarData(2));
    tw.StepSeconds(0.5);
    ASSERT_NE(StandModel(), nullptr);
    EXPECT_EQ(StandModel()->name(), "Motor_2");
    int models = 0;
    for (GameObject* c : GaraManager::Instance()->carSpot->children())
        models += c->IsAlive() && c->name().rfind("Motor_", 0) == 0;
    EXPECT_EQ(models, 1);
}

TEST_F(GarageTest, FirstCarShowPicksTheFirstBikeShownAndLeavingResetsIt) {
    // The root comes from an earlier scene, as it does from the boot scene.
    StartData();
    PlayerPreb::SetFirstTimeOpenGame(1);
    ASSERT_TRUE(tw.LoadScene("UnlockGirl"));
    tw.StepSeconds(0.3);
    // Has to be set before the garage opens, since the list picks its starting bike then.
    PlayerPreb::SetFirstCarShow(5);
    ASSERT_TRUE(OpenGarage());
    tw.StepSeconds(0.5);
    auto* gara = ui().uiGara.Get();
    ASSERT_NE(gara->currentItemData, nullptr);
    EXPECT_EQ(gara->currentItemData->id, 5);
    Panels::Hide(gara);
    tw.StepSeconds(0.5);
    // -1 means no bike is asked for, so the next visit is not forced onto bike 5 again.
    EXPECT_EQ(PlayerPreb::FirstCarShow(), -1);
}

TEST_F(GarageTest, ThreeQuickTapsOnTheBackgroundTurnFreeLookOnThenOff) {
    ASSERT_TRUE(OpenGarage());
    auto* gara = ui().uiGara.Get();
    gara->ViewCar();
    tw.StepSeconds(0.1);
    // The second tap, 0.1 seconds after the first, switches free look on. The third comes equally
    // soon after the second and switches it off, so it counts as a quick tap too.
    gara->ViewCar();
    EXPECT_TRUE(gara->cameraFree);
    // The prefix ends in a slash for joining paths; dropping that last character names the panel
    // itself.
    EXPECT_FALSE(Active(kGara.substr(0, kGara.size() - 1)));
    tw.StepSeconds(0.1);
    gara->ViewCar();
    EXPECT_FALSE(gara->cameraFree);
    EXPECT_TRUE(Active("UIInstance/uiGara/main"));
    EXPECT_EQ(GaraManager::Instance()->garaCameraSwitcher->currentState(), "Car");
}

TEST_F(GarageTest, AStateChangeMakesItsViewLiveAndTheCameraBlendsOntoIt) {
    ASSERT_TRUE(OpenGarage());
    GaraCameraSwitcher* switcher = GaraManager::Instance()->garaCameraSwitcher.Get();
    auto* brain = switcher->animator->GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // The views are stored by the numeric value of the camera type, so a change in the enum's
    // order has to be matched in that array.
    EXPECT_EQ(brain->ActiveVirtualCamera(), switcher->views[static_cast<size_t>(CameraType::Car)].Get());
    // Starts away from the current Car view and never repeats a view back to back, so there is a
    // real blend to observe at each switch. Ending on Car sets up the check after the loop.
    for (CameraType type : {CameraType::Wheel, CameraType::Character, CameraType::Car}) {
        SCOPED_TRACE(ToString(type));
        engine::VirtualCamera* view = switcher->views[static_cast<size_t>(type)].Get();
        ASSERT_NE(view, nullptr);
        switcher->SwitchState(type);
        tw.StepFrames(2);
        EXPECT_EQ(brain->ActiveVirtualCamera(), view);
        EXPECT_TRUE(brain->IsBlending());  // eased, not cut
        tw.StepSeconds(1.0);
        EXPECT_FALSE(brain->IsBlending());
        const engine::Vector3 at = switcher->animator->transform().position();
        // The blend has to end on the view itself, in position and in field of view, not merely
        // near it.
        EXPECT_LT(engine::Vec3::Magnitude(at - view->transform().position()), 0.01f);
        EXPECT_FLOAT_EQ(switcher->animator->fieldOfView, view->fieldOfView);
    }
    // A value outside the states changes nothing.
    switcher->SwitchState(static_cast<CameraType>(42));
    tw.StepFrames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), switcher->views[static_cast<size_t>(CameraType::Car)].Get());
    EXPECT_EQ(switcher->currentState(), "Car");
}

class GarageAdsTest : public GarageTest {
protected:
    void SetUp() override {
        ads_ = std::make_unique<testing_support::AdsHarness>(tw);
        ASSERT_TRUE(ads_->Start());
        // Loading is asynchronous, so the fixture waits until the video is available; a repair or
        // unlock button pressed in a test then has one to play.
        ads_->Load(Vantorix::Base::Ads::AdsType::Rewarded);
        ASSERT_TRUE(ads_->StepUntilStatus(Vantorix::Base::Ads::AdsType::Rewarded,
                                          Vantorix::Base::Ads::AdsEvents::LoadAvailable));
        ASSERT_TRUE(OpenGarage());
    }
    // Declared in the derived fixture, so it is destroyed before the inherited world it was built
    // on.
    std::unique_ptr<testing_support::AdsHarness> ads_;
};

TEST_F(GarageAdsTest, ARepairOfTheBikeOnTheStandHolds) {
    Own(4);
    data().SetCarHp(4, 30);
    // 30 is below 80, so the repair button is offered.
    ASSERT_TRUE(Press(Cell(4)));
    tw.StepSeconds(0.5);
    ASSERT_NE(GaraManager::Instance()->car.Get(), nullptr);
    ASSERT_TRUE(Press(Action("repairCar")));
    tw.StepSeconds(8.0);
    // The model reloaded for the repair and the save agree.
    EXPECT_EQ(data().GetCarHp(4), 100);
    // Swapping the bike off the stand gives a model that still held 30 the chance to overwrite the
    // repaired 100 in the save.
    ASSERT_TRUE(Press(Cell(0)));
    tw.StepSeconds(0.5);
    EXPECT_EQ(data().GetCarHp(4), 100);
}

TEST_F(GarageAdsTest, ARepairPaysOutOnTheSaveEvenWithNoModelOnTheStand) {
    Own(4);
    data().SetCarHp(4, 30);
    ASSERT_TRUE(Press(Cell(4)));
    tw.StepSeconds(0.3);
    ASSERT_TRUE(Press(Action("repairCar")));
    // The stand is emptied after the video was asked for, so the reward cannot go through the
    // model and has to reach the save directly.
    GaraManager::Instance()->ClearStand();
    tw.StepSeconds(8.0);
    EXPECT_EQ(data().GetCarHp(4), 100);
    EXPECT_FALSE(Active(Action("repairCar")));
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::RepairCar)), 1.0f);
}

TEST_F(GarageAdsTest, AVideoUnlockPaysForTheBikeShownWhenItWasAskedFor) {
    ASSERT_TRUE(Press(Cell(0)));  // 3000 coins or a video
    ASSERT_TRUE(Press(Action("btnAds")));
    // The selection moves to bike 2 while the request for bike 0 is pending. The reward has to
    // remember the bike it was asked for instead of reading the current selection.
    ASSERT_TRUE(Press(Cell(2)));
    tw.StepSeconds(8.0);
    EXPECT_TRUE(data().IsItemUnlocked(ItemType::Car, 0));
    EXPECT_FALSE(data().IsItemUnlocked(ItemType::Car, 2));
    // The video replaces the 3000-coin price, so the balance stays untouched.
    EXPECT_EQ(data().GetUserCoin(), 2000);
}

}  // namespace
