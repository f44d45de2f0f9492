#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/city/AIDriver.h"
#include "platform/city/CarController.h"
#include "platform/city/LaneDriver.h"
#include "platform/city/PathDrawer.h"
#include "platform/city/RoadGraph.h"
#include "platform/city/RoadGrid.h"
#include "platform/city/TrafficCars.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Drivers and the traffic system are given the address of `graph`, so a test may fill or replace
// its contents after handing it out.
class DrivingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ResetLayerCollisionMatrix();
        auto* g = GameObject::Create("Ground");
        // The box is 1 high, so its top face lies at y = 0, the height the road points use.
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    }
    // `at` is a point on the road surface; the car is lifted by its rest height so that it starts
    // on its wheels. `heading` must not be zero, as a rotation is made from it.
    CarController* Car(const Vector3& at, const Vector3& heading, bool withDriver) {
        GameObject* g = BuildTrafficCar(false, 1, palette);
        auto* c = g->GetComponent<CarController>();
        c->Teleport(at + Vector3(0, kCarRestHeight, 0), Quat::LookRotation(heading));
        if (withDriver) g->AddComponent<AIDriver>()->SetRoadGraph(&graph);
        return c;
    }
    // Rounds to whole steps of 0.02 s, because the float division can land just under a whole
    // number and a plain cast would then lose a step. Seconds(0.02f) is exactly one step.
    void Seconds(float s) { tw.StepFrames(static_cast<int>(std::lround(s / 0.02f)), 0.02); }
    // Distance on the ground plane; height is left out, so a body's centre can be compared with a
    // point on the road.
    static float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    testing_support::TestWorld tw;
    CarPalette palette = CarPalette::Make();
    RoadGraph graph;
};

// 40 straight, a quarter turn right of radius 30, then 60 straight (heading +X at the end).
std::vector<Vector3> CurvedLane() {
    std::vector<Vector3> pts{{0, 0, 0}, {0, 0, 40}};
    // Starts at 5 because the point for 0 degrees, (0, 0, 40), is already in the list. The
    // circle's centre is (30, 40), so 90 degrees gives (30, 0, 70), where the last straight
    // begins.
    for (int deg = 5; deg <= 90; deg += 5) {
        const float a = static_cast<float>(deg) * Mathf::Deg2Rad;
        pts.push_back({30.0f - 30.0f * std::cos(a), 0.0f, 40.0f + 30.0f * std::sin(a)});
    }
    pts.push_back({90, 0, 70});
    return pts;
}

}  // namespace

TEST_F(DrivingTest, FollowsACurvedLaneAndStopsBehindAStoppedCar) {
    graph.AddLane(1, CurvedLane(), {});
    std::string error;
    ASSERT_TRUE(graph.Finish(error)) << error;
    const int lane = graph.LaneIndex(1);
    // Parked on the last straight, 10 before the lane's end, so the car has to come through the
    // turn before it meets it.
    auto* parked = Car({80, 0, 70}, {1, 0, 0}, false);
    parked->brakeInput = 1.0f;
    auto* car = Car({0, 0, 0}, {0, 0, 1}, true);
    float worst = 0.0f, fastest = 0.0f;
    for (int i = 0; i < 1500; ++i) {
        Seconds(0.02f);
        // The first second is left out, while the car settles and pulls away. After that the worst
        // distance from the lane is kept, so one wide moment in the turn fails the test.
        if (i > 50) worst = std::max(worst, graph.NearestOnLane(lane, car->transform().position()).offset);
        fastest = std::max(fastest, car->forwardSpeed());
    }
    EXPECT_LT(worst, 1.0f);               // held its lane through the turn
    EXPECT_GT(fastest, 9.0f);             // at about the lane's 12 units/s where it could
    EXPECT_LT(std::abs(car->forwardSpeed()), 0.3f);
    // Positions are car centres; half a length of each car, one length in all, comes off to leave
    // the space between bumpers.
    const float gap = Flat(parked->transform().position(), car->transform().position()) - kCarLength;
    EXPECT_GT(gap, 0.8f);  // behind it, bumpers apart
    EXPECT_LT(gap, 4.0f);
    EXPECT_LT(car->transform().position().x, parked->transform().position().x);
    EXPECT_LT(Vec3::Distance(parked->transform().position(), Vector3(80, kCarRestHeight, 70)), 0.3f);  // not pushed
}

