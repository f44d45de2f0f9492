#include <gtest/gtest.h>

#include "content/BigCityScene.h"
#include "content/Content.h"
#include "platform/city/CarController.h"
#include "platform/city/RoadGraph.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(BigCityTraffic, TheCityDrivesItsTrafficAroundThePlacedBike) {
    RegisterAllContent();
    // The bare city: the bike on its start point, without the city controller.
    SetBigCityBikePlacer(nullptr);
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(kBigCitySceneName));
    BigCityLayout* city = BigCityLayout::Current();
    ASSERT_NE(city, nullptr);
    TrafficSystem* traffic = city->traffic.Get();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->gameObject(), GameObject::Find("BigCity/trafficComponent"));
    EXPECT_EQ(traffic->roadGraph(), city->roadGraph.get());
    ASSERT_TRUE(city->bike);
    EXPECT_EQ(traffic->playerTransform(), &city->bike->transform());  // the placed bike, and switched on
    EXPECT_TRUE(traffic->gameObject()->activeSelf());
    tw.StepSeconds(10.0, 0.02);
    EXPECT_GE(traffic->drivingCount(), 20);
    EXPECT_GE(traffic->activePoliceCount(), 3);  // one may be between recycling and its next spawn
    int moving = 0;
    for (auto* v : traffic->vehicles()) {
        EXPECT_EQ(v->gameObject()->tag(), v->isPolice() ? "Police" : "Traffic");
        // On the city's lanes (or crossing between them at a junction), upright.
        EXPECT_LT(city->roadGraph->Nearest(v->transform().position()).offset, 8.0f) << v->gameObject()->name();
        EXPECT_GT(v->transform().up().y, 0.9f);
        moving += v->controller()->speed() > 5.0f ? 1 : 0;
    }
    EXPECT_GE(moving, 8);
}
