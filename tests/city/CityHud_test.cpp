/*
 * Checks the city HUD against a real GameManager and a bike loaded from templates: coin rewards,
 * distance milestones, the speed readout with its lens effect, respawning, and camera dragging.
 * The fixture builds the UI root, the manager and the HUD in that order, then steps once. The bike
 * arrives only after further steps, so tests that need it call Bike() first. Several tests then
 * write state directly and call the HUD method under test, so that no frame of driving changes the
 * values in between.
 */
#include <gtest/gtest.h>

#include "bike/BikeHP.h"
#include "bike/CameraController.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "city/UISpeedDetail.h"
#include "content/BikeTemplates.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/anim/CameraRig.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "screens/UICarHeal.h"
#include "screens/RideOverlays.h"
#include "screens/UICrash.h"
#include "screens/UIInstance.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBikeTemplates();
        UserDataManager::Instance();
        ui = UiFactory::Canvas("UIInstance")->AddComponent<UIInstance>();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject* canvas = UiFactory::Canvas("HUD");
        {
            // The HUD and its widgets are created and wired inside this scope, before the first
            // step, so no frame runs with half of the fields empty.
            Batch batch;
            hud = canvas->AddComponent<UIGamePlayManager>();
            GameObject* game = UiFactory::Node("gameUi", canvas);
            hud->gameUi = game->AddComponent<CanvasGroup>();
            GameObject* s = UiFactory::Node("uISpeedDetail", game);
            speed = s->AddComponent<UISpeedDetail>();
            speed->txtSpeed = UiFactory::TextNode("txtSpeed", s, "");
            speed->txtRecordDis = UiFactory::TextNode("txtRecordDis", s, "");
            speed->fill = UiFactory::Node("fill", s)->AddComponent<Image>();
            hud->uISpeedDetail = speed;
            hud->imgNos = UiFactory::Node("imgNos", game)->AddComponent<Image>();
            hud->uICrash = UiFactory::Node("uICrash", canvas)->AddComponent<UICrash>();
            hud->uICarHeal = UiFactory::Node("uICarHeal", canvas)->AddComponent<UICarHeal>();
        }
        // The fixture keeps the profile because the manager is handed a pointer to an effect that
        // lives inside it; the profile must last as long as that pointer is used.
        volume.profile = std::make_shared<VolumeProfile>();
        gm->lensDistortion = volume.profile->Add<LensDistortion>();
        tw.Step();
    }
    // The bike the city controller loaded and placed.
    TorquixBP_Pro::TorquixBikeControllerPro* Bike() {
        // Loading takes several steps, so this polls up to a limit. On a timeout the expectation
        // fails but the method still returns, with null.
        EXPECT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        return gm->player.Get();
    }
    int Events(const std::string& name) { return static_cast<int>(tw.log().Count("\"" + name + "\"")); }

    testing_support::DataTestWorld tw;
    UIInstance* ui = nullptr;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    UISpeedDetail* speed = nullptr;
    struct {
        std::shared_ptr<VolumeProfile> profile;
    } volume;
};

}  // namespace

TEST_F(HudTest, CoinBurstPaysItsKindOnceAndNothingForNone) {
    const int coins = UserDataManager::Instance()->GetUserCoin();
    struct Case {
        ParCoinType type;
        int paid;
    };
    for (const Case& c : {Case{ParCoinType::Wanted, 3000}, Case{ParCoinType::ComercialX2, 1000},
                          Case{ParCoinType::Comercial, 200}, Case{ParCoinType::Dritf, 3000}, Case{ParCoinType::None, 0}}) {
        const int before = UserDataManager::Instance()->GetUserCoin();
        hud->parCoinType = c.type;
        // The call pays for the current kind and then sets it back to None. That reset is what
        // makes the second call below pay nothing.
        hud->BonusCoin();
        EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), before + c.paid) << static_cast<int>(c.type);
        EXPECT_EQ(hud->parCoinType, ParCoinType::None);
        hud->BonusCoin();  // a second finish pays nothing more
        EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), before + c.paid);
    }
    // The rows add up to 3000 + 1000 + 200 + 3000 + 0 = 7200, so this also catches a payment that
    // slipped in between two rows.
    EXPECT_EQ(UserDataManager::Instance()->GetUserCoin(), coins + 7200);
}

TEST_F(HudTest, DistanceRecordMilestonesAreLoggedOnceEver) {
    Bike();
    speed->totalDistance = 12.0f;
    tw.Step();
    // The stored value is the milestone passed, not the distance: 12.0 gives 10, and 15.5 below
    // gives 15.
    EXPECT_EQ(PlayerPreb::PassKM(), 10);
    tw.StepFrames(5);
    speed->totalDistance = 15.5f;
    tw.Step();
    EXPECT_EQ(PlayerPreb::PassKM(), 15);
    EXPECT_NE(speed->txtRecordDis->text().find("15.50/"), std::string::npos) << speed->txtRecordDis->text();
    // A broken distance neither freezes the record nor fires the remaining milestones.
    speed->totalDistance = std::numeric_limits<float>::infinity();
    // Infinity is greater than every milestone, so without a finite check it would pass them all
    // in one step. The stored value must stay at 15.
    tw.Step();
    EXPECT_EQ(PlayerPreb::PassKM(), 15);
    speed->totalDistance = std::numeric_limits<float>::quiet_NaN();
    tw.Step();
    EXPECT_EQ(PlayerPreb::PassKM(), 15);
    // The record is checked separately, since an infinite record could never be beaten by a later
    // ride.
    EXPECT_TRUE(std::isfinite(speed->disRecord));
}

