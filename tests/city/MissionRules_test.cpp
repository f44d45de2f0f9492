// The mission framework's rules: the countdown and its last tick, the level reset, the start
// events, the time trial's checkpoint order with the arrow, the robber's police cars, the
// ramp course's intro, and the finish, death-zone and broken-bike ends.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "base/GameStateManager.h"
#include "bike/BikeComponent.h"
#include "bike/BikeHP.h"
#include "bike/BikeSeams.h"
#include "city/CityZones.h"
#include "city/DirectionArrow.h"
#include "city/MissionTriggers.h"
#include "platform/anim/Timeline.h"
#include "platform/city/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "screens/RideOverlays.h"
#include "screens/UICrash.h"

using engine::GameObject;
using engine::Vector3;

// Each test starts a mission through the fixture, then sets state and calls the managers, triggers
// and bike parts directly instead of riding. Results are read back from the timer text, the logged
// events, the saved data and the win and fail counts. Fails takes the number of a lose reason: in
// these tests 1 goes with the time running out, 2 with the death zone and 3 with the broken bike.
class MissionRules : public MissionFixture {
protected:
    std::string TimerText() { return hud->txtTime->text(); }
    // The tests hand this collider straight to OnTriggerEnter, so a finish or a death zone can be
    // entered without any physics contact.
    engine::Collider* BikeCollider() { return bike->GetComponentInChildren<engine::Collider>(); }
};

TEST_F(MissionRules, TheCountdownShowsTheLimitCountsToZeroThenStoresMinusOneAndEnds) {
    StartMission(MissionType::Rada);
    ASSERT_TRUE(WaitForStart());
    // The limit is set by hand and the clock started again, so the expected texts do not depend on
    // the level's own limit.
    manager->time = 60;
    manager->StartCountTime();
    tw.Step();
    EXPECT_TRUE(hud->time->activeSelf());
    EXPECT_EQ(TimerText(), "00:01:00");
    Seconds(1.0);
    EXPECT_EQ(TimerText(), "00:00:59");
    // A second start replaces the running clock instead of adding one.
    manager->StartCountTime();
    tw.Step();
    EXPECT_EQ(TimerText(), "00:01:00");
    // Sixty seconds bring the count from 60 to 0, and the mission has still not failed. The end
    // comes one tick later, when -1 is stored, so a limit of 60 lasts 61 seconds.
    Seconds(60.0);
    EXPECT_EQ(TimerText(), "00:00:00");
    EXPECT_FLOAT_EQ(UIInstance::Instance()->coutTime, 0.0f);
    EXPECT_EQ(Fails(1), 0u);
    Seconds(1.0);
    // The last tick stores -1 but the clock never reads "00:00:-01".
    EXPECT_FLOAT_EQ(UIInstance::Instance()->coutTime, -1.0f);
    EXPECT_EQ(TimerText(), "00:00:00");
    EXPECT_EQ(Fails(1), 1u);
    EXPECT_FALSE(manager->counting());
    // A few more seconds show that the ended clock does not fail the mission a second time.
    Seconds(3.0);
    EXPECT_EQ(Fails(1), 1u);
}

TEST_F(MissionRules, TheCountdownStandsStillWhileTimeIsFrozenAndStopsWhenEnded) {
    StartMission(MissionType::ZigZag);
    EXPECT_EQ(manager->time, 90);
    ASSERT_TRUE(WaitForStart());
    manager->StartCountTime();
    tw.Step();
    EXPECT_EQ(TimerText(), "00:01:30");
    // The count runs on scaled time: five seconds at scale 0 take nothing off, and they are not
    // made up later, since one second at scale 1 moves 00:01:30 only to 00:01:29.
    engine::Time::SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_EQ(TimerText(), "00:01:30");
    engine::Time::SetTimeScale(1.0f);
    Seconds(1.0);
    EXPECT_EQ(TimerText(), "00:01:29");
    // Ending the count leaves the last text standing; it neither clears nor resets it.
    manager->EndCountTime();
    Seconds(3.0);
    EXPECT_EQ(TimerText(), "00:01:29");
    EXPECT_FALSE(manager->counting());
}

TEST_F(MissionRules, TheRobberWinsWhenTheTimeRunsOutUnderThePoliceLights) {
    StartMission(MissionType::RopeBank);
    EXPECT_EQ(manager->time, 60);
    // The shorter limit goes in after StartMission has set 60 and before the start, when the
    // countdown takes it up. From 2 the count reaches 0 after two seconds and ends on the third,
    // so 3.5 seconds are enough.
    manager->time = 2;
    ASSERT_TRUE(WaitForStart());
    Seconds(3.5);
    EXPECT_EQ(Wins(), 1u);
    EXPECT_EQ(Fails(1), 0u);
    EXPECT_TRUE(hud->uiCopChase->copeChase->activeSelf());
}

