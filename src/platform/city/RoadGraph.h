#pragma once
// The city's road network as traffic sees it: directed lanes (polylines driven from the first
// point to the last) joined at their ends, and junctions that group the lanes meeting there.
// Loaded from the "roads" object of a city file:
//   {"lanes": [{"id", "points": [[x,y,z], ...], "width" (3.5), "speedLimit" (12), "next": [ids]}],
//    "junctions": [{"id", "position": [x,y,z], "in": [ids], "out": [ids]}]}
// Queries (nearest lane point, routes) allocate nothing once the graph's scratch space has grown.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"

namespace engine {

struct RoadLane {
    int id = 0;
    std::vector<Vector3> points;
    std::vector<float> distances;  // arc length at each point; back() is the lane's length
    float width = 3.5f;
    float speedLimit = 12.0f;
    std::vector<int> next;          // indices of the lanes a car may continue onto
    int endJunction = -1;           // index of the junction this lane runs into, if any
    int startJunction = -1;         // index of the junction this lane leaves, if any

    float length() const { return distances.empty() ? 0.0f : distances.back(); }
};

struct RoadJunction {
    int id = 0;
    Vector3 position{0.0f};
    std::vector<int> in;   // lane indices ending here
    std::vector<int> out;  // lane indices starting here
};

// A place on a lane.
struct LanePoint {
    int lane = -1;            // lane index; -1 when nothing was found
    float distance = 0.0f;    // along the lane from its first point
    float offset = 0.0f;      // straight-line distance from the query point
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // the lane's unit direction of travel there
    bool valid() const { return lane >= 0; }
};

// A drive along lanes: from startDistance on lanes.front() to endDistance on lanes.back().
struct RoadRoute {
    std::vector<int> lanes;  // lane indices in driving order
    float startDistance = 0.0f;
    float endDistance = 0.0f;
    float length = 0.0f;     // total distance driven along the lanes
    void Clear() {
        lanes.clear();
        startDistance = endDistance = length = 0.0f;
    }
    bool empty() const { return lanes.empty(); }
};

class RoadGraph {
public:
    RoadGraph();
    ~RoadGraph();
    RoadGraph(RoadGraph&&) noexcept;
    RoadGraph& operator=(RoadGraph&&) noexcept;

    // Replaces the graph with the "roads" object. On failure the graph is left empty and
    // `error` names the lane or junction and the reason.
    bool Load(const nlohmann::json& roads, std::string& error);
    // Reads a city file and loads its "roads" object.
    bool LoadFile(const std::filesystem::path& cityFile, std::string& error);

    // Building in code (generated grids, tests): add lanes and junctions, then Finish. Ids and
    // links are checked by Finish as they are by Load.
    void Clear();
    void AddLane(int id, std::vector<Vector3> points, std::vector<int> nextIds, float width = 3.5f,
                 float speedLimit = 12.0f);
    void AddJunction(int id, const Vector3& position, std::vector<int> inIds, std::vector<int> outIds);
    bool Finish(std::string& error);

    bool empty() const { return lanes_.empty(); }
    int laneCount() const { return static_cast<int>(lanes_.size()); }
    int junctionCount() const { return static_cast<int>(junctions_.size()); }
    const RoadLane& lane(int index) const { return lanes_[static_cast<size_t>(index)]; }
    const RoadJunction& junction(int index) const { return junctions_[static_cast<size_t>(index)]; }
    // Index of the lane or junction with that id, or -1.
    int LaneIndex(int id) const;
    int JunctionIndex(int id) const;

    // The closest point on any lane within maxDistance. With a heading, lanes running against
    // it (direction · heading < 0) are skipped, so a car finds its own side of the road.
    LanePoint Nearest(const Vector3& p, float maxDistance = 1.0e9f) const;
    LanePoint NearestAligned(const Vector3& p, const Vector3& heading, float maxDistance = 1.0e9f) const;
    // The closest point on one lane.
    LanePoint NearestOnLane(int lane, const Vector3& p) const;
    // Point and direction at a distance along a lane (clamped to the lane).
    Vector3 PointAt(int lane, float distance) const;
    Vector3 DirectionAt(int lane, float distance) const;

    // Shortest drive (A*) from the lane point nearest `from` to the lane point nearest `to`,
    // following lane directions and links. False, with `route` cleared, when there is none.
    bool FindRoute(const Vector3& from, const Vector3& to, RoadRoute& route) const;
    bool FindRoute(const LanePoint& from, const LanePoint& to, RoadRoute& route) const;

    // Bounds of every lane point.
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

private:
    struct Pending;
    struct Scratch;
    void BuildIndex();
    LanePoint NearestImpl(const Vector3& p, const Vector3* heading, float maxDistance) const;
    void Fail();

    std::vector<RoadLane> lanes_;
    std::vector<RoadJunction> junctions_;
    std::vector<std::pair<int, int>> laneIds_;      // (id, index), sorted by id
    std::vector<std::pair<int, int>> junctionIds_;  // (id, index), sorted by id
    // Segment grid on the ground plane: cells of cellSize_ holding (lane, segment) pairs.
    float cellSize_ = 16.0f;
    int gridW_ = 0, gridH_ = 0;
    Vector3 boundsMin_{0.0f}, boundsMax_{0.0f};
    std::vector<int> cellStart_;                  // gridW*gridH + 1 offsets into cellSegs_
    std::vector<std::pair<int, int>> cellSegs_;
    std::unique_ptr<Pending> pending_;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
