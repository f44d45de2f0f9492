/*
 * Loads the whole big city scene into a test world and checks what stands in it: named objects,
 * cameras, post overrides, batched static meshes, cut scenes, traffic and the minimap. The fixture
 * loads the scene afresh for each test and hands over the BigCityLayout that Current() gives once
 * the load is done, so the tests reach parts of the city either through that layout or by object
 * path. Expected numbers come partly from the parsed CityData and partly from fixed limits. Tests
 * that need movement step simulated time first, since positions, cut-scene ends and traffic counts
 * only mean something after those steps.
 */
#include <gtest/gtest.h>

#include "content/BigCityScene.h"
#include "content/Content.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/Timeline.h"
#include "platform/city/Minimap.h"
#include "platform/city/RoadGraph.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessing.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct CityFixture : ::testing::Test {
    testing_support::TestWorld tw;
    BigCityLayout* city = nullptr;
    void SetUp() override {
        RegisterAllContent();
        // The bare city: the bike on its start point, without the city controller.
        SetBigCityBikePlacer(nullptr);
        // The load has to come before Current() is read, and both are fatal checks, so no test
        // body runs with a null city.
        ASSERT_TRUE(tw.LoadScene(kBigCitySceneName));
        city = BigCityLayout::Current();
        ASSERT_NE(city, nullptr);
    }
};

}  // namespace

TEST_F(CityFixture, PlacedThingsAreFoundByTheirPaths) {
    const CityData& c = *city->data;
    for (size_t i = 0; i < c.garages.size(); ++i) {
        const std::string n = std::to_string(i);
        ASSERT_NE(GameObject::Find("BigCity/SpawManager/garaPos/garaPos_" + n), nullptr) << n;
        GameObject* door = GameObject::Find("BigCity/Doors/Door_" + n);
        ASSERT_NE(door, nullptr);
        ASSERT_NE(door->FindChild("door"), nullptr);
        // The door child is compared in world space, so the height of its Door_ parent counts as
        // well as its own offset.
        EXPECT_NEAR(door->FindChild("door")->transform().position().y, c.garages[i].moveY, 1e-4f);
    }
    EXPECT_EQ(city->wordPos.size(), c.letters.size());
    EXPECT_EQ(GameObject::Find("BigCity/collectItems/Money")->children().size(), 41u);
    for (const char* p : {"BigCity/collectItems/Gem/Gem_0", "BigCity/collectItems/Nitro/Nitro_0",
                          "BigCity/collectItems/FixPoint/FixPoint_0", "BigCity/Zones/CutSceneZone", "BigCity/Zones/DeathZone",
                          "BigCity/Cameras/camGame", "BigCity/PostVolume", "BigCity/Canvas/MiniMap", "BigCity/Canvas/HUD",
                          "BigCity/GirlSpawns/GirlSpawn_0", "BigCity/PoliceSpawns/PoliceSpawn_0",
                          "BigCity/ArrowSpeed/ArrowSpeed_0", "BigCity/Obstacles/Obstacle_0", "BigCity/Dock/Boat"})
        EXPECT_NE(GameObject::Find(p), nullptr) << p;
    // Switched off until their flows switch them on.
    for (const char* name : {"vitrualCamera", "virtualCamera", "dockCam", "policeCam"}) {
        // A name absent from the map makes at() throw, which fails the test too; the fatal check
        // covers a name that is present but holds no object.
        ASSERT_TRUE(city->cameras.at(name)) << name;
        EXPECT_FALSE(city->cameras.at(name)->activeSelf()) << name;
    }
    EXPECT_FALSE(city->timeline->gameObject()->activeSelf());
    EXPECT_FALSE(city->girlPos->activeSelf());
    // suggestMission by MissionType value: RopeBank 2 .. ZigZag 6.
    ASSERT_EQ(city->suggestMission.size(), 7u);
    // The list is indexed by the enum's value, so seven slots are needed to reach index 6, and
    // slot 0 stays empty because the mission types start at 2. The fatal size check above keeps
    // these lookups in range.
    EXPECT_FALSE(city->suggestMission[0]);
    EXPECT_EQ(city->suggestMission[4]->name(), "Mission_Rada");
    EXPECT_EQ(city->suggestMission[6]->name(), "Mission_ZigZag");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("ArrowSpeed").size(), c.boostPads.size());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Obstacle").size(), c.obstacles.size());
    // The post overrides the city's users look up.
    LensDistortion* lens = nullptr;
    ColorAdjustments* colour = nullptr;
    EXPECT_TRUE(city->volume->sharedProfile->TryGet(lens));
    EXPECT_TRUE(city->volume->sharedProfile->TryGet(colour));
    EXPECT_TRUE(city->volume->sharedProfile->Has<ChromaticAberration>());
    EXPECT_TRUE(city->volume->sharedProfile->Has<Vignette>());
    // The overrides must exist in the profile and yet resolve to no effect, so finding them above
    // doesn't mean they are active.
    EXPECT_FALSE(PostProcessSettings::Resolve().AnyEffect()) << "nothing on until a flow switches it on";
}