TEST_F(DrivingTest, BrakesForTheBikeInItsPath) {
    graph.AddLane(1, {{0, 0, 0}, {0, 0, 300}}, {});
    std::string error;
    ASSERT_TRUE(graph.Finish(error)) << error;
    auto* car = Car({0, 0, 0}, {0, 0, 1}, true);
    // A bike-sized body standing in the lane.
    auto* bike = GameObject::Create("Bike");
    bike->transform().SetPosition({0.5f, 0.6f, 80});
    bike->AddComponent<BoxCollider>()->SetSize({0.6f, 1.2f, 2.0f});
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetMass(160);
    // Kinematic, so it neither falls nor gives way if the car touches it.
    rb->SetIsKinematic(true);
    auto* traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
    // No cars of its own: the traffic system is here for the player transform it is given, which
    // is the bike's.
    traffic->civilianCount = traffic->policeCount = 0;
    traffic->SetRoadGraph(&graph);
    traffic->SetPlayerTransform(&bike->transform());
    car->GetComponent<AIDriver>()->SetRoadGraph(&graph);
    Seconds(20.0f);
    EXPECT_LT(std::abs(car->forwardSpeed()), 0.3f);
    // Measured from centre to centre, so it includes half the car's length and 1 unit of the bike.
    const float gap = 80.0f - car->transform().position().z;
    EXPECT_GT(gap, 3.0f);
    EXPECT_LT(gap, 8.0f);
}

// The target rides one ring of lanes while the car starts on the other, facing against it, and
// must keep planning anew to come within 5 units.
TEST_F(DrivingTest, ChaseCarReachesATargetMovingRoundABlock) {
    // A block 100 a side with two-way streets round it (lanes 2 off the centre line).
    const float s = 100.0f, o = 2.0f;
    const Vector3 c[4] = {{0, 0, 0}, {s, 0, 0}, {s, 0, s}, {0, 0, s}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = c[i], b = c[(i + 1) % 4];
        // `right` is the direction turned a quarter to the right: along +X it is -Z. The first
        // ring therefore lies 2 outside the block's edge and the return ring 2 inside.
        const Vector3 d = glm::normalize(b - a), right(d.z, 0.0f, -d.x);
        // Round one way and the other; at a corner a car may also turn back the way it came.
        graph.AddLane(10 + i, {a + right * o, b + right * o}, {10 + (i + 1) % 4, 20 + i});
        // The return lane runs from b to a, so the side that follows is the one before this;
        // adding 3 avoids a negative index. For side 0 that is lane 23, and lane 10 is the way to
        // turn back.
        graph.AddLane(20 + i, {b - right * o, a - right * o}, {20 + (i + 3) % 4, 10 + i});
    }
    std::string error;
    // The lanes name ids that were added after them, so this has to come once all eight are in.
    ASSERT_TRUE(graph.Finish(error)) << error;
    // The target goes round the block at 7 units/s along the first ring.
    auto* target = GameObject::Create("Target");
    // Position on the outer ring after t seconds. At t = 20 the target has gone 140: side 1, 40
    // along it, which gives (102, 0, 40). The fmod starts a new lap at 400 and keeps `side` within
    // 0 to 3.
    auto where = [&](float t) {
        float d = std::fmod(t * 7.0f, 4.0f * s);
        const int side = static_cast<int>(d / s);
        const Vector3 a = c[side], b = c[(side + 1) % 4];
        const Vector3 dir = glm::normalize(b - a), right(dir.z, 0.0f, -dir.x);
        return a + dir * (d - static_cast<float>(side) * s) + right * o;
    };
    target->transform().SetPosition(where(0.0f));
    // Gives (98, 0, 80) facing -Z, which is on lane 21 and in that lane's direction.
    auto* car = Car(c[2] + Vector3(-o, 0, -20), {0, 0, -1}, true);
    auto* ai = car->GetComponent<AIDriver>();
    // Twice the target's 7 units/s, so the car can close the gap.
    ai->chaseSpeed = 14.0f;
    ai->Chase(target);
    float t = 0.0f, closest = 1e9f;
    // At most 3000 steps, or 60 s; the loop ends as soon as the car has come close enough.
    for (int i = 0; i < 3000 && closest > 5.0f; ++i) {
        t += 0.02f;
        target->transform().SetPosition(where(t));
        Seconds(0.02f);
        closest = std::min(closest, Flat(target->transform().position(), car->transform().position()));
    }
    EXPECT_LT(closest, 5.0f);
    EXPECT_GT(ai->replans(), 1);  // the target kept leaving the planned route
}