TEST_F(MissionRules, TheTimerTextClampsAtZero) {
    // 61 and 59 sit on either side of the carry into minutes. The -1 row matters because the
    // countdown's last tick really stores that value.
    const struct { int count; const char* text; } cases[] = {
        {120, "00:02:00"}, {90, "00:01:30"}, {61, "00:01:01"}, {59, "00:00:59"}, {0, "00:00:00"}, {-1, "00:00:00"}};
    for (auto& c : cases) EXPECT_EQ(MissionManager::TimeText(c.count), c.text) << c.count;
}

TEST_F(MissionRules, TheStartCountEventIsLoggedForTheFirstTenMissionStarts) {
    ASSERT_TRUE(StartAnalytics());
    // Nine is the last count that still logs: the first start logs it and raises the count to 10,
    // the second finds 10, logs no count event and leaves the number alone. The screen event is
    // logged for both.
    PlayerPreb::SetPlayerSession(9);
    StartMission(MissionType::Rada);
    auto nine = Events("x_play_start_count_9");
    ASSERT_EQ(nine.size(), 1u);
    EXPECT_EQ(Param(nine[0], "mission"), "rada_mission");
    EXPECT_EQ(PlayerPreb::PlayerSession(), 10);
    StartMission(MissionType::Shipper);
    EXPECT_TRUE(Events("x_play_start_count_10").empty());
    EXPECT_EQ(PlayerPreb::PlayerSession(), 10);
    auto screens = Events("x_screen_mission");
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(Param(screens[1], "mission"), "ship_mission");
}

TEST_F(MissionRules, ASavedLevelPastTheListStartsAgainAtZeroAndTheStartEventSaysSo) {
    ASSERT_TRUE(StartAnalytics());
    // The rows sit on the edges of the lists. For the ramp course 29 is still played as saved
    // while 30 goes back to 0; for the time trial 10 is already past the end.
    const struct { MissionType type; int saved; int played; const char* event; } cases[] = {
        {MissionType::Rada, 10, 0, "x_level_rada_start"},
        {MissionType::MegaRamp, 29, 29, "x_level_megaramp_start"},
        {MissionType::MegaRamp, 30, 0, "x_level_megaramp_start"},
        {MissionType::ZigZag, 9, 9, "x_level_zigzac_start"},
        // A damaged save: never an index before the list.
        {MissionType::Shipper, -3, 0, "x_level_ship_start"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(game_types::Name(c.type)) + " " + std::to_string(c.saved));
        StartMission(c.type, c.saved);
        EXPECT_EQ(UserDataManager::Instance()->GetMissionLevel(c.type), c.played);
        ASSERT_NE(Level(), nullptr);
        EXPECT_NE(Level()->gameObject()->name().find("_" + std::to_string(c.played)), std::string::npos);
        auto starts = Events(c.event);
        ASSERT_FALSE(starts.empty());
        // Events pile up over the cases, and both ramp rows log the same name, so only the latest
        // one belongs to this case.
        EXPECT_EQ(Param(starts.back(), "level"), std::to_string(c.played));
    }
}

TEST_F(MissionRules, TheTimeTrialOpensOneCheckpointAtATimeThenTheFinishAndTheArrowFollows) {
    StartMission(MissionType::Rada, 3);
    LevelManager* level = Level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->shipPos.size(), 3u);
    // A copy, because the level takes each passed checkpoint out of shipPos; indexes into the live
    // list would shift under the loop.
    std::vector<engine::Ref<GameObject>> cps = level->shipPos;
    EXPECT_TRUE(cps[0]->activeSelf());
    EXPECT_FALSE(cps[1]->activeSelf());
    EXPECT_FALSE(cps[2]->activeSelf());
    EXPECT_FALSE(level->endPos->activeSelf());
    GameObject* arrow = bike->GetComponent<BikeComponent>()->directionArrow.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->activeSelf());
    // The finish at the end of this test counts only in the Play state, which is set here instead
    // of waiting for the start.
    GameStateManager::Play();
    auto pointsAt = [&](GameObject* target) {
        // The arrow eases round over a few seconds of physics steps.
        Seconds(4.0);
        // Height is dropped from both vectors, so only the heading is compared. A dot product
        // above 0.95 allows the arrow to be about 18 degrees off.
        Vector3 to = target->transform().position() - arrow->transform().position();
        to.y = 0.0f;
        Vector3 f = arrow->transform().forward();
        f.y = 0.0f;
        return glm::dot(glm::normalize(to), glm::normalize(f)) > 0.95f;
    };
    EXPECT_TRUE(pointsAt(cps[0].Get()));
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Teleport(cps[k]->transform().position() + Vector3(0, 0.5f, 0));
        EXPECT_FALSE(cps[k]->activeSelf());
        // The list shrinks from 3 to 2, 1 and 0 as k goes 0, 1, 2. Only when it is empty does the
        // finish open, which is why the last round looks at endPos.
        EXPECT_EQ(level->shipPos.size(), 2u - k);
        GameObject* next = k < 2 ? cps[k + 1].Get() : level->endPos.Get();
        EXPECT_TRUE(next->activeSelf());
        // Back at the start so only the trigger in question is near.
        Teleport(level->startPos->transform().position() + Vector3(0, 0.5f, 0));
        EXPECT_TRUE(pointsAt(next));
    }
    EXPECT_EQ(Wins(), 0u);
    Teleport(level->endPos->transform().position() + Vector3(0, 0.5f, 0));
    EXPECT_EQ(Wins(), 1u);
}

