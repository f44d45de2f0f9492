// A mission's start and end where they meet other screens, in "BigCity" with the game's content:
// the bike waits for GO, a result screen takes the ride from whatever was still coming (intro,
// mini-game card, start panel) or still open (crash, fine, wasted), and nothing shows the HUD
// over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "bike/BikeHP.h"
#include "city/MissionManager.h"
#include "city/MissionTriggers.h"
#include "platform/anim/Timeline.h"
#include "platform/input/Input.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiDriver.h"
#include "screens/RideOverlays.h"
#include "screens/UICrash.h"
#include "screens/UIFail.h"
#include "screens/UIGaraManager.h"
#include "screens/UIPause.h"
#include "screens/UISetting.h"
#include "screens/UIWin.h"
#include "MissionFixture.h"

using engine::UiDriver;

namespace {

class MissionStartAndEnd : public MissionFixture {
protected:
    ~MissionStartAndEnd() override { engine::Input::ReleaseAll(); }
    float Speed() const { return engine::Vec3::Magnitude(bike->localBikeVelocity); }
    bool PanelOn() const { return On(hud->uIStartMission->gameObject()); }
    bool CardOn() const { return On(hud->uiAfterCutScene->gameObject()); }
    bool HudOn() const { return hud->IsShown(); }
    static bool Shown(engine::Component* c) {
        return c && c->gameObject()->activeInHierarchy() &&
               (!c->GetComponent<UIAnim>() || c->GetComponent<UIAnim>()->status() != UIAnimStatus::IsHide);
    }
};

// One mission per case: the UI root outlives a city load, and a result screen stays up.
class EachMission : public MissionStartAndEnd, public ::testing::WithParamInterface<MissionType> {};
class CardMission : public MissionStartAndEnd, public ::testing::WithParamInterface<MissionType> {};
class EachCase : public MissionStartAndEnd, public ::testing::WithParamInterface<int> {};

std::string TypeName(const ::testing::TestParamInfo<MissionType>& info) { return game_types::Name(info.param); }

}  // namespace

TEST_P(EachMission, TheBikeIgnoresTheThrottleUntilGo) {
    {
        const MissionType type = GetParam();
        StartMission(type);
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
        float fastest = 0.0f;
        ASSERT_TRUE(tw.StepUntil(
            [&] {
                fastest = std::max(fastest, Speed());
                return PanelOn();
            },
            20 * 20, 0.05));
        ASSERT_TRUE(tw.StepUntil(
            [&] {
                fastest = std::max(fastest, Speed());
                return !PanelOn();
            },
            10 * 20, 0.05));
        EXPECT_LT(fastest, 1.0f) << "held through the intro and the start panel";
        Seconds(3.0);
        EXPECT_GT(Speed(), 5.0f) << "GO lets it go";
    }
}

INSTANTIATE_TEST_SUITE_P(MissionStartAndEnd, EachMission,
                         ::testing::Values(MissionType::RopeBank, MissionType::Shipper, MissionType::Rada,
                                           MissionType::MegaRamp, MissionType::ZigZag),
                         TypeName);

// Whatever of the start was still coming when the result opened, it stays away: no start
// panel, no mini-game card, no HUD and no pause button over the result, and its claim is pressed.
TEST_P(EachCase, AWinBeforeTheStartCancelsWhatWasStillComing) {
    struct Case {
        const char* when;
        MissionType type;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        {"the level intro", MissionType::MegaRamp,
         [this] { return Level()->timeline && Level()->timeline->isPlaying(); }},
        {"the mini-game card", MissionType::Shipper, [this] { return CardOn(); }},
        {"the start panel", MissionType::Rada, [this] { return PanelOn(); }},
    };
    {
        const Case& c = cases[GetParam()];
        SCOPED_TRACE(c.when);
        StartMission(c.type);
        ASSERT_TRUE(tw.StepUntil([&] { return c.reached(); }, 20 * 20, 0.05));
        MissionResults::Win();
        bool cameBack = false;
        for (int i = 0; i < 20 * 20; ++i) {
            Seconds(0.05);
            // (The HUD may take its 0.2 s to fade out.)
            const bool back = PanelOn() || CardOn() || (i > 10 && HudOn()) || On(hud->btnPause.Get());
            if (back && !cameBack)
                ADD_FAILURE() << "at " << i * 0.05 << " s: panel " << PanelOn() << ", card " << CardOn() << ", HUD "
                              << HudOn() << ", pause " << On(hud->btnPause.Get());
            cameBack = cameBack || back;
        }
        EXPECT_FALSE(cameBack) << "start panel, card, HUD or pause button over the win";
        EXPECT_FALSE(manager->counting());
        EXPECT_LT(Speed(), 0.5f);
        EXPECT_TRUE(UiDriver::Press("UIInstance/uiWin2/win/card/claim/btnClaim")) << UiDriver::lastRefusal();
    }
}

