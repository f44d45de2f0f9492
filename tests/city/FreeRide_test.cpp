// The free ride end to end in "BigCity", with the game's content: the city controller, the HUD,
// the popups, the traffic and the bike, stepped headless on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "base/GameStateManager.h"
#include "bike/BikeHP.h"
#include "bike/BikeSeams.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/CityZones.h"
#include "city/CollectItem.h"
#include "city/GameManager.h"
#include "city/ItemLetter.h"
#include "city/PoliceCarAI.h"
#include "city/UIGamePlayManager.h"
#include "city/WantedStars.h"
#include "content/BigCityScene.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/anim/Timeline.h"
#include "platform/render/Camera.h"
#include "platform/assets/Resources.h"
#include "platform/city/Minimap.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "screens/RideOverlays.h"
#include "screens/UICrash.h"
#include "screens/UIInstance.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

// Brings up the whole city for each test and steps it by hand. The pointers are null until
// EnterCity has run and become stale when the city reloads or the bike is replaced, so the tests
// that cause this fetch the new objects themselves.
class FreeRideTest : public ::testing::Test {
protected:
    FreeRideTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    ~FreeRideTest() override {
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    // Enters the city as a returning player (or for the very first time) and waits for the bike.
    void EnterCity(bool firstVisit = false) {
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(firstVisit ? 0 : 1);
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        hud = UIGamePlayManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        bike = gm->player.Get();
    }
    void Seconds(double s) { tw.StepSeconds(s, 0.05); }
    int Coins() { return UserDataManager::Instance()->GetUserCoin(); }
    BikeHP* Hp() { return bike->GetComponent<BikeHP>(); }
    // Needs every parent to be active as well, and counts a null component as not shown.
    bool Shown(Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(FreeRideTest, FirstVisitPlaysTheSponsorCutSceneThenItsCardThenTheHud) {
    EnterCity(/*firstVisit=*/true);
    // The flag was written as 0 just before the load and already reads 1 here, so the first visit
    // is marked as used when the city starts and not when the cut scene ends.
    EXPECT_EQ(PlayerPreb::FirstTimeOpenGame(), 1);
    EXPECT_EQ(gm->cutSceneType, CutSceneType::DemoCarFirstOpen);
    ASSERT_TRUE(gm->timeline);
    EXPECT_TRUE(gm->timeline->gameObject()->activeSelf());
    UIAfterCutScene* card = hud->uiAfterCutScene.Get();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(tw.StepUntil([&] { return card->gameObject()->activeSelf(); }, 60 * 30));
    EXPECT_FALSE(gm->timeline->gameObject()->activeSelf());
    EXPECT_EQ(UiDriver::PlainTextOf("BigCity/Canvas/HUD/uiAfterCutScene/txtName"), "MIYUKI");
    // The HUD may be switched on by now as long as it is still faded; the check fails only if it
    // is shown with an alpha above 0.5.
    EXPECT_FALSE(hud->IsShown() && hud->gameUi->alpha > 0.5f);
    Seconds(0.5);  // the black layer clears
    ASSERT_TRUE(UiDriver::Press("BigCity/Canvas/HUD/uiAfterCutScene/story"));
    // Leaves time for the card to close and the HUD to fade in before its alpha is read.
    Seconds(3.0);
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_TRUE(hud->IsShown());
    EXPECT_GT(hud->gameUi->alpha, 0.9f);
    EXPECT_TRUE(hud->missionShowCall.IsRunning()) << "the card starts the mission-offer countdown";
    // The city camera is back behind the bike, not left at the cut scene's last shot.
    engine::Camera* cam = BigCityLayout::Current()->camGame.Get();
    ASSERT_NE(cam, nullptr);
    // The limit is loose because the camera trails the bike; it only has to tell a following
    // camera from one left elsewhere.
    EXPECT_LT(glm::length(cam->transform().position() - bike->transform().position()), 15.0f);
}

TEST_F(FreeRideTest, ReturningRiderStartsAtTheGarageDoorWithTrafficLettersAndTheHud) {
    PlayerPreb::SetGaraChoose(1);
    EnterCity();
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
    BigCityLayout* city = BigCityLayout::Current();
    ASSERT_GT(city->garaPos.size(), 1u);
    EXPECT_LT(glm::length(bike->transform().position() - city->garaPos[1]->transform().position()), 0.5f);
    EXPECT_EQ(city->bike.Get(), bike->gameObject());
    EXPECT_TRUE(gm->trafficComponent->activeSelf());
    // The map follows the bike's Rotator part and not its root object, so whatever sets the target
    // must pass that part.
    EXPECT_EQ(city->miniMap->followTarget(), bike->bikeReferences.Rotator.Get());
    EXPECT_FALSE(FindObjectsOfType<ItemLetter>().empty());
    Seconds(1.0);
    EXPECT_TRUE(hud->IsShown());
    EXPECT_GT(hud->gameUi->alpha, 0.9f);
    EXPECT_TRUE(hud->currencyManager->activeSelf());
}

TEST_F(FreeRideTest, AGarageDoorOutsideTheCityStartsTheBikeAtTheFirstDoor) {
    // 57 is not a door of the city, as a stale save might hold. The city must fall back to door 0
    // and log the number it refused, instead of indexing past the list.
    PlayerPreb::SetGaraChoose(57);
    EnterCity();
    BigCityLayout* city = BigCityLayout::Current();
    EXPECT_LT(glm::length(bike->transform().position() - city->garaPos[0]->transform().position()), 0.5f);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "garage door 57 is not in the city"));
}

TEST_F(FreeRideTest, OffencesRaiseStarsThePoliceChaseAndFiveStarsPayOnce) {
    EnterCity();
    WantedStars* meter = hud->wantedStars.Get();
    ASSERT_NE(meter, nullptr);
    for (int i = 0; i < 10; ++i) RideSeams::countOffence();
    EXPECT_EQ(PlayerPreb::WantedStars(), 0) << "the first 10 s count nothing";
    Seconds(10.5);
    // The same ten offences that counted nothing before now give one star, so those from the first
    // 10 s were dropped and not saved up.
    for (int i = 0; i < 10; ++i) RideSeams::countOffence();
    EXPECT_EQ(PlayerPreb::WantedStars(), 1);
    EXPECT_TRUE(gm->isPoliceStarChase);
    Seconds(3.0);
    // The number of chasing cars is held to the number of stars: at most one here, and at most
    // five at the end.
    EXPECT_LE(gm->numberPoliceOn, 1);
    const int coins = Coins();
    // The coins were read just before this, so the 3000 can only be the five-star payment. The
    // twenty further offences below find the meter already full and must not pay again.
    for (int i = 0; i < 60; ++i) RideSeams::countOffence();
    EXPECT_EQ(PlayerPreb::WantedStars(), 5);
    Seconds(3.0);
    EXPECT_EQ(Coins(), coins + 3000);
    for (int i = 0; i < 20; ++i) RideSeams::countOffence();
    Seconds(3.0);
    EXPECT_EQ(Coins(), coins + 3000);
    EXPECT_LE(gm->numberPoliceOn, 5);
}

TEST_F(FreeRideTest, ABrokenBikeOpensOneCrashPopupAndCoinsRepairIt) {
    EnterCity();
    Seconds(1.5);
    // With 1 hp left the first hit breaks the bike. The second reaches a bike that is already
    // broken and must change nothing.
    Hp()->hp = 1;
    Hp()->TakeHit("Obstacle", 0.5f);
    Hp()->TakeHit("Obstacle", 0.5f);
    EXPECT_TRUE(gm->isCarBreak);
    UICrash* crash = hud->uICrash.Get();
    // The broken flag is set at once, but the popup is given a second to open. Below five stars it
    // must be the crash popup and not the fine.
    Seconds(1.0);
    EXPECT_TRUE(Shown(crash));
    EXPECT_FALSE(Shown(hud->uITrafficFine.Get()));
    const int coins = Coins();
    crash->ClickCoin();
    crash->ClickCoin();  // a second press pays nothing
    // No step runs after the two clicks, so payment, repair and the HUD's text must all be done
    // within the first one. Exactly one price is gone: two would mean the second click also paid.
    EXPECT_EQ(Coins(), coins - crash->coin);
    EXPECT_FALSE(gm->isCarBreak);
    EXPECT_EQ(Hp()->hp, 100);
    EXPECT_EQ(UiDriver::PlainTextOf("BigCity/Canvas/HUD/gameUi/uICarHeal/hp"), "100%");
}

TEST_F(FreeRideTest, AtFiveStarsABrokenBikeOpensTheFineAndPayingClearsTheChase) {
    // Saved before the city loads, so the chase starts from the stored stars with no offence
    // committed in this ride.
    PlayerPreb::SetWantedStars(5);
    EnterCity();
    Seconds(12.0);
    EXPECT_TRUE(gm->isPoliceStarChase);
    Hp()->hp = 1;
    Hp()->TakeHit("Obstacle", 0.5f);
    Seconds(1.0);
    UITrafficFine* fine = hud->uITrafficFine.Get();
    EXPECT_TRUE(Shown(fine));
    EXPECT_FALSE(Shown(hud->uICrash.Get()));
    EXPECT_FALSE(fine->btnX->activeSelf()) << "no way around the fine at five stars";
    UserDataManager::Instance()->SetUserCoin(5000);
    auto* traffic = gm->trafficComponent->GetComponent<TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    // Taken while cars are out chasing, so it is the size to compare with once they have gone
    // back. A smaller pool afterwards would mean lost cars, a larger one cars entered twice.
    const size_t pool = traffic->pool().size();
    ASSERT_GT(gm->numberPoliceOn, 0) << "the police chase before the fine";
    const int coins = Coins();
    fine->ClickCoin();
    // Read straight after the click with no step between, so stars, chase, police count and broken
    // flag must all be cleared together by the payment.
    EXPECT_EQ(Coins(), coins - fine->coin);
    EXPECT_EQ(PlayerPreb::WantedStars(), 0);
    EXPECT_FALSE(gm->isPoliceStarChase);
    EXPECT_EQ(gm->numberPoliceOn, 0);
    EXPECT_FALSE(gm->isCarBreak);
    for (PoliceCarAI* car : PoliceCarAI::TrafficPoliceCars()) EXPECT_FALSE(car->policeOn);
    // The cars that chased go back to the traffic: the pool is as big as before.
    EXPECT_EQ(traffic->pool().size(), pool);
    // Five more seconds of traffic would bring out a car that is returned late or returned a
    // second time.
    Seconds(5.0);
    EXPECT_EQ(traffic->pool().size(), pool);
    EXPECT_EQ(traffic->drivingCount(), static_cast<int>(traffic->vehicles().size())) << "the traffic drives every car";
}

TEST_F(FreeRideTest, FallingIntoTheDeathZoneReloadsTheCityThroughReviceCheckPointOnce) {
    EnterCity();
    GameObject* zone = GameObject::Find("BigCity/Zones/DeathZone");
    ASSERT_NE(zone, nullptr);
    std::vector<GameState> states;
    // Records each new state until the test ends. The event is static and its handler writes to a
    // local vector, so the destructor must unsubscribe. It is declared after states and is
    // therefore destroyed before it. The handler keeps this object's address, so a Listen must not
    // be copied or moved.
    struct Listen {
        std::vector<GameState>& out;
        uint64_t id = GameStateManager::OnGameStateChanged.Subscribe(
            [this](GameState s, GameState, const std::any&) { out.push_back(s); });
        ~Listen() { GameStateManager::OnGameStateChanged.Unsubscribe(id); }
    } listen{states};
    // This Ref turns false when the first manager is destroyed. Together with a non-null
    // Instance() it proves a real reload, which comparing addresses could not, as a new object may
    // get the old address.
    Ref<GameManager> old(gm);
    // Off the edge of the world: the body jumps (the bike's ground snap works on the body's pose).
    bike->bikeReferences.BikeRb->MovePosition(zone->transform().position());
    bike->transform().SetPosition(zone->transform().position());
    ASSERT_TRUE(tw.StepUntil([&] { return !states.empty(); }, 200));
    EXPECT_EQ(std::count(states.begin(), states.end(), GameState::ReviceCheckPoint), 1);
    const bool reloaded = tw.StepUntil([&] { return GameManager::Instance() && !old; }, 600);
    ASSERT_TRUE(reloaded);
    tw.StepFrames(3);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
    // Counted again after the reload, since a zone that fired twice while the bike was falling
    // might show only now.
    EXPECT_EQ(std::count(states.begin(), states.end(), GameState::ReviceCheckPoint), 1);
}

TEST_F(FreeRideTest, TheCityInterstitialCountdownFiresAfter111RealSecondsThen61) {
    EnterCity();
    hud->StopCountDownShowCall();  // no mission offer (and its reload) in the 70 s of ride
    UIShowInterInCity* panel = hud->uIShowInterInCity.Get();
    ASSERT_NE(panel, nullptr);
    // Real time runs on while the game is frozen.
    Time::SetTimeScale(0.0f);
    // The two waits bracket the limit: at 110.5 s the panel must still be hidden, and at 111.5 s
    // it must be open.
    Seconds(110.5);
    EXPECT_FALSE(Shown(panel));
    Seconds(1.0);
    EXPECT_TRUE(Shown(panel));
    EXPECT_TRUE(UIInstance::Instance()->isInterCityNext);
    Time::SetTimeScale(1.0f);
    Seconds(6.5);  // the panel's own five-second count, then the ad and the next wait
    EXPECT_FALSE(Shown(panel));
    // By now 118 s have passed, so this ends at 178 s with the panel hidden, and the next wait at
    // 179.5 s with it open. A 61 s countdown therefore starts between 117 s and 118.5 s, after the
    // panel and the ad, and not when the panel opened at 111 s.
    Seconds(60.0);
    EXPECT_FALSE(Shown(panel));
    Seconds(1.5);
    EXPECT_TRUE(Shown(panel));
}

TEST_F(FreeRideTest, RespawnReplacesTheBikeWithItsRigAndRebindsTheCity) {
    EnterCity();
    Seconds(1.0);
    // Refs turn false when their objects are destroyed. The camera rig is held separately because
    // it must go along with the bike; one left behind would stay in the scene beside the new
    // bike's rig.
    Ref<GameObject> oldBike(bike->gameObject());
    Ref<GameObject> oldRig = bike->bikeReferences.cameraController;
    ASSERT_TRUE(oldRig);
    const Vector3 at = bike->transform().position();
    ASSERT_TRUE(UiDriver::Press("BigCity/Canvas/HUD/gameUi/btnRespawn"));
    tw.StepFrames(2);
    EXPECT_FALSE(oldBike);
    EXPECT_FALSE(oldRig);
    auto* fresh = gm->player.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_LT(glm::length(fresh->transform().position() - at), 2.0f);
    // The map, the traffic and the layout each keep their own link to the bike. One that was not
    // renewed would still point at the destroyed bike, so all three are checked. Code that adds
    // another such link has to renew it on respawn too.
    EXPECT_EQ(BigCityLayout::Current()->miniMap->followTarget(), fresh->bikeReferences.Rotator.Get());
    EXPECT_EQ(BigCityLayout::Current()->traffic->playerTransform(), &fresh->transform());
    EXPECT_EQ(BigCityLayout::Current()->bike.Get(), fresh->gameObject());
}
