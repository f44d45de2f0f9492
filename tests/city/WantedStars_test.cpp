/*
 * Tests how offences become wanted stars and what each level sets off. CaculateStar() raises
 * UIInstance::countForWantedStar; the tenth offence sets it back to 0 and lifts the level in
 * PlayerPreb by one, up to five. The first star starts the chase on the GameManager, and the fifth
 * pays a bonus and stops the counting until EndWanted() resets the meter. Offences count only once
 * Init() has run and ten seconds have passed, which StartMeter() takes care of.
 */
#include <gtest/gtest.h>

#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "city/WantedStars.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "screens/UICrash.h"
#include "screens/UIInstance.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

class WantedTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDataManager::Instance();
        GameObject* root = UiFactory::Canvas("UIInstance");
        ui = root->AddComponent<UIInstance>();
        GameObject* city = GameObject::Create("GameManager");
        gm = city->AddComponent<GameManager>();
        GameObject* canvas = UiFactory::Canvas("HUD");
        {
            Batch batch;
            hud = canvas->AddComponent<UIGamePlayManager>();
            GameObject* meterObj = UiFactory::Node("wantedStars", canvas);
            meter = meterObj->AddComponent<WantedStars>();
            for (int i = 0; i < 5; ++i)
                meter->stars[static_cast<size_t>(i)] =
                    UiFactory::Node("star_" + std::to_string(i), meterObj)->AddComponent<Image>();
            meter->wantedRect = UiFactory::Node("wantedRect", meterObj)->AddComponent<Image>();
            meter->wantedLv5Rect = UiFactory::Node("wantedLv5Rect", meterObj)->AddComponent<Image>();
            meter->warning = UiFactory::Node("warning", meterObj);
            // The tests tell lit stars from unlit ones by these sprite names.
            meter->redStar = Sprite{"red", "redStar"};
            meter->whiteStar = Sprite{"white", "whiteStar"};
            hud->wantedStars = meter;
            hud->uICrash = UiFactory::Node("uICrash", canvas)->AddComponent<UICrash>();
        }
        tw.Step();
    }
    float Fill(int i) { return meter->stars[static_cast<size_t>(i)]->fillAmount(); }
    void Offences(int n) {
        for (int i = 0; i < n; ++i) meter->CaculateStar();
    }
    // The meter as the city starts it, 10 s of game time later.
    void StartMeter() {
        meter->Init();
        // Slightly over ten seconds, so that rounding in the 0.1 s steps cannot leave the delay
        // unfinished.
        tw.StepSeconds(10.1, 0.1);
    }

    testing_support::DataTestWorld tw;
    UIInstance* ui = nullptr;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    WantedStars* meter = nullptr;
};

}  // namespace

TEST_F(WantedTest, TenOffencesMakeAStarAfterTheStartDelayAndTheFirstStartsTheChase) {
    meter->Init();
    tw.StepSeconds(9.0, 0.1);
    Offences(3);  // too early
    EXPECT_EQ(ui->countForWantedStar, 0.0f);
    tw.StepSeconds(1.1, 0.1);
    ASSERT_TRUE(meter->startCheckWanted);
    Offences(9);
    // Nine of the ten offences fill the first star to 9 / 10. The tenth completes it and starts
    // the count again from 0.
    EXPECT_FLOAT_EQ(Fill(0), 0.9f);
    EXPECT_EQ(PlayerPreb::WantedStars(), 0);
    EXPECT_FALSE(gm->isPoliceStarChase);
    Offences(1);
    EXPECT_EQ(PlayerPreb::WantedStars(), 1);
    EXPECT_EQ(ui->countForWantedStar, 0.0f);
    EXPECT_FLOAT_EQ(Fill(0), 1.0f);
    EXPECT_TRUE(gm->isPoliceStarChase);
    EXPECT_TRUE(meter->wantedRect->gameObject()->activeSelf());
    tw.StepSeconds(2.5, 0.1);
    EXPECT_FALSE(meter->wantedRect->gameObject()->activeSelf());
}

TEST_F(WantedTest, FiveStarsPayTheBonusOnceAndStopCountingUntilTheFineIsPaid) {
    StartMeter();
    const int coins = UserDataManager::Instance()->GetUserCoin();
    // Five stars at ten offences each.
    Offences(50);
    EXPECT_EQ(PlayerPreb::WantedStars(), 5);
    EXPECT_TRUE(meter->isMax);
    EXPECT_TRUE(meter->warning->activeSelf());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(meter->stars[static_cast<size_t>(i)]->sprite().name, "redStar");
    tw.Step();
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins + 3000);
    // Enough for three more stars, but at the maximum they neither raise the level nor pay a
    // second bonus.
    Offences(30);
    tw.Step();
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins + 3000);
    EXPECT_EQ(PlayerPreb::WantedStars(), 5);

    // Set by hand, because EndWanted() must clear this flag along with the stars and the chase.
    gm->isCarBreak = true;
    meter->EndWanted();
    EXPECT_EQ(PlayerPreb::WantedStars(), 0);
    EXPECT_EQ(ui->countForWantedStar, 0.0f);
    EXPECT_FALSE(gm->isPoliceStarChase);
    EXPECT_FALSE(gm->isCarBreak);  // repaired
    EXPECT_FALSE(meter->isMax);
    EXPECT_FALSE(meter->warning->activeSelf());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(meter->stars[static_cast<size_t>(i)]->sprite().name, "whiteStar");
        EXPECT_EQ(Fill(i), 0.0f);
    }
    // The next offence counts at once.
    Offences(1);
    EXPECT_FLOAT_EQ(ui->countForWantedStar, 1.0f);
}

TEST_F(WantedTest, SavedLevelRestartsTheChaseAndAnImpossibleOneIsClamped) {
    // Above the top level of five, so Init() writes 5 back with a warning and resumes at the
    // maximum, chase included.
    PlayerPreb::SetWantedStars(9);
    ui->countForWantedStar = 4.0f;
    StartMeter();
    EXPECT_EQ(PlayerPreb::WantedStars(), 5);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "stored level 9"));
    EXPECT_TRUE(meter->isMax);
    EXPECT_TRUE(gm->isPoliceStarChase);

    PlayerPreb::SetWantedStars(2);
    // Left true by the clamped start, so it is cleared before the second Init() shows a lower
    // level.
    meter->isMax = false;
    meter->Init();
    EXPECT_EQ(Fill(0), 1.0f);
    EXPECT_EQ(Fill(1), 1.0f);
    // Level 2 fills the first two stars, and the 4 saved offences fill the third to 4 / 10.
    EXPECT_FLOAT_EQ(Fill(2), 0.4f);
    EXPECT_EQ(Fill(3), 0.0f);
    PlayerPreb::SetWantedStars(-3);
    // Level() itself stops at 0 when the stored value is negative; no Init() runs in between.
    EXPECT_EQ(WantedStars::Level(), 0);
}

TEST_F(WantedTest, MissionsAndASwitchedOffSystemCountNothing) {
    StartMeter();
    ui->currentMission = MissionType::Shipper;
    // Twelve offences would normally give one star and leave a count of 2, so any that slipped
    // through would show.
    Offences(12);
    EXPECT_EQ(ui->countForWantedStar, 0.0f);
    ui->currentMission = MissionType::None;
    // Despite its name, true switches the counting off. The mission is cleared first so that this
    // flag alone is tested.
    ui->isWanted = true;
    Offences(12);
    EXPECT_EQ(ui->countForWantedStar, 0.0f);
    EXPECT_EQ(PlayerPreb::WantedStars(), 0);
}