TEST_F(MissionRules, FourPoliceSpawnPointsGiveFourPoliceCarsInOrderWithTheirEnginesSwitchedByTheManager) {
    StartMission(MissionType::RopeBank, 5);
    auto* bank = gm->missionBankManager.Get();
    ASSERT_EQ(Level()->spawnAICar.size(), 4u);
    ASSERT_EQ(bank->carAiList.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        GameObject* car = bank->carAiList[k].Get();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->CompareTag("Police"));
        // Car k must stand within one unit of spawn point k, which ties the order of the car list
        // to the order of the spawn points.
        EXPECT_LT(glm::length(car->transform().position() - Level()->spawnAICar[k]->transform().position()), 1.0f);
        // The cars arrive with their engines off; it takes StartAiCar to switch them on.
        EXPECT_FALSE(car->GetComponent<engine::CarController>()->engineRunning());
    }
    bank->StartAiCar();
    for (auto& c : bank->carAiList) EXPECT_TRUE(c->GetComponent<engine::CarController>()->engineRunning());
    bank->StopAICar();
    for (auto& c : bank->carAiList) EXPECT_FALSE(c->GetComponent<engine::CarController>()->engineRunning());
}

TEST_F(MissionRules, TheRampCourseHidesTheHudPlaysItsIntroThenTheMiniGameCardWithoutACountdown) {
    StartMission(MissionType::MegaRamp);
    LevelManager* level = Level();
    ASSERT_TRUE(level->timeline);
    EXPECT_TRUE(level->timeline->isPlaying());
    Seconds(0.5);
    EXPECT_FALSE(hud->IsShown());
    UIAfterCutScene* card = hud->uiAfterCutScene.Get();
    ASSERT_TRUE(tw.StepUntil([&] { return card->gameObject()->activeSelf(); }, 60 * 10));
    EXPECT_FALSE(level->timeline->isPlaying());
    EXPECT_FALSE(manager->counting());
    // Its disable stops nothing, and nothing was running.
    manager->gameObject()->SetActive(false);
    EXPECT_FALSE(manager->counting());
}

TEST_F(MissionRules, AFinishCountsOnceAndOnlyWhileTheRideIsOn) {
    StartMission(MissionType::Shipper);
    auto* finish = Level()->endPos->GetComponent<EndShipPoint>();
    ASSERT_NE(finish, nullptr);
    GameStateManager::Pause();
    // The paused entry must not use the finish up: the same trigger still gives its win once the
    // ride is on, and the entry after that adds nothing.
    finish->OnTriggerEnter(BikeCollider());
    EXPECT_EQ(Wins(), 0u);
    GameStateManager::Play();
    finish->OnTriggerEnter(BikeCollider());
    finish->OnTriggerEnter(BikeCollider());
    EXPECT_EQ(Wins(), 1u);
}

TEST_F(MissionRules, TheDeathZoneFailsAMissionOnce) {
    StartMission(MissionType::ZigZag);
    // The death zone belongs to the city layout above the game manager, not to the level, so it is
    // looked up from there.
    auto* zone = gm->gameObject()->GetComponentInParent<BigCityLayout>()->gameObject()->FindChild("Zones/DeathZone");
    ASSERT_NE(zone, nullptr);
    auto* death = zone->GetComponent<DeathZone>();
    death->OnTriggerEnter(BikeCollider());
    death->OnTriggerEnter(BikeCollider());
    EXPECT_EQ(Fails(2), 1u);
}

TEST_F(MissionRules, ABrokenBikeFailsOnlyTheRobberMission) {
    StartMission(MissionType::RopeBank);
    GameStateManager::Play();
    bike->GetComponent<BikeHP>()->hp = 0;
    bike->GetComponent<BikeHP>()->BreakCarState();
    EXPECT_EQ(Fails(3), 1u);
    StartMission(MissionType::Shipper);
    GameStateManager::Play();
    bike->GetComponent<BikeHP>()->hp = 0;
    bike->GetComponent<BikeHP>()->BreakCarState();
    // The count carries over from the robbery, so a value still at 1 means the delivery added no
    // failure of its own. The crash popup opens instead.
    EXPECT_EQ(Fails(3), 1u);
    EXPECT_TRUE(hud->uICrash->gameObject()->activeSelf());
}