TEST_P(CardMission, TheMiniGameCardShowsTheMissionsPicture) {
    {
        StartMission(GetParam());
        ASSERT_TRUE(tw.StepUntil([&] { return CardOn(); }, 20 * 20, 0.05));
        const std::string picture = UiDriver::SpriteNameOf("BigCity/Canvas/HUD/uiAfterCutScene/avatar");
        EXPECT_FALSE(picture.empty());
        EXPECT_NE(picture, "circle");
    }
}

// The robbery opens with no mini-game card.
INSTANTIATE_TEST_SUITE_P(MissionStartAndEnd, CardMission,
                         ::testing::Values(MissionType::Shipper, MissionType::Rada, MissionType::MegaRamp,
                                           MissionType::ZigZag),
                         TypeName);

TEST_F(MissionStartAndEnd, TheBikeStopsAtTheFinish) {
    StartMission(MissionType::Shipper);
    ASSERT_TRUE(WaitForStart());
    engine::Input::SetKey(engine::KeyCode::UpArrow, true);
    Seconds(4.0);
    ASSERT_GT(Speed(), 8.0f);
    auto* finish = Level()->endPos->GetComponent<EndShipPoint>();
    ASSERT_NE(finish, nullptr);
    finish->OnTriggerEnter(bike->GetComponentInChildren<engine::Collider>());
    ASSERT_EQ(Wins(), 1u);
    Seconds(6.0);
    EXPECT_LT(Speed(), 0.5f) << "the throttle is still held";
}

// The mission clock runs out while a popup of the broken ride is up: the fail screen closes
// it, the sequence's end brings no bike and no HUD back, and the fail screen's CLAIM is pressed.
TEST_P(EachCase, TheFailScreenClosesThePopupsOfTheRideUnderIt) {
    struct Case {
        const char* popup;
        std::function<engine::Component*(UIGamePlayManager&)> open;
    };
    const Case cases[] = {
        {"crash",
         [](UIGamePlayManager& h) {
             h.uICrash->Init();
             return static_cast<engine::Component*>(h.uICrash.Get());
         }},
        {"fine",
         [](UIGamePlayManager& h) {
             h.uITrafficFine->Init();
             return static_cast<engine::Component*>(h.uITrafficFine.Get());
         }},
        {"wasted",
         [](UIGamePlayManager& h) {
             h.uIWasted->Init();
             return static_cast<engine::Component*>(h.uIWasted.Get());
         }},
    };
    {
        const Case& c = cases[GetParam()];
        SCOPED_TRACE(c.popup);
        StartMission(MissionType::Shipper);
        ASSERT_TRUE(WaitForStart());
        manager->time = 2;
        manager->StartCountTime();
        engine::Component* popup = c.open(*hud);
        Seconds(1.0);
        ASSERT_TRUE(Shown(popup));
        ASSERT_TRUE(tw.StepUntil([&] { return Fails(static_cast<int>(LoseReason::TimeOut)) > 0; }, 20 * 20, 0.05)) << "the time runs out";
        Seconds(1.0);
        EXPECT_FALSE(Shown(popup));
        bool hudBack = false;
        for (int i = 0; i < 8 * 20; ++i) {
            Seconds(0.05);
            hudBack = hudBack || HudOn();
        }
        EXPECT_FALSE(hudBack) << "nothing shows the HUD over the fail screen";
        EXPECT_EQ(GameStateManager::CurrentState(), GameState::Complete);
        EXPECT_TRUE(UiDriver::Press("UIInstance/uiFail/card/claim/btnClaim")) << UiDriver::lastRefusal();
    }
}

INSTANTIATE_TEST_SUITE_P(MissionStartAndEnd, EachCase, ::testing::Range(0, 3));

// Settings opened from the ride's pause after the mission ended: BACK returns to the pause, never
// to the garage's screen inside the city.
TEST_F(MissionStartAndEnd, SettingsBackReturnsToThePauseThatOpenedThemAfterTheMissionEnded) {
    StartMission(MissionType::Shipper);
    ASSERT_TRUE(WaitForStart());
    MissionResults::Fail(LoseReason::TimeOut);
    Seconds(1.0);
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Complete);
    UIInstance* ui = UIInstance::Instance();
    ui->uIPause->Init();
    Seconds(1.0);
    ASSERT_TRUE(UiDriver::Press("UIInstance/uIPause/buttons/btnSetting")) << UiDriver::lastRefusal();
    Seconds(1.0);
    ASSERT_TRUE(Shown(ui->uISetting.Get()));
    ASSERT_TRUE(UiDriver::Press("UIInstance/uISetting/card/btnBack")) << UiDriver::lastRefusal();
    Seconds(1.0);
    EXPECT_TRUE(Shown(ui->uIPause.Get()));
    EXPECT_FALSE(Shown(ui->uiGara.Get()));
    engine::Time::SetTimeScale(1.0f);
}
