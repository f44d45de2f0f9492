// Each mission type's start in the city: the manager switched on, its level built, the bike at
// the level's start, pickups gone and the pause button hidden.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "city/DirectionArrow.h"
#include "platform/anim/Timeline.h"

using engine::GameObject;

class MissionStart : public MissionFixture {};

TEST_F(MissionStart, EveryTypeBuildsItsLevelAndPlacesTheBikeAtItsStart) {
    for (MissionType type : {MissionType::RopeBank, MissionType::Shipper, MissionType::Rada, MissionType::MegaRamp,
                             MissionType::ZigZag}) {
        SCOPED_TRACE(game_types::Name(type));
        StartMission(type, 0);
        ASSERT_NE(Level(), nullptr);
        EXPECT_TRUE(On(manager->gameObject()));
        for (MissionType other : {MissionType::RopeBank, MissionType::Shipper, MissionType::Rada,
                                  MissionType::MegaRamp, MissionType::ZigZag})
            if (other != type) {
                EXPECT_FALSE(gm->MissionManagerOf(other)->gameObject()->activeSelf());
            }
        GameObject* start = Level()->startPos.Get();
        ASSERT_NE(start, nullptr);
        EXPECT_LT(glm::length(bike->transform().position() - start->transform().position()), 1.0f);
        tw.StepFrames(2);
        EXPECT_EQ(gm->collectItems.Get(), nullptr);
        EXPECT_FALSE(hud->btnPause->activeSelf());
        EXPECT_FALSE(manager->counting());
    }
}