TEST_F(HudTest, SpeedEffectDeepensAtSpeedAndEasesBackBelowIt) {
    auto* bike = Bike();
    LensDistortion* lens = gm->lensDistortion;
    // The readout is five times this value: 16 shows as 80, and 20 further down shows as 100.
    bike->localBikeVelocity = {0, 0, 16};
    speed->GetCarValue();
    EXPECT_TRUE(lens->active);
    EXPECT_NEAR(lens->intensity, -0.01f, 1e-5f);
    for (int i = 0; i < 60; ++i) speed->GetCarValue();
    // The first call moved the intensity by 0.01. Sixty more at that rate would reach about -0.6,
    // so this shows that it stops near -0.4; the tolerance allows for roughly one step.
    EXPECT_NEAR(lens->intensity, -0.4f, 0.011f);
    EXPECT_EQ(speed->txtSpeed->text(), "80");
    bike->localBikeVelocity = {0, 0, 10};
    // Below the effect's speed the intensity eases back, and the lens is switched off once it is
    // at 0. Sixty calls are enough for the whole way from -0.4.
    for (int i = 0; i < 60; ++i) speed->GetCarValue();
    EXPECT_FALSE(lens->active);
    EXPECT_EQ(lens->intensity, 0.0f);
    // In a mission the speed shows, the effect and the record do not move.
    ui->currentMission = MissionType::Shipper;
    // 20 is faster than the 16 that started the effect earlier, so only the mission can be what
    // keeps the lens off.
    bike->localBikeVelocity = {0, 0, 20};
    speed->GetCarValue();
    EXPECT_EQ(speed->txtSpeed->text(), "100");
    EXPECT_FALSE(lens->active);
}

TEST_F(HudTest, RespawnWithABrokenBikeOpensTheCrashPopupInsteadOfRespawning) {
    auto* bike = Bike();
    tw.Step();
    gm->isCarBreak = true;
    hud->Click_ReSpawnCar();
    // The same bike pointer shows that no replacement was spawned, and the popup below shows where
    // the click went instead.
    EXPECT_EQ(gm->player.Get(), bike);
    EXPECT_TRUE(hud->uICrash->gameObject()->activeSelf());
}

TEST_F(HudTest, DraggingTheScreenOrbitsTheFirstCameraAndLettingGoRecentresIt) {
    EventSystem* es = UiFactory::EventSystemObject();
    GameObject* area = UiFactory::Stretched("mobileDrag", hud->gameObject());
    // The image is fully transparent but still gives the drag area a surface that receives
    // pointers.
    area->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    auto* drag = area->AddComponent<UIMobileDrag>();
    const Vector2 centre = UiDriver::ScreenCenter(area);
    // A swipe arrives in two moves to show that the steps add up properly. With `lift` false the
    // finger stays down, so a test can look at the camera in the middle of a drag.
    auto swipe = [&](Vector2 by, bool lift) {
        es->PointerDown(0, centre);
        es->PointerMove(0, centre + by * 0.5f);
        es->PointerMove(0, centre + by);
        if (lift) es->PointerUp(0, centre + by);
    };

    // No bike yet: dragging does nothing and never crashes.
    swipe({200.0f, 50.0f}, true);

    TorquixBP_Pro::TorquixBikeControllerPro* bike = Bike();
    ASSERT_NE(bike, nullptr);
    auto* rig = bike->bikeReferences.cameraController.Get()->GetComponent<TorquixBP_Pro::CameraController>();
    ASSERT_NE(rig, nullptr);
    // A second camera is needed to show that the drag leaves it alone.
    ASSERT_GE(rig->cameras.size(), 2u);
    FreeLookCamera* cam = rig->cameras[0].Get();
    FreeLookCamera* other = rig->cameras[1].Get();
    const float x0 = cam->xAxisValue, y0 = cam->yAxisValue, otherX = other->xAxisValue;
    // Recentring is on before the drag, so finding it off afterwards is the work of the swipe.
    EXPECT_TRUE(cam->m_RecenterToTargetHeading.m_enabled);

    swipe({200.0f, 50.0f}, false);
    // The whole swipe counts once, however many steps it came in.
    EXPECT_NEAR(cam->xAxisValue, x0 + 200.0f * drag->xSensitivity, 0.5f);
    // The vertical part is subtracted: dragging up by 50 lowers the y axis. The horizontal part is
    // added, 100 + 100 = 200 over the two moves; measuring each move from the start would give 100
    // + 200 = 300.
    EXPECT_NEAR(cam->yAxisValue, y0 - 50.0f * drag->ySensitivity, 0.01f);
    EXPECT_FALSE(cam->m_RecenterToTargetHeading.m_enabled);
    EXPECT_FALSE(cam->m_YAxisRecentering.m_enabled);
    EXPECT_FLOAT_EQ(other->xAxisValue, otherX) << "only the first camera";
    const float held = cam->xAxisValue;
    // The finger is still down, so these frames would show any recentring that was left running.
    tw.StepFrames(20);
    EXPECT_FLOAT_EQ(cam->xAxisValue, held) << "the camera stays where the finger left it";

    es->PointerUp(0, centre + Vector2(200.0f, 50.0f));
    EXPECT_TRUE(cam->m_RecenterToTargetHeading.m_enabled);
    EXPECT_TRUE(cam->m_YAxisRecentering.m_enabled);

    // A long vertical drag stays within the orbits.
    swipe({0.0f, -100000.0f}, true);
    // Because the vertical part is subtracted, a drag of -100000 pushes the value far upwards, so
    // the upper end of the range, 1, is the one tested.
    EXPECT_LE(cam->yAxisValue, 1.0f);

    // The bike's rig gone: dragging is ignored.
    rig->cameras.clear();
    // With the camera list empty there is no first camera to take, and the swipe must simply
    // return. It comes last because the rig cannot be used for further checks.
    swipe({200.0f, 0.0f}, true);
}
