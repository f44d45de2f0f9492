/*
 * Lists every one-way street between neighbouring crossings first, because a lane's id is its
 * place in that list plus one, and links and junctions are found by searching the list. Lanes and
 * junctions are then added by id. Finish comes last, once every id they mention has been added.
 */
#include "platform/city/RoadGrid.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

RoadGraph MakeRoadGrid(int cols, int rows, float spacing, float speedLimit, float laneOffset) {
    // Crossings are numbered row by row: with 3 columns, n = 4 is column 1, row 1, at (spacing, 0,
    // spacing).
    auto at = [&](int n) {
        return Vector3(static_cast<float>(n % cols) * spacing, 0.0f, static_cast<float>(n / cols) * spacing);
    };
    struct Street {
        int from, to;
    };
    std::vector<Street> streets;  // lane id = index + 1
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int n = r * cols + c;
            // Looking only towards +X and +Z adds each street once, as a pair of opposite lanes.
            if (c + 1 < cols) {
                streets.push_back({n, n + 1});
                streets.push_back({n + 1, n});
            }
            if (r + 1 < rows) {
                streets.push_back({n, n + cols});
                streets.push_back({n + cols, n});
            }
        }
    RoadGraph g;
    // The 20% cap keeps lanes from vanishing on small grids: spacing 20 gives 4 at each end,
    // leaving 12.
    const float setback = std::min(6.0f, spacing * 0.2f);  // lanes stop short of the crossing
    for (size_t i = 0; i < streets.size(); ++i) {
        const Street& s = streets[i];
        std::vector<int> next;
        for (size_t j = 0; j < streets.size(); ++j)
            if (streets[j].from == s.to && streets[j].to != s.from) next.push_back(static_cast<int>(j) + 1);
        if (next.empty())  // a dead end turns round
            for (size_t j = 0; j < streets.size(); ++j)
                if (streets[j].from == s.to) next.push_back(static_cast<int>(j) + 1);
        const Vector3 a = at(s.from), b = at(s.to);
        const Vector3 d = glm::normalize(b - a);
        const Vector3 right(d.z, 0.0f, -d.x);  // world up x d: the driver's right
        const Vector3 start = a + d * setback + right * laneOffset, end = b - d * setback + right * laneOffset;
        g.AddLane(static_cast<int>(i) + 1, {start, (start + end) * 0.5f, end}, std::move(next), 3.5f, speedLimit);
    }
    for (int n = 0; n < cols * rows; ++n) {
        std::vector<int> in, out;
        for (size_t i = 0; i < streets.size(); ++i) {
            if (streets[i].to == n) in.push_back(static_cast<int>(i) + 1);
            if (streets[i].from == n) out.push_back(static_cast<int>(i) + 1);
        }
        g.AddJunction(n + 1, at(n), std::move(in), std::move(out));
    }
    std::string error;
    g.Finish(error);
    return g;
}

}  // namespace engine