TEST(JunctionGates, OneWayAtATimeAndNoneWaitsForever) {
    JunctionGates gates;
    // One junction, so index 0 is the one used throughout.
    gates.Reset(1);
    const Vector3 north(0, 0, 1), east(1, 0, 0);
    EXPECT_TRUE(gates.Enter(0, 5, north, 0.0));
    EXPECT_TRUE(gates.Enter(0, 5, north, 0.0));  // the same lane follows on
    EXPECT_TRUE(gates.Enter(0, 6, north, 0.0));  // and the lane beside it, going the same way
    EXPECT_FALSE(gates.Enter(0, 7, east, 1.0));  // a crossing lane waits
    // Three entries were granted, two of them to lane 5, and each needs its own Leave. After these
    // two a car is still inside, so lane 7 is refused once more.
    gates.Leave(0);
    gates.Leave(0);
    EXPECT_FALSE(gates.Enter(0, 7, east, 2.0));
    // Lane 7 first asked at 1.0, so it has waited 19 s. Without this refusal a steady stream from
    // the north could hold the junction for good.
    EXPECT_FALSE(gates.Enter(0, 5, north, 20.0));  // lane 7 has waited too long: north stops coming
    gates.Leave(0);
    EXPECT_TRUE(gates.Free(0));
    EXPECT_TRUE(gates.Enter(0, 7, east, 21.0));
    // The rule holds the other way round too: with lane 7 inside, north has to wait.
    EXPECT_FALSE(gates.Enter(0, 5, north, 21.0));
}

namespace {

// Adds the player, the traffic system and a record of its events. Tests call Build themselves,
// after which the system fills the streets as frames are stepped.
class TrafficTest : public DrivingTest {
protected:
    // The handlers capture this object and write to its lists, which are destroyed before the
    // world in the base class. Clearing them keeps a car switched off during the world's teardown
    // from reaching lists that are gone. `traffic` is null if Build did not get that far.
    void TearDown() override {
        if (!traffic) return;
        traffic->onVehicleEnabled.Clear();
        traffic->onVehicleDisabled.Clear();
    }
    void Build() {
        graph = MakeRoadGrid(9, 9, 60.0f);
        ASSERT_FALSE(graph.empty());
        player = GameObject::Create("Player");
        // On a street near the middle of the grid, whose streets lie 60 apart, halfway between two
        // crossings.
        player->transform().SetPosition({240, 0.5f, 30});
        traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
        traffic->SetRoadGraph(&graph);
        traffic->SetPlayerTransform(&player->transform());
        // Subscribed before any frame runs, so the first fill is recorded as well.
        traffic->onVehicleEnabled.Subscribe([this](GameObject* g) {
            spawned.push_back(g);
            // In the ring, and not in the view ahead (the player faces +Z).
            const Vector3 p = player->transform().position(), q = g->transform().position();
            const float d = Flat(p, q);
            // The quotient is the cosine of the angle between +Z and the car, so a larger value
            // than cos(viewAngle) means a smaller angle, inside the view. The max avoids dividing
            // by zero when both stand on one spot.
            const bool ahead = (q.z - p.z) / std::max(d, 1e-3f) > std::cos(traffic->viewAngle * Mathf::Deg2Rad);
            // Counts two kinds of bad spawn: too near in any direction, or ahead and nearer than
            // 90% of the outer radius. One unit of slack is allowed, and nothing counts until
            // `watch` is set.
            if (watch && (d < traffic->spawnRadiusMin - 1.0f || (ahead && d < traffic->spawnRadiusMax * 0.9f - 1.0f)))
                inView++;
        });
        traffic->onVehicleDisabled.Subscribe([this](GameObject* g) {
            recycled++;
            recycledCars.push_back(g);
        });
    }
    GameObject* player = nullptr;
    TrafficSystem* traffic = nullptr;
    std::vector<GameObject*> spawned;
    int recycled = 0;
    std::vector<GameObject*> recycledCars;
    bool watch = false;
    int inView = 0;
};

}  // namespace

