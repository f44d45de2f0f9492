#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/city/RoadGraph.h"
#include "support/TestWorld.h"

using namespace engine;
using nlohmann::json;

namespace {

// Lane 1 runs east to a fork: lane 2 then 4 (100 long) or lane 3 out and back (about 138
// long); both lead onto lane 7. Lane 8 lies apart, reached by nothing. Every lane is one-way.
json Fixture() {
    return json::parse(R"({
      "lanes": [
        {"id": 1, "points": [[0,0,0],[50,0,0]], "next": [2, 3]},
        {"id": 2, "points": [[50,0,0],[50,0,50]], "next": [4]},
        {"id": 3, "points": [[50,0,0],[100,0,-30],[100,0,50]], "next": [7]},
        {"id": 4, "points": [[50,0,50],[100,0,50]], "next": [7]},
        {"id": 7, "points": [[100,0,50],[150,0,50]], "next": []},
        {"id": 8, "points": [[300,0,300],[350,0,300]], "next": [], "width": 7, "speedLimit": 20}
      ],
      "junctions": [
        {"id": 100, "position": [50,0,0], "in": [1], "out": [2, 3]},
        {"id": 101, "position": [100,0,50], "in": [3, 4], "out": [7]}
      ]})");
}

std::vector<int> Ids(const RoadGraph& g, const RoadRoute& r) {
    std::vector<int> ids;
    for (int l : r.lanes) ids.push_back(g.lane(l).id);
    return ids;
}

RoadGraph Loaded(const json& roads) {
    RoadGraph g;
    std::string error;
    EXPECT_TRUE(g.Load(roads, error)) << error;
    return g;
}

}  // namespace

TEST(RoadGraph, LoadsLanesJunctionsAndDefaults) {
    RoadGraph g = Loaded(Fixture());
    ASSERT_EQ(g.laneCount(), 6);
    ASSERT_EQ(g.junctionCount(), 2);
    const RoadLane& one = g.lane(g.LaneIndex(1));
    EXPECT_FLOAT_EQ(one.width, 3.5f);
    EXPECT_FLOAT_EQ(one.speedLimit, 12.0f);
    EXPECT_FLOAT_EQ(one.length(), 50.0f);
    EXPECT_EQ(one.endJunction, g.JunctionIndex(100));
    const RoadLane& eight = g.lane(g.LaneIndex(8));
    EXPECT_FLOAT_EQ(eight.width, 7.0f);
    EXPECT_FLOAT_EQ(eight.speedLimit, 20.0f);
    EXPECT_EQ(g.lane(g.LaneIndex(7)).startJunction, g.JunctionIndex(101));
    EXPECT_EQ(g.LaneIndex(99), -1);
}

TEST(RoadGraph, RouteTakesTheShorterBranch) {
    RoadGraph g = Loaded(Fixture());
    RoadRoute r;
    ASSERT_TRUE(g.FindRoute(Vector3(10, 0, 1), Vector3(140, 0, 49), r));
    EXPECT_EQ(Ids(g, r), (std::vector<int>{1, 2, 4, 7}));
    EXPECT_NEAR(r.startDistance, 10.0f, 1e-3f);
    EXPECT_NEAR(r.endDistance, 40.0f, 1e-3f);
    EXPECT_NEAR(r.length, 40.0f + 100.0f + 40.0f, 1e-2f);

    // With the short branch gone the long one is found.
    json cut = Fixture();
    cut["lanes"][0]["next"] = json::array({3});
    RoadGraph g2 = Loaded(cut);
    ASSERT_TRUE(g2.FindRoute(Vector3(10, 0, 1), Vector3(140, 0, 49), r));
    EXPECT_EQ(Ids(g2, r), (std::vector<int>{1, 3, 7}));
    EXPECT_GT(r.length, 40.0f + 138.0f);
}

TEST(RoadGraph, RouteOnOneLaneAndNoRoute) {
    RoadGraph g = Loaded(Fixture());
    RoadRoute r;
    ASSERT_TRUE(g.FindRoute(Vector3(5, 0, 0), Vector3(45, 0, 0), r));
    EXPECT_EQ(Ids(g, r), (std::vector<int>{1}));
    EXPECT_NEAR(r.length, 40.0f, 1e-3f);

    // One-way lanes: nothing leads back from lane 7 to lane 1, nor from lane 1 to the isolated
    // lane 8, nor backwards along lane 1 itself.
    EXPECT_FALSE(g.FindRoute(Vector3(140, 0, 50), Vector3(10, 0, 0), r));
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(g.FindRoute(Vector3(10, 0, 0), Vector3(320, 0, 300), r));
    EXPECT_FALSE(g.FindRoute(Vector3(45, 0, 0), Vector3(5, 0, 0), r));
}

