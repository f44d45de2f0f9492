/*
 * Checks how police cars pass between ordinary traffic and a chase. The fixture asks a small road
 * grid for four police cars around a parked bike, next to a GameManager and a star meter. A test
 * sets the star level in PlayerPreb and then starts the chase through the meter or switches a car
 * off and on. Each car's policeOn flag and GameManager::numberPoliceOn must then agree with the
 * stars, which therefore have to be set before the meter or a car acts.
 */
#include <gtest/gtest.h>

#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/PoliceCarAI.h"
#include "city/UIGamePlayManager.h"
#include "city/WantedStars.h"
#include "content/BikeTemplates.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/city/AIDriver.h"
#include "platform/city/RoadGrid.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiFactory.h"
#include "screens/UIInstance.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

class PoliceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ResetLayerCollisionMatrix();
        RegisterBikeTemplates();
        UserDataManager::Instance();
        ui = UiFactory::Canvas("UIInstance")->AddComponent<UIInstance>();
        auto* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({3000, 1, 3000});
        graph = MakeRoadGrid(6, 6, 60.0f);

        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject* canvas = UiFactory::Canvas("HUD");
        {
            Batch batch;
            hud = canvas->AddComponent<UIGamePlayManager>();
            meter = UiFactory::Node("wantedStars", canvas)->AddComponent<WantedStars>();
            hud->wantedStars = meter;
        }
        GameObject* trafficObj = GameObject::Create("Traffic");
        // Stays inactive while the counts, radii, road graph, callback and player are set, and is
        // switched on last, so that the first cars it sends out already meet all of them.
        trafficObj->SetActive(false);
        traffic = trafficObj->AddComponent<TrafficSystem>();
        traffic->civilianCount = 2;
        traffic->policeCount = 4;
        traffic->spawnRadiusMin = 20.0f;
        traffic->spawnRadiusMax = 100.0f;
        traffic->SetRoadGraph(&graph);
        // Gives a police car its PoliceCarAI when the traffic first enables it. The GetComponent
        // check keeps a car that is enabled again from getting a second one.
        traffic->onVehicleEnabled.Subscribe(gm, [](GameObject* car) {
            if (car && car->CompareTag("Police") && !car->GetComponent<PoliceCarAI>()) car->AddComponent<PoliceCarAI>();
        });
        gm->trafficComponent = trafficObj;
        bike = SpawnBike(0, {150, 0, 150})->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>();
        gm->player = bike;
        traffic->SetPlayerTransform(&bike->transform());
        trafficObj->SetActive(true);
        tw.StepFrames(60, 0.02);
    }
    int Chasing() {
        int n = 0;
        for (PoliceCarAI* car : PoliceCarAI::TrafficPoliceCars()) n += car->policeOn ? 1 : 0;
        return n;
    }

    testing_support::DataTestWorld tw;
    UIInstance* ui = nullptr;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    WantedStars* meter = nullptr;
    TrafficSystem* traffic = nullptr;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;
    RoadGraph graph;
};

}  // namespace

TEST_F(PoliceTest, OneChasingCarPerStarAndTheRestStayInTraffic) {
    // Three cars are the least that prove the limit: two chase and one is left over.
    ASSERT_GE(PoliceCarAI::TrafficPoliceCars().size(), 3u);
    PlayerPreb::SetWantedStars(2);
    meter->PoliceCarOn();
    EXPECT_TRUE(gm->isPoliceStarChase);
    EXPECT_EQ(gm->numberPoliceOn, 2);
    EXPECT_EQ(Chasing(), 2);
    for (PoliceCarAI* car : PoliceCarAI::TrafficPoliceCars()) {
        if (!car->policeOn) continue;
        auto* ai = car->GetComponent<AIDriver>();
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(ai->enabled());
        EXPECT_EQ(ai->mode(), AIDriver::Mode::Chase);
        // The two drivers exclude each other: while AIDriver chases, TrafficVehicle must not be
        // driving.
        EXPECT_FALSE(car->GetComponent<TrafficVehicle>()->driving());
    }
    // A third police car the traffic sends out while two chase stays in traffic.
    meter->ActiveNumberOfPoliceCar();
    EXPECT_EQ(gm->numberPoliceOn, 2);

    // A chasing car the traffic switches off is sent back and the count drops.
    for (PoliceCarAI* car : PoliceCarAI::TrafficPoliceCars())
        if (car->policeOn) {
            // The loop ends after one car, so the count falls from 2 to exactly 1.
            car->gameObject()->SetActive(false);
            break;
        }
    EXPECT_EQ(gm->numberPoliceOn, 1);

    meter->PoliceCarOff();
    EXPECT_EQ(gm->numberPoliceOn, 0);
    EXPECT_EQ(Chasing(), 0);
    EXPECT_FALSE(meter->isMax);
}

TEST_F(PoliceTest, ACarSentOutDuringAChaseJoinsItAfterTheDelayUpToTheStars) {
    PlayerPreb::SetWantedStars(5);
    // Set directly instead of through PoliceCarOn(), so no car is chasing yet and the only way in
    // is being switched on.
    gm->isPoliceStarChase = true;
    const auto cars = PoliceCarAI::TrafficPoliceCars();
    ASSERT_FALSE(cars.empty());
    PoliceCarAI* car = cars.front();
    car->gameObject()->SetActive(false);
    car->gameObject()->SetActive(true);
    // One second is still inside the delay and 1.6 s in all is past it.
    tw.StepSeconds(1.0, 0.02);
    EXPECT_FALSE(car->policeOn);
    tw.StepSeconds(0.6, 0.02);
    EXPECT_TRUE(car->policeOn);
    EXPECT_EQ(gm->numberPoliceOn, 1);
}