TEST_F(TrafficTest, PoolNeverExceedsItsSizeAndRecyclesOutOfView) {
    Build();
    Seconds(2.0f);
    EXPECT_EQ(traffic->poolSize(), 25);
    int police = 0;
    for (auto* v : traffic->pool()) police += v->isPolice() ? 1 : 0;
    EXPECT_EQ(police, 5);
    EXPECT_GE(traffic->drivingCount(), 20);
    for (auto* v : traffic->vehicles()) EXPECT_EQ(v->gameObject()->tag(), v->isPolice() ? "Police" : "Traffic");

    // The player rides north at 15 units/s for 20 s.
    spawned.clear();
    watch = true;
    size_t most = 0;
    for (int i = 0; i < 1000; ++i) {
        // 0.3 a step for 1000 steps takes the player from z = 30 to 330, which makes the system
        // drop cars behind and place new ones.
        player->transform().SetPosition(player->transform().position() + Vector3(0, 0, 0.3f));
        Seconds(0.02f);
        most = std::max(most, traffic->vehicles().size());
        const Vector3 p = player->transform().position();
        for (auto* v : traffic->vehicles())
            ASSERT_LT(Flat(v->transform().position(), p), traffic->recycleRadius + 5.0f);
    }
    EXPECT_LE(most, 25u);
    EXPECT_GT(recycled, 5);
    EXPECT_GT(spawned.size(), 5u);
    EXPECT_GE(traffic->drivingCount(), 15);
    EXPECT_EQ(inView, 0);  // every car spawned on the way appeared outside the view
}

TEST_F(TrafficTest, StopDrivingRemoveAndSwitchingTheManager) {
    Build();
    Seconds(1.0f);
    ASSERT_GE(traffic->vehicles().size(), 3u);
    // Both pointers are taken before the calls below, which may change the list they come from.
    GameObject* taken = traffic->vehicles()[0]->gameObject();
    GameObject* gone = traffic->vehicles()[1]->gameObject();
    traffic->StopVehicleDriving(taken);
    traffic->RemoveVehicle(gone);
    EXPECT_FALSE(gone->activeSelf());
    // The pool size stays at 25 although the pool now holds 24 cars: a removed car is not
    // replaced.
    EXPECT_EQ(traffic->poolSize(), 25);
    EXPECT_EQ(traffic->pool().size(), 24u);
    for (auto* v : traffic->vehicles()) EXPECT_NE(v->gameObject(), gone);
    // Far behind the player now, the taken car stays; the removed one never comes back.
    player->transform().SetPosition({240, 0.5f, 470});
    Seconds(3.0f);
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_FALSE(gone->activeSelf());
    traffic->SetManagerEnabled(false);
    EXPECT_EQ(traffic->drivingCount(), 0);
    // Switching off clears the cars that traffic still drives; the one taken out of it stays in
    // the list and in the world.
    ASSERT_EQ(traffic->vehicles().size(), 1u);
    EXPECT_EQ(traffic->vehicles()[0]->gameObject(), taken);
    // Time passes to show that nothing is spawned while the manager is off.
    Seconds(1.0f);
    EXPECT_EQ(traffic->drivingCount(), 0);
    traffic->SetManagerEnabled(true);
    Seconds(3.0f);
    EXPECT_GE(traffic->drivingCount(), 10);
    EXPECT_FALSE(gone->activeSelf());
}