TEST(RoadGraph, RouteBehindOnALoopGoesRound) {
    // A one-way square block of four lanes, 100 a side, driven anticlockwise seen from above.
    RoadGraph g;
    g.AddLane(1, {{0, 0, 0}, {100, 0, 0}}, {2});
    g.AddLane(2, {{100, 0, 0}, {100, 0, 100}}, {3});
    g.AddLane(3, {{100, 0, 100}, {0, 0, 100}}, {4});
    g.AddLane(4, {{0, 0, 100}, {0, 0, 0}}, {1});
    std::string error;
    ASSERT_TRUE(g.Finish(error)) << error;
    RoadRoute r;
    ASSERT_TRUE(g.FindRoute(Vector3(60, 0, 0), Vector3(40, 0, 0), r));
    EXPECT_EQ(Ids(g, r), (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_NEAR(r.length, 380.0f, 1e-2f);
}

TEST(RoadGraph, NearestPointAndHeading) {
    // A two-way street: eastbound lane at z = -2, westbound at z = +2.
    RoadGraph g;
    g.AddLane(1, {{0, 0, -2}, {200, 0, -2}}, {});
    g.AddLane(2, {{200, 0, 2}, {0, 0, 2}}, {});
    std::string error;
    ASSERT_TRUE(g.Finish(error)) << error;
    LanePoint p = g.Nearest(Vector3(70, 0, 1.5f));
    ASSERT_TRUE(p.valid());
    EXPECT_EQ(g.lane(p.lane).id, 2);
    EXPECT_NEAR(p.distance, 130.0f, 1e-3f);
    EXPECT_NEAR(p.offset, 0.5f, 1e-3f);
    EXPECT_NEAR(p.direction.x, -1.0f, 1e-5f);
    // Heading east picks the eastbound lane even though the other is closer.
    p = g.NearestAligned(Vector3(70, 0, 1.5f), Vector3(1, 0, 0));
    ASSERT_TRUE(p.valid());
    EXPECT_EQ(g.lane(p.lane).id, 1);
    EXPECT_NEAR(p.position.z, -2.0f, 1e-4f);
    // Far outside the roads: still found without a limit, not within a short one.
    EXPECT_TRUE(g.Nearest(Vector3(-500, 0, 900)).valid());
    EXPECT_FALSE(g.Nearest(Vector3(-500, 0, 900), 50.0f).valid());
    EXPECT_NEAR(glm::distance(g.PointAt(p.lane, 25.0f), Vector3(25, 0, -2)), 0.0f, 1e-4f);
}

TEST(RoadGraph, LoaderErrorsNameTheItemAndReason) {
    struct Case {
        const char* what;
        const char* roads;
        const char* error;
    };
    const Case cases[] = {
        {"duplicate lane", R"({"lanes":[{"id":1,"points":[[0,0,0],[1,0,0]]},{"id":1,"points":[[0,0,0],[1,0,0]]}]})",
         "lane 1: duplicate id"},
        {"unknown next", R"({"lanes":[{"id":3,"points":[[0,0,0],[1,0,0]],"next":[9]}]})",
         "lane 3: unknown lane 9 in next"},
        {"one point", R"({"lanes":[{"id":4,"points":[[0,0,0]]}]})", "lane 4: fewer than 2 points"},
        {"repeated point", R"({"lanes":[{"id":4,"points":[[0,0,0],[0,0,0]]}]})", "lane 4: fewer than 2 points"},
        {"bad point", R"({"lanes":[{"id":5,"points":[[0,0],[1,0,0]]}]})", "lane 5: a point is not three finite numbers"},
        {"bad width", R"({"lanes":[{"id":6,"points":[[0,0,0],[1,0,0]],"width":0}]})", "lane 6: width must be positive"},
        {"no id", R"({"lanes":[{"points":[[0,0,0],[1,0,0]]}]})", "lane #0: no integer \"id\""},
        {"unknown in", R"({"lanes":[{"id":1,"points":[[0,0,0],[1,0,0]]}],
                          "junctions":[{"id":7,"position":[0,0,0],"in":[2],"out":[]}]})",
         "junction 7: unknown lane 2 in in"},
        {"unknown out", R"({"lanes":[{"id":1,"points":[[0,0,0],[1,0,0]]}],
                           "junctions":[{"id":7,"position":[0,0,0],"in":[1],"out":[5]}]})",
         "junction 7: unknown lane 5 in out"},
        {"duplicate junction", R"({"lanes":[],"junctions":[{"id":7,"position":[0,0,0]},{"id":7,"position":[1,0,0]}]})",
         "junction 7: duplicate id"},
        {"no lanes", R"({"junctions":[]})", "roads: no \"lanes\" list"},
    };
    for (const auto& c : cases) {
        RoadGraph g = Loaded(Fixture());
        std::string error;
        EXPECT_FALSE(g.Load(json::parse(c.roads), error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(g.empty()) << c.what;  // nothing half-loaded
    }
}

// A city file comes from the assets folder, which a player may point anywhere: it is read under the
// same nesting limit as every other outside document.
TEST(RoadGraph, AFileNestedTooDeepIsRefusedWithoutBuildingIt) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "deep.json";
    std::ofstream(file) << "{\"roads\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    RoadGraph g;
    std::string error;
    EXPECT_FALSE(g.LoadFile(file, error));
    EXPECT_NE(error.find("deep.json: "), std::string::npos) << error;
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
    EXPECT_TRUE(g.empty());
}