TEST_F(CityFixture, StaticCityIsBatchedIntoFewDrawsAndColliders) {
    const auto& s = city->staticStats;
    // Two bounds together show the merging: more than 300 source meshes have to end up in fewer
    // than 200 batches. The loop below then counts enabled renderers, so a source mesh left
    // drawing beside its batch would break the equality.
    EXPECT_GT(s.sourceMeshes, 300);
    EXPECT_LT(s.batches, 200);
    EXPECT_LT(s.colliders, 150);
    int drawn = 0;
    for (MeshRenderer* r : GameObject::Find("BigCity/Static")->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) ++drawn;
    EXPECT_EQ(drawn, s.batches);
    // Roads and buildings answer rays on their layers (what the girl placer tells apart).
    RaycastHit hit;
    const Vector3 spawn = city->data->spawnPosition;
    // Ahead of the bike, on the same lane.
    ASSERT_TRUE(Physics::Raycast(spawn + Vector3(0, 20, 30), {0, -1, 0}, hit, 40.0f));
    EXPECT_EQ(hit.collider->gameObject()->layer(), kCityRoadLayer);
    const auto& b = city->data->blocks;
    for (auto& blk : b)
        if (!blk.buildings.empty()) {
            const Rect& f = blk.buildings[0].rect;
            // The footprint is a flat Rect, so its centre's y is used as world z. From a height of
            // 300 a 400 long ray reaches down to -100, and the first hit is the roof.
            ASSERT_TRUE(Physics::Raycast({f.center().x, 300, f.center().y}, {0, -1, 0}, hit, 400.0f));
            EXPECT_EQ(hit.collider->gameObject()->layer(), kCityBuildingLayer);
            break;
        }
}

TEST_F(CityFixture, TheBikeStandsOnTheStreetAndTheMinimapFollowsIt) {
    ASSERT_TRUE(city->bike);
    // Three seconds let the bike settle under physics, so a bike that sinks through the road would
    // show in the height bounds below.
    tw.StepSeconds(3.0);
    const Vector3 p = city->bike->transform().position();
    EXPECT_NEAR(p.x, city->data->spawnPosition.x, 1.0f);
    EXPECT_GT(p.y, -0.1f) << "resting on the road, not through it";
    EXPECT_LT(p.y, 1.5f);
    ASSERT_TRUE(city->miniMap);
    ASSERT_NE(city->miniMap->followTarget(), nullptr);
    EXPECT_NEAR(city->miniMap->viewCentre().z, p.z, 1.0f);
}

TEST_F(CityFixture, CutScenesPlayOnTheTimelineAndEndOnce) {
    PlayableDirector* d = city->timeline.Get();
    int ends = 0;
    d->endSignal.Subscribe([&] { ++ends; });
    d->gameObject()->SetActive(true);
    d->Play(city->playableDock);
    tw.StepSeconds(1.0);
    GameObject* cam = d->gameObject()->FindChild("CutSceneCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->activeSelf());
    auto* brain = city->camGame->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera(), cam->GetComponent<VirtualCamera>()) << "the cut-scene view takes over camGame";
    // Together with the first second this makes 8 seconds, by which the dock scene must have ended
    // exactly once; a repeated end signal would raise the counter above 1.
    tw.StepSeconds(7.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(cam->activeSelf());
    // The brain gets one more step after the cut-scene camera goes off, and only then is its
    // choice of camera read.
    tw.Step();
    EXPECT_NE(brain->ActiveVirtualCamera(), cam->GetComponent<VirtualCamera>()) << "back to the bike's camera";
    // The police actors' template is found by the names its tracks bind.
    GameObject* actors = Templates::Instantiate(kPoliceCutsceneTemplate);
    ASSERT_NE(actors, nullptr);
    EXPECT_EQ(actors->name(), "policeCutscene");
    d->Play(city->playableWanted);
    EXPECT_FALSE(tw.log().Contains("finds no"));
    tw.StepSeconds(6.5);
    // The counter carries on from the dock scene, so 2 means one end for each of the two plays.
    EXPECT_EQ(ends, 2);
    EXPECT_GT(actors->FindChild("Police_0")->transform().position().x, -320.0f);
}

TEST_F(CityFixture, TrafficDrivesTheCityLanesAroundTheBikeAndPoliceShowOnTheMinimap) {
    TrafficSystem* traffic = city->traffic.Get();
    ASSERT_NE(traffic, nullptr);
    EXPECT_TRUE(traffic->gameObject()->activeSelf()) << "switched on once the bike is placed";
    tw.StepSeconds(10.0);
    // The pool is out, but for a car that may be between recycling and its next spawn.
    EXPECT_GE(traffic->drivingCount(), 22);
    EXPECT_LE(traffic->drivingCount(), 25);
    EXPECT_GE(traffic->activePoliceCount(), 3);
    EXPECT_LE(traffic->activePoliceCount(), 5);
    const Vector3 bike = city->bike->transform().position();
    for (TrafficVehicle* v : traffic->vehicles()) {
        const Vector3 p = v->transform().position();
        const LanePoint lp = city->roadGraph->Nearest(p);
        ASSERT_TRUE(lp.valid());
        EXPECT_LT(lp.offset, 6.0f) << "on a lane, not in a building or a park";
        // The 40 on top of the recycle radius is slack for vehicles that are past the radius at
        // the moment of the check.
        EXPECT_LT(glm::length(p - bike), traffic->recycleRadius + 40.0f) << "around the player";
        EXPECT_GT(p.y, -1.0f);
    }
    std::vector<MinimapDot> dots;
    ASSERT_TRUE(city->miniMap->dotSource);
    city->miniMap->dotSource(dots);
    // The vector starts empty, so its size is what the source added: one dot for each active
    // police car and none for ordinary traffic.
    EXPECT_EQ(dots.size(), static_cast<size_t>(traffic->activePoliceCount()));
}