TEST_F(DrivingTest, PathDrawerDrawsTheRouteAndFollowsTheBike) {
    graph = MakeRoadGrid(4, 4, 60.0f);
    auto* bike = GameObject::Create("Bike");
    bike->transform().SetPosition({2, 0.6f, 20});
    auto* path = bike->AddComponent<PathDrawer>();
    path->SetRoadGraph(&graph);
    auto* marker = GameObject::Create("Marker");
    marker->transform().SetPosition({178, 0, 122});
    path->DrawPath(&marker->transform());
    Seconds(0.1f);
    ASSERT_TRUE(path->drawing());
    const auto& pts = path->points();
    ASSERT_GE(pts.size(), 4u);
    EXPECT_LT(Flat(pts.front(), bike->transform().position()), 0.01f);
    EXPECT_LT(Flat(pts.back(), marker->transform().position()), 0.01f);
    float length = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i) length += glm::distance(pts[i - 1], pts[i]);
    // 176 is the way along x, from 2 to 178, and 102 along z, from 20 to 122. Streets run along
    // the axes, so the sum is the shortest way by road, and 30 is slack for joining lanes and
    // corners.
    EXPECT_LT(length, 176.0f + 102.0f + 30.0f);  // along the streets, no detour
    // The two ends are skipped, as they sit at the bike and the marker and not on a lane.
    for (size_t i = 1; i + 1 < pts.size(); ++i) EXPECT_LT(graph.Nearest(pts[i]).offset, 0.5f);  // on the lanes

    // The line follows the bike as it rides.
    bike->transform().SetPosition({2, 0.6f, 45});
    Seconds(0.5f);
    EXPECT_LT(Flat(path->points().front(), bike->transform().position()), 0.01f);
    path->StopPath();
    EXPECT_FALSE(path->drawing());
    EXPECT_TRUE(path->points().empty());
    // Stopping also leaves no line object to be found under this name.
    EXPECT_FALSE(GameObject::Find("GuidePath"));
}

TEST_F(TrafficTest, APoliceCarTakenOutOfTrafficChasesThePlayer) {
    Build();
    Seconds(2.0f);
    TrafficVehicle* police = nullptr;
    for (auto* v : traffic->vehicles())
        if (v->isPolice()) police = v;
    ASSERT_NE(police, nullptr);
    auto* ai = police->GetComponent<AIDriver>();
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(ai->enabled());  // off while in traffic
    // The player is set as target while the driver is still off, so switching it on is enough to
    // start the chase.
    EXPECT_EQ(ai->target(), player);
    // What the wanted level does: the car's controller and AI driver on, out of the traffic.
    police->controller()->SetEnabled(true);
    ai->SetEnabled(true);
    // Out of traffic the car is no longer steered along its lane by the system, which leaves the
    // AI driver in control.
    traffic->StopVehicleDriving(police->gameObject());
    EXPECT_FALSE(police->driving());
    float closest = 1e9f;
    // Allows up to 50 s and stops once the car is within 8 units.
    for (int i = 0; i < 2500 && closest > 8.0f; ++i) {
        Seconds(0.02f);
        closest = std::min(closest, Flat(police->transform().position(), player->transform().position()));
    }
    EXPECT_LT(closest, 8.0f);
    EXPECT_TRUE(police->gameObject()->activeSelf());  // a chasing car is never recycled
}