TEST_F(MissionRules, TheRobberysHitPointsAreTheMissionsAndTheBikeKeepsItsOwn) {
    // One row ends the robbery above the saved value and the other below it, so neither a gain nor
    // a loss may reach the save.
    const struct {
        int saved;    // the bike's hit points before the robbery
        int inRide;   // what the robbery leaves them at
    } rows[] = {{20, 60}, {90, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saved);
        UserDataManager::Instance();
        GameDataManager::Instance();
        const int id = UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::Car);
        UserDataManager::Instance()->SetCarHp(id, row.saved);
        StartMission(MissionType::RopeBank);
        BikeHP* hp = bike->GetComponent<BikeHP>();
        // The robbery starts at 100 whatever was saved, here 20 or 90.
        EXPECT_EQ(hp->hp, 100);
        hp->hp = row.inRide;
        // Out of the robbery, as its result screens and the pause screen leave it.
        UIInstance::Instance()->currentMission = MissionType::None;
        ASSERT_TRUE(tw.LoadScene("Garage"));
        EXPECT_EQ(UserDataManager::Instance()->GetCarHp(id), row.saved);
    }
    // In free ride the bike's hit points are saved as ever.
    const int id = UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::Car);
    // The same trip back to the garage without a mission does write the save, which shows that the
    // unchanged values above come from the robbery and not from a save that never happens.
    ASSERT_TRUE(tw.LoadScene("BigCity"));
    GameManager* city = GameManager::Instance();
    ASSERT_TRUE(tw.StepUntil([&] { return city->player.Get() != nullptr; }, 30));
    city->player->GetComponent<BikeHP>()->hp = 35;
    ASSERT_TRUE(tw.LoadScene("Garage"));
    EXPECT_EQ(UserDataManager::Instance()->GetCarHp(id), 35);
}

TEST_F(MissionRules, AFirstRobberyPlaysThePoliceCutSceneWithItsActorsThenItsCardLeadsToTheStart) {
    StartMission(MissionType::RopeBank, 0, true, /*wanted=*/false);
    EXPECT_EQ(PlayerPreb::FirstWanted(), 0);
    EXPECT_TRUE(gm->missionBankManager->opensWithCutScene);
    // The black fade, then the cut scene.
    Seconds(2.2);
    EXPECT_EQ(PlayerPreb::FirstWanted(), 1);
    EXPECT_EQ(gm->cutSceneType, CutSceneType::PoliceWanted);
    // The flag turned, but the mission still knows it opens with the cut scene: a bike placed
    // now opens no start panel of its own.
    EXPECT_TRUE(gm->missionBankManager->opensWithCutScene);
    // A second bike is loaded and placed by hand while the cut scene runs, to reach the placing
    // code after FirstWanted has already turned to 1.
    auto late = GameDataManager::Instance()->LoadMotor(
        [this](GameDataManager::MotorLoad& load) { gm->SpawnCarInMission(load); }, 0);
    ASSERT_TRUE(tw.StepUntil([&] { return late->isDone(); }, 60));
    tw.Step();
    EXPECT_FALSE(hud->uIStartMission->gameObject()->activeSelf());
    GameObject* actors = gm->policeCutscene.Get();
    ASSERT_NE(actors, nullptr);
    EXPECT_NE(actors->FindChild("Police_0"), nullptr);
    EXPECT_TRUE(gm->timeline->isPlaying());
    // The position is taken while the timeline is already playing, so the distance measured two
    // seconds later is the track's own movement.
    const Vector3 from = actors->FindChild("Police_0")->transform().position();
    Seconds(2.0);
    // The actor track drives the lead car.
    EXPECT_GT(glm::length(actors->FindChild("Police_0")->transform().position() - from), 1.0f);
    UIAfterCutScene* card = hud->uiAfterCutScene.Get();
    ASSERT_TRUE(tw.StepUntil([&] { return card->gameObject()->activeSelf(); }, 10 * 20, 0.05));
    EXPECT_EQ(card->txtName->text(), "VERONICA");
    Seconds(0.5);
    card->Click();
    ASSERT_TRUE(tw.StepUntil([&] { return hud->uIStartMission->gameObject()->activeSelf(); }, 5 * 20, 0.05));
    // By the time the start panel opens the actors are gone, but the clock is still not running;
    // it begins only once the start is through.
    EXPECT_FALSE(gm->policeCutscene);
    EXPECT_FALSE(manager->counting());
    ASSERT_TRUE(WaitForStart());
    EXPECT_TRUE(manager->counting());
}
