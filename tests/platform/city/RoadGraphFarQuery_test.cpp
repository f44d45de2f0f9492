// A query point far outside a small road grid (found by fuzzing: it walked millions of empty cell
// rings) answers at once and still finds the nearest lane point.
#include <gtest/gtest.h>

#include "platform/city/RoadGraph.h"

TEST(RoadGraphFarQuery, FarPointsFindTheNearestLanePoint) {
    engine::RoadGraph g;
    g.AddLane(1, {{0, 0, 0}, {1, 0, 1}}, {});
    g.AddLane(2, {{20, 0, 0}, {30, 0, 0}}, {});
    std::string error;
    ASSERT_TRUE(g.Finish(error)) << error;
    struct Case {
        engine::Vector3 p;
        float x, z;  // expected nearest point
    };
    const Case cases[] = {
        {{1e6f, 0, -1e6f}, 30, 0},
        {{-1e6f, 0, -1e6f}, 0, 0},
        {{-1e8f, 0, -1e8f}, 0, 0},
        {{5, 0, 1e7f}, 1, 1},
    };
    for (const auto& c : cases) {
        auto hit = g.Nearest(c.p);
        ASSERT_TRUE(hit.valid()) << c.p.x << "," << c.p.z;
        EXPECT_NEAR(hit.position.x, c.x, 1e-3f) << c.p.x << "," << c.p.z;
        EXPECT_NEAR(hit.position.z, c.z, 1e-3f) << c.p.x << "," << c.p.z;
    }
    EXPECT_FALSE(g.Nearest({1e6f, 0, 0}, 50.0f).valid());  // nothing within reach
    EXPECT_FALSE(g.Nearest({-1e30f, 0, -1e30f}).valid());  // beyond the default reach
    EXPECT_TRUE(g.Nearest({60, 0, 0}, 50.0f).valid());
}