TEST_F(TrafficTest, AFlippedOrOffRoadCarIsRecycled) {
    Build();
    Seconds(1.0f);
    ASSERT_GE(traffic->vehicles().size(), 2u);
    TrafficVehicle* flipped = traffic->vehicles()[0];
    TrafficVehicle* lost = traffic->vehicles()[1];
    const Vector3 p = flipped->transform().position();
    // Raised by 1.5 so that the car is not turned over into the ground.
    flipped->controller()->Teleport(p + Vector3(0, 1.5f, 0), Quat::Euler(0, 0, 180));  // on its roof
    // Off the streets: in the middle of a block.
    lost->controller()->Teleport({270, kCarRestHeight, 90}, Quat::identity);
    // Forgets earlier recycling, so a match below must come from the two cars just moved.
    recycledCars.clear();
    Seconds(4.5f);
    // Looks in the event record, because a recycled car may already be back on the road as the
    // same object and its presence in the traffic list would prove nothing.
    auto wasRecycled = [&](TrafficVehicle* v) {
        return std::find(recycledCars.begin(), recycledCars.end(), v->gameObject()) != recycledCars.end();
    };
    EXPECT_TRUE(wasRecycled(flipped));
    EXPECT_TRUE(wasRecycled(lost));
    // Either car may still be waiting in the pool, so its new place is checked only if it is
    // driving again.
    for (auto* v : traffic->vehicles()) {
        if (v == flipped) {
            EXPECT_GT(v->transform().up().y, 0.9f) << "respawned upright";
        }
        if (v == lost) {
            // The middle of a block is about 30 from the streets around it, so an offset under 8
            // shows the car was moved.
            EXPECT_LT(graph.Nearest(v->transform().position()).offset, 8.0f) << "respawned on a lane";
        }
    }
}

namespace {

std::vector<MeshRenderer*> DrawnRenderers(GameObject* car) {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>())
        if (r->isActiveAndEnabled()) out.push_back(r);
    return out;
}

}  // namespace

// A car is two draws in every look (its boxes, its tyres), the police car's livery included, and
// cars of one paint share their mesh; the tyres follow the wheels' models.
TEST(TrafficCarLooks, EveryCarIsTwoDrawsAndCarsOfOnePaintShareTheirMesh) {
    testing_support::TestWorld tw;
    const CarPalette palette = CarPalette::Make();
    GameObject* a = BuildTrafficCar(false, 2, palette);
    GameObject* b = BuildTrafficCar(false, 2, palette);
    GameObject* other = BuildTrafficCar(false, 3, palette);
    GameObject* police = BuildTrafficCar(true, 2, palette);
    tw.Step();
    for (GameObject* car : {a, b, other, police}) EXPECT_EQ(DrawnRenderers(car).size(), 2u) << car->name();
    auto body = [](GameObject* car, const char* name) {
        return car->FindChild(name)->GetComponent<MeshFilter>()->sharedMesh;
    };
    EXPECT_EQ(body(a, "Model"), body(b, "Model"));
    EXPECT_NE(body(a, "Model"), body(other, "Model"));
    // The chase swaps the civilian look for the livery: still two draws, another mesh.
    police->FindChild("normalModel")->SetActive(false);
    police->FindChild("policeModel")->SetActive(true);
    EXPECT_EQ(DrawnRenderers(police).size(), 2u);
    EXPECT_NE(body(police, "policeModel"), body(police, "normalModel"));
    // The colliders keep the boxes' sizes though nothing draws them.
    EXPECT_NE(a->FindChild("Body")->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(a->FindChild("Body")->GetComponent<MeshRenderer>(), nullptr);
    // A wheel model that turns and drops turns and drops its tyre in the posed mesh.
    auto* tyres = a->FindChild("Tyres")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(tyres->bones.size(), 4u);
    const Bounds before = tyres->posedMesh()->bounds();
    tyres->bones[0]->transform().SetLocalPosition({0, -0.25f, 0});
    tyres->Bake();
    EXPECT_LT(tyres->posedMesh()->bounds().min().y, before.min().y - 0.2f);
}
