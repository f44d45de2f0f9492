/*
 * Builds a road network of one-way lanes and answers two kinds of question on it: which lane point
 * is nearest, and which chain of lanes is the shortest drive. Lanes and junctions gather in
 * pending_ with links by id; Finish checks them, turns ids into indices into lanes_ and
 * junctions_, and has BuildIndex sort the lane segments into a grid over x and z. Load and
 * LoadFile end in the same Finish, and a failure on the way leaves the graph empty. Nearest
 * searches read the grid, and FindRoute runs A* along the lanes' next links, by distance alone.
 * The const FindRoute writes to the shared scratch_, so one graph can serve only one route search
 * at a time.
 */
#include "platform/city/RoadGraph.h"

#include "platform/assets/JsonText.h"
#include "platform/storage/DataFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Leaves out untouched unless j is a list of exactly three numbers. Finiteness is tested after the
// conversion to float, since a number that fits a double can be too large for a float.
bool ReadPoint(const nlohmann::json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!j[static_cast<size_t>(i)].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return Finite(out);
}

// A missing key counts as an empty list and succeeds, so dead ends need no "next" in the data. On
// failure why says what is wrong, and out may already hold the ids read before the bad value.
bool ReadIds(const nlohmann::json& parent, const char* key, std::vector<int>& out, std::string& why) {
    out.clear();
    auto it = parent.find(key);
    if (it == parent.end()) return true;
    if (!it->is_array()) {
        why = std::string("\"") + key + "\" is not a list";
        return false;
    }
    for (const auto& v : *it) {
        if (!v.is_number_integer()) {
            why = std::string("\"") + key + "\" holds a value that is not a lane id";
            return false;
        }
        out.push_back(v.get<int>());
    }
    return true;
}

// Closest point to p on segment ab: t in [0, 1] and the squared distance.
float SegmentClosest(const Vector3& a, const Vector3& b, const Vector3& p, float& t) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the result on the segment, and a zero-length segment takes t = 0 rather than
    // dividing by zero. For a = (0,0,0), b = (10,0,0), p = (4,0,3), t is 40 / 100 = 0.4 and the
    // result is 9. Height counts too, as the distance is taken in all three axes.
    t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vector3 d = a + ab * t - p;
    return glm::dot(d, d);
}

// ids holds (id, index) pairs and must be sorted. Pairing the id with the smallest int puts the
// search key before any real pair of that id, so lower_bound lands on the pair itself if there is
// one. Returns -1 for an unknown id.
int FindId(const std::vector<std::pair<int, int>>& ids, int id) {
    auto it = std::lower_bound(ids.begin(), ids.end(), std::make_pair(id, std::numeric_limits<int>::min()));
    return it != ids.end() && it->first == id ? it->second : -1;
}

}  // namespace

// Lanes and junctions as given, links still by id, until Finish resolves them.
struct RoadGraph::Pending {
    // Values are held unchecked; Finish tests them and reports the lane by its id.
    struct Lane {
        int id;
        std::vector<Vector3> points;
        std::vector<int> next;
        float width, speedLimit;
    };
    struct Junction {
        int id;
        Vector3 position;
        std::vector<int> in, out;
    };
    std::vector<Lane> lanes;
    std::vector<Junction> junctions;
};

// Route search state reused between searches.
struct RoadGraph::Scratch {
    // The arrays have one slot more than there are lanes: the last stands for the goal point,
    // which lies partway along a lane and so can't share that lane's slot.
    std::vector<float> g;        // best distance driven at the end of each lane
    std::vector<int> parent;     // lane driven before it, -1 for the start
    std::vector<char> closed;
    // A node can stand here more than once, as a better distance is pushed anew instead of
    // changing the old entry.
    std::vector<std::pair<float, int>> open;  // min-heap on (f, node)
    // The lanes of the found route from last to first, as the parent links lead backwards.
    std::vector<int> chain;
};

RoadGraph::RoadGraph() : scratch_(std::make_unique<Scratch>()) {}
// The destructor and the moves are defined here because Pending, owned through a unique_ptr, is a
// complete type only from this point on.
RoadGraph::~RoadGraph() = default;
RoadGraph::RoadGraph(RoadGraph&&) noexcept = default;
RoadGraph& RoadGraph::operator=(RoadGraph&&) noexcept = default;

// Empties the graph and opens a fresh pending set, so lanes added before the call but not yet
// finished are dropped as well.
void RoadGraph::Clear() {
    lanes_.clear();
    junctions_.clear();
    laneIds_.clear();
    junctionIds_.clear();
    cellStart_.clear();
    cellSegs_.clear();
    // A grid width of 0 is the mark of an empty index: NearestImpl returns at once on it and never
    // touches the cell arrays.
    gridW_ = gridH_ = 0;
    boundsMin_ = boundsMax_ = Vector3(0.0f);
    pending_ = std::make_unique<Pending>();
}

// Used on each failed load or Finish, so that callers see an empty graph and never one with half
// its links resolved.
void RoadGraph::Fail() {
    Clear();
    pending_.reset();
}

// Only stores the lane; nextIds may name lanes that are added later, because ids are looked up in
// Finish. Finish takes the pending set away, so the first add after it starts a new one, and the
// next Finish replaces the whole graph instead of extending it.
void RoadGraph::AddLane(int id, std::vector<Vector3> points, std::vector<int> nextIds, float width, float speedLimit) {
    if (!pending_) pending_ = std::make_unique<Pending>();
    pending_->lanes.push_back({id, std::move(points), std::move(nextIds), width, speedLimit});
}

void RoadGraph::AddJunction(int id, const Vector3& position, std::vector<int> inIds, std::vector<int> outIds) {
    if (!pending_) pending_ = std::make_unique<Pending>();
    pending_->junctions.push_back({id, position, std::move(inIds), std::move(outIds)});
}

// The old graph is gone as soon as this starts, even if the new data turns out bad. This function
// checks the shape of the JSON; value ranges, duplicate ids and unknown links are left to Finish,
// so lanes added from code pass the same tests.
bool RoadGraph::Load(const nlohmann::json& roads, std::string& error) {
    Clear();
    auto fail = [&](std::string why) {
        error = std::move(why);
        Fail();
        return false;
    };
    if (!roads.is_object()) return fail("roads: not an object");
    auto lanes = roads.find("lanes");
    if (lanes == roads.end() || !lanes->is_array()) return fail("roads: no \"lanes\" list");
    for (size_t i = 0; i < lanes->size(); ++i) {
        const auto& l = (*lanes)[i];
        // Errors name the entry by its position in the list until its id has been read, and by the
        // id from then on.
        const std::string where = "lane #" + std::to_string(i);
        if (!l.is_object()) return fail(where + ": not an object");
        auto id = l.find("id");
        if (id == l.end() || !id->is_number_integer()) return fail(where + ": no integer \"id\"");
        const std::string name = "lane " + std::to_string(id->get<int>());
        auto pts = l.find("points");
        if (pts == l.end() || !pts->is_array()) return fail(name + ": no \"points\" list");
        std::vector<Vector3> points;
        for (const auto& p : *pts) {
            Vector3 v;
            if (!ReadPoint(p, v)) return fail(name + ": a point is not three finite numbers");
            points.push_back(v);
        }
        // Used when the lane doesn't give its own value. A value that is present but not a number
        // is an error and doesn't fall back to these.
        float width = 3.5f, speed = 12.0f;
        if (auto w = l.find("width"); w != l.end()) {
            if (!w->is_number()) return fail(name + ": \"width\" is not a number");
            width = w->get<float>();
        }
        if (auto s = l.find("speedLimit"); s != l.end()) {
            if (!s->is_number()) return fail(name + ": \"speedLimit\" is not a number");
            speed = s->get<float>();
        }
        std::vector<int> next;
        std::string why;
        if (!ReadIds(l, "next", next, why)) return fail(name + ": " + why);
        AddLane(id->get<int>(), std::move(points), std::move(next), width, speed);
    }
    // Junctions are optional: routing follows the lanes' next links, so a graph without this list
    // can still be searched.
    if (auto js = roads.find("junctions"); js != roads.end()) {
        if (!js->is_array()) return fail("roads: \"junctions\" is not a list");
        for (size_t i = 0; i < js->size(); ++i) {
            const auto& j = (*js)[i];
            const std::string where = "junction #" + std::to_string(i);
            if (!j.is_object()) return fail(where + ": not an object");
            auto id = j.find("id");
            if (id == j.end() || !id->is_number_integer()) return fail(where + ": no integer \"id\"");
            const std::string name = "junction " + std::to_string(id->get<int>());
            Vector3 pos(0.0f);
            auto p = j.find("position");
            if (p == j.end() || !ReadPoint(*p, pos)) return fail(name + ": \"position\" is not three finite numbers");
            std::vector<int> in, out;
            std::string why;
            // The second list is read only if the first was good, so why describes the first fault
            // found.
            if (!ReadIds(j, "in", in, why) || !ReadIds(j, "out", out, why)) return fail(name + ": " + why);
            AddJunction(id->get<int>(), pos, std::move(in), std::move(out));
        }
    }
    return Finish(error);
}

// Reading, parsing and a missing "roads" entry each fail with their own message, and each clears
// the graph just as a failed Load does.
bool RoadGraph::LoadFile(const std::filesystem::path& cityFile, std::string& error) {
    DataFileRead read = ReadDataFile(cityFile, "RoadGraph");
    if (read.status != DataFileStatus::Ok) {
        error = "cannot read " + cityFile.string();
        Fail();
        return false;
    }
    std::string why;
    auto doc = JsonText::Parse(read.text, &why);
    if (!doc) {
        error = cityFile.filename().string() + ": " + why;
        Fail();
        return false;
    }
    if (!doc->is_object() || !doc->contains("roads")) {
        error = cityFile.filename().string() + ": no \"roads\" object";
        Fail();
        return false;
    }
    return Load((*doc)["roads"], error);
}

// Resolves the pending set in a fixed order: id tables first, then lanes, then junctions, then the
// grid. With nothing pending it succeeds and gives an empty graph.
bool RoadGraph::Finish(std::string& error) {
    // Taken out of the member first, so pending_ is empty after a success and the set is freed on
    // return either way.
    std::unique_ptr<Pending> p = std::move(pending_);
    lanes_.clear();
    junctions_.clear();
    laneIds_.clear();
    junctionIds_.clear();
    auto fail = [&](std::string why) {
        error = std::move(why);
        Fail();
        return false;
    };
    if (!p) p = std::make_unique<Pending>();
    // The index stored with an id is the lane's place in the pending list. It is also its place in
    // lanes_, since lanes are appended in the same order and one bad lane ends the whole build.
    // This lets a next link be resolved before the lane it points to has been built.
    for (size_t i = 0; i < p->lanes.size(); ++i) laneIds_.emplace_back(p->lanes[i].id, static_cast<int>(i));
    // FindId needs this order, and it puts equal ids side by side, so comparing neighbours finds
    // the duplicates.
    std::sort(laneIds_.begin(), laneIds_.end());
    for (size_t i = 1; i < laneIds_.size(); ++i)
        if (laneIds_[i].first == laneIds_[i - 1].first)
            return fail("lane " + std::to_string(laneIds_[i].first) + ": duplicate id");
    for (size_t i = 0; i < p->junctions.size(); ++i)
        junctionIds_.emplace_back(p->junctions[i].id, static_cast<int>(i));
    std::sort(junctionIds_.begin(), junctionIds_.end());
    for (size_t i = 1; i < junctionIds_.size(); ++i)
        if (junctionIds_[i].first == junctionIds_[i - 1].first)
            return fail("junction " + std::to_string(junctionIds_[i].first) + ": duplicate id");

    lanes_.reserve(p->lanes.size());
    for (auto& pl : p->lanes) {
        const std::string name = "lane " + std::to_string(pl.id);
        RoadLane lane;
        lane.id = pl.id;
        for (const auto& v : pl.points) {
            if (!Finite(v)) return fail(name + ": a point is not finite");
            // Repeated points add nothing and would give a segment without a direction.
            if (lane.points.empty() || glm::distance(lane.points.back(), v) > 1e-4f) lane.points.push_back(v);
        }
        // Counted after repeats are dropped, so a lane given as the same point twice fails here.
        // Later code relies on there being at least one segment with a direction.
        if (lane.points.size() < 2) return fail(name + ": fewer than 2 points");
        if (!std::isfinite(pl.width) || pl.width <= 0.0f) return fail(name + ": width must be positive");
        if (!std::isfinite(pl.speedLimit) || pl.speedLimit <= 0.0f) return fail(name + ": speedLimit must be positive");
        lane.width = pl.width;
        lane.speedLimit = pl.speedLimit;
        // Distance driven from the lane's start to each point. Points (0,0,0), (3,0,4), (3,0,10)
        // give 0, 5, 11. The values strictly rise along a lane of ordinary size, which the binary
        // searches in PointAt and DirectionAt build on.
        lane.distances.resize(lane.points.size());
        float s = 0.0f;
        lane.distances[0] = 0.0f;
        for (size_t k = 1; k < lane.points.size(); ++k) {
            s += glm::distance(lane.points[k - 1], lane.points[k]);
            lane.distances[k] = s;
        }
        for (int nid : pl.next) {
            const int n = FindId(laneIds_, nid);
            if (n < 0) return fail(name + ": unknown lane " + std::to_string(nid) + " in next");
            // A lane named twice in next is linked once, so the route search doesn't try the same
            // step again.
            if (std::find(lane.next.begin(), lane.next.end(), n) == lane.next.end()) lane.next.push_back(n);
        }
        lanes_.push_back(std::move(lane));
    }
    junctions_.reserve(p->junctions.size());
    for (auto& pj : p->junctions) {
        const std::string name = "junction " + std::to_string(pj.id);
        RoadJunction j;
        j.id = pj.id;
        j.position = pj.position;
        // The index this junction will get when it is appended at the end of the loop body.
        const int self = static_cast<int>(junctions_.size());
        for (int lid : pj.in) {
            const int l = FindId(laneIds_, lid);
            if (l < 0) return fail(name + ": unknown lane " + std::to_string(lid) + " in in");
            // A lane ends at one junction at most; being listed again by the same junction passes.
            // These lists only tie lanes to junctions and add no next links, so two lanes that
            // meet here are not joined for routing unless next says so.
            if (lanes_[static_cast<size_t>(l)].endJunction >= 0 && lanes_[static_cast<size_t>(l)].endJunction != self)
                return fail(name + ": lane " + std::to_string(lid) + " already ends at another junction");
            lanes_[static_cast<size_t>(l)].endJunction = self;
            j.in.push_back(l);
        }
        for (int lid : pj.out) {
            const int l = FindId(laneIds_, lid);
            if (l < 0) return fail(name + ": unknown lane " + std::to_string(lid) + " in out");
            if (lanes_[static_cast<size_t>(l)].startJunction >= 0 && lanes_[static_cast<size_t>(l)].startJunction != self)
                return fail(name + ": lane " + std::to_string(lid) + " already starts at another junction");
            lanes_[static_cast<size_t>(l)].startJunction = self;
            j.out.push_back(l);
        }
        junctions_.push_back(std::move(j));
    }
    // Comes last because the grid stores lane indices and reads the final points, after repeats
    // are gone.
    BuildIndex();
    error.clear();
    return true;
}

// Turns an id from the data into the index that the other methods take, or -1 when there is none.
// Ids and indices are not interchangeable.
int RoadGraph::LaneIndex(int id) const { return FindId(laneIds_, id); }
int RoadGraph::JunctionIndex(int id) const { return FindId(junctionIds_, id); }

// Lays the grid out as two flat arrays: the segments of cell c are cellSegs_ from cellStart_[c] up
// to, but not including, cellStart_[c + 1]. Cells are numbered row by row, z * gridW_ + x, and
// height plays no part in the choice of cell.
void RoadGraph::BuildIndex() {
    cellStart_.clear();
    cellSegs_.clear();
    if (lanes_.empty()) {
        gridW_ = gridH_ = 0;
        return;
    }
    // Starting from reversed infinities, the first point sets both corners.
    boundsMin_ = Vector3(kInf);
    boundsMax_ = Vector3(-kInf);
    for (const auto& l : lanes_)
        for (const auto& v : l.points) {
            boundsMin_ = glm::min(boundsMin_, v);
            boundsMax_ = glm::max(boundsMax_, v);
        }
    // About 64 cells along the longer side, none smaller than 8 units.
    const float span = std::max(boundsMax_.x - boundsMin_.x, boundsMax_.z - boundsMin_.z);
    // A span of 1280 gives cells of 20; a span of 300 would give about 4.7 and is raised to 8.
    cellSize_ = std::max(8.0f, span / 64.0f);
    // The extra cell takes the points on the far edge: 1280 / 20 is 64, so a point at the very
    // maximum falls in cell 64 and the grid must be 65 wide.
    gridW_ = static_cast<int>((boundsMax_.x - boundsMin_.x) / cellSize_) + 1;
    gridH_ = static_cast<int>((boundsMax_.z - boundsMin_.z) / cellSize_) + 1;
    const auto cellOf = [&](float v, float lo, int n) {
        return std::clamp(static_cast<int>((v - lo) / cellSize_), 0, n - 1);
    };
    std::vector<std::pair<int, std::pair<int, int>>> entries;  // (cell, (lane, segment))
    for (int li = 0; li < laneCount(); ++li) {
        const auto& pts = lanes_[static_cast<size_t>(li)].points;
        for (int s = 0; s + 1 < static_cast<int>(pts.size()); ++s) {
            const Vector3 a = pts[static_cast<size_t>(s)], b = pts[static_cast<size_t>(s + 1)];
            // A segment is entered in each cell that its bounding box touches. A diagonal one thus
            // also lands in cells it doesn't cross, which costs some extra tests but can't make a
            // search miss it.
            const int x0 = cellOf(std::min(a.x, b.x), boundsMin_.x, gridW_), x1 = cellOf(std::max(a.x, b.x), boundsMin_.x, gridW_);
            const int z0 = cellOf(std::min(a.z, b.z), boundsMin_.z, gridH_), z1 = cellOf(std::max(a.z, b.z), boundsMin_.z, gridH_);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) entries.push_back({z * gridW_ + x, {li, s}});
        }
    }
    // Groups the entries by cell, which the flat layout needs, and within a cell by lane and
    // segment, so results don't depend on chance order.
    std::sort(entries.begin(), entries.end());
    // Counts are written one slot to the right, so the running sum turns them into start
    // positions. Three cells with 2, 0 and 1 entries give 0, 2, 0, 1 and then 0, 2, 2, 3: the
    // empty cell starts and ends at 2.
    cellStart_.assign(static_cast<size_t>(gridW_ * gridH_ + 1), 0);
    for (const auto& e : entries) cellStart_[static_cast<size_t>(e.first + 1)]++;
    for (size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    cellSegs_.reserve(entries.size());
    for (const auto& e : entries) cellSegs_.push_back(e.second);
}

LanePoint RoadGraph::Nearest(const Vector3& p, float maxDistance) const { return NearestImpl(p, nullptr, maxDistance); }

// Passes over segments that run against heading, which picks the right side of a road whose two
// directions are separate lanes.
LanePoint RoadGraph::NearestAligned(const Vector3& p, const Vector3& heading, float maxDistance) const {
    return NearestImpl(p, &heading, maxDistance);
}

// Searches outwards in square rings of cells and stops once no further ring can hold anything
// nearer. The result stays invalid when the graph is empty, p is not finite, or no segment lies
// within maxDistance.
LanePoint RoadGraph::NearestImpl(const Vector3& p, const Vector3* heading, float maxDistance) const {
    LanePoint best;
    if (gridW_ == 0 || !Finite(p)) return best;
    float bestD2 = maxDistance * maxDistance;
    int bestLane = -1, bestSeg = 0;
    float bestT = 0.0f;
    // p's cell; far outside the grid it is clamped, which only weakens the pruning below.
    const auto cellOf = [&](float v, float lo, int n) {
        // Floor, not truncation, so a point just outside the low edge gets cell -1 and not 0. The
        // clamp comes before the cast because converting a float beyond the range of int is
        // undefined.
        const float c = std::floor((v - lo) / cellSize_);
        return static_cast<int>(std::clamp(c, -1.0e6f, static_cast<float>(n) + 1.0e6f));
    };
    const int cx = cellOf(p.x, boundsMin_.x, gridW_);
    const int cz = cellOf(p.z, boundsMin_.z, gridH_);
    // Rings of cells around p's cell; a cell in ring r lies at least (r - 1) cells away. Rings
    // nearer than the grid hold no cell, so the search starts at the first that reaches it.
    const int maxRing = std::max({std::abs(cx), std::abs(cz), std::abs(gridW_ - 1 - cx), std::abs(gridH_ - 1 - cz)});
    // On a 65 by 65 grid with cx = -10 and cz = 5, the search runs from ring 10, the first to
    // touch column 0, to ring 74, which reaches column 64.
    const int firstRing = std::max({0, -cx, cx - (gridW_ - 1), -cz, cz - (gridH_ - 1)});
    for (int r = firstRing; r <= maxRing; ++r) {
        const float reach = static_cast<float>(r - 1) * cellSize_;
        // Ring 0 has a negative reach whose square would mislead, and ring 1 may touch p, so
        // neither can end the search. With cells of 20 and a best distance of 30, ring 2 is still
        // searched (20 < 30) and ring 3 stops it (40 > 30). Reach is measured on the ground and
        // the best distance in 3D, which can only be larger, so nothing nearer is cut off.
        if (r > 0 && reach > 0.0f && reach * reach > bestD2) break;
        for (int z = std::max(cz - r, 0); z <= std::min(cz + r, gridH_ - 1); ++z) {
            const bool edgeRow = z == cz - r || z == cz + r;
            const int x0 = edgeRow ? std::max(cx - r, 0) : cx - r;
            const int x1 = edgeRow ? std::min(cx + r, gridW_ - 1) : cx + r;
            // Top and bottom rows are walked in full; rows between them visit just the two side
            // columns by stepping 2 * r, as the inside belongs to earlier rings. Ring 0 is a
            // single edge row, so the step is never 0.
            for (int x = x0; x <= x1; x += (edgeRow ? 1 : 2 * r)) {
                // Only the side columns can fall outside the grid here; edge rows were cut to it
                // above.
                if (x >= 0 && x < gridW_) {
                    const int cell = z * gridW_ + x;
                    for (int k = cellStart_[static_cast<size_t>(cell)]; k < cellStart_[static_cast<size_t>(cell + 1)]; ++k) {
                        const auto [li, s] = cellSegs_[static_cast<size_t>(k)];
                        const auto& pts = lanes_[static_cast<size_t>(li)].points;
                        const Vector3 a = pts[static_cast<size_t>(s)], b = pts[static_cast<size_t>(s + 1)];
                        // A segment at a right angle to heading stays in, and so does everything
                        // when heading is zero. Just the sign matters, so heading needn't be
                        // normalized.
                        if (heading && glm::dot(b - a, *heading) < 0.0f) continue;
                        float t;
                        const float d2 = SegmentClosest(a, b, p, t);
                        // The second test lets in a segment at exactly maxDistance while nothing
                        // has been found. After that only a strictly nearer one wins, so the first
                        // of several equals is kept.
                        if (d2 < bestD2 || (d2 == bestD2 && bestLane < 0)) {
                            bestD2 = d2;
                            bestLane = li;
                            bestSeg = s;
                            bestT = t;
                        }
                    }
                }
                if (r == 0) break;
            }
        }
    }
    if (bestLane < 0) return best;
    const auto& l = lanes_[static_cast<size_t>(bestLane)];
    const Vector3 a = l.points[static_cast<size_t>(bestSeg)], b = l.points[static_cast<size_t>(bestSeg + 1)];
    best.lane = bestLane;
    best.position = a + (b - a) * bestT;
    // Can't divide by zero, because Finish dropped the points that repeat the one before.
    best.direction = glm::normalize(b - a);
    // Distance along the lane: the segment's start plus the part covered. A segment that starts at
    // 5 and is 6 long gives 8 for t = 0.5.
    best.distance = l.distances[static_cast<size_t>(bestSeg)] + glm::distance(a, b) * bestT;
    best.offset = std::sqrt(bestD2);
    return best;
}

// Tests each segment of the one lane without the grid and without a distance limit. An index out
// of range gives an invalid result.
LanePoint RoadGraph::NearestOnLane(int lane, const Vector3& p) const {
    LanePoint best;
    if (lane < 0 || lane >= laneCount()) return best;
    const auto& l = lanes_[static_cast<size_t>(lane)];
    float bestD2 = kInf;
    for (size_t s = 0; s + 1 < l.points.size(); ++s) {
        float t;
        const float d2 = SegmentClosest(l.points[s], l.points[s + 1], p, t);
        if (d2 < bestD2) {
            bestD2 = d2;
            best.lane = lane;
            best.position = l.points[s] + (l.points[s + 1] - l.points[s]) * t;
            best.direction = glm::normalize(l.points[s + 1] - l.points[s]);
            best.distance = l.distances[s] + (l.distances[s + 1] - l.distances[s]) * t;
        }
    }
    best.offset = std::sqrt(bestD2);
    return best;
}

// The lane index must be valid, as it isn't checked; the distance may be anything and is held to
// the lane's two ends.
Vector3 RoadGraph::PointAt(int lane, float distance) const {
    const auto& l = lanes_[static_cast<size_t>(lane)];
    if (distance <= 0.0f) return l.points.front();
    if (distance >= l.length()) return l.points.back();
    // With distances 0, 5, 11 and a distance of 8, the first greater value is at k = 2, so the
    // point lies (8 - 5) / 6 = 0.5 of the way from point 1 to point 2. The two returns above keep
    // k from being 0 or past the end.
    auto it = std::upper_bound(l.distances.begin(), l.distances.end(), distance);
    const size_t k = static_cast<size_t>(it - l.distances.begin());  // first point beyond
    const float seg = l.distances[k] - l.distances[k - 1];
    const float t = seg > 0.0f ? (distance - l.distances[k - 1]) / seg : 0.0f;
    return l.points[k - 1] + (l.points[k] - l.points[k - 1]) * t;
}

Vector3 RoadGraph::DirectionAt(int lane, float distance) const {
    const auto& l = lanes_[static_cast<size_t>(lane)];
    auto it = std::upper_bound(l.distances.begin(), l.distances.end(), distance);
    size_t k = static_cast<size_t>(it - l.distances.begin());
    // Before the start this picks the first segment, and at or past the end the last one. Exactly
    // on an inner point, the segment that begins there is used, so the direction changes at the
    // corner itself.
    k = std::clamp<size_t>(k, 1, l.points.size() - 1);
    return glm::normalize(l.points[k] - l.points[k - 1]);
}

// Nearest ignores the direction of travel, so the start may land on an oncoming lane. A caller
// that knows its heading can pass a NearestAligned result to the other overload.
bool RoadGraph::FindRoute(const Vector3& from, const Vector3& to, RoadRoute& route) const {
    return FindRoute(Nearest(from), Nearest(to), route);
}

// A* in which a node is a lane and its cost is the distance driven at that lane's end. Both points
// must come from this graph, with position and distance agreeing. On failure the route is left
// empty.
bool RoadGraph::FindRoute(const LanePoint& from, const LanePoint& to, RoadRoute& route) const {
    route.Clear();
    if (!from.valid() || !to.valid() || from.lane >= laneCount() || to.lane >= laneCount()) return false;
    // A goal ahead on the same lane needs no search. A goal behind, say from 30 to 10, can't be
    // reached by reversing, so it goes through the search and the lane then appears both first and
    // last in the route.
    if (from.lane == to.lane && to.distance >= from.distance) {
        route.lanes.push_back(from.lane);
        route.startDistance = from.distance;
        route.endDistance = to.distance;
        route.length = to.distance - from.distance;
        return true;
    }
    Scratch& sc = *scratch_;
    const size_t n = lanes_.size();
    const int goal = static_cast<int>(n);  // the goal point, as one extra node
    sc.g.assign(n + 1, kInf);
    sc.parent.assign(n + 1, -1);
    sc.closed.assign(n + 1, 0);
    sc.open.clear();
    // The straight line to the goal is never longer than the drive, since lane lengths and
    // junction gaps are sums of straight pieces. That makes the first route to reach the top of
    // the heap the shortest, and lets closed lanes stay closed.
    const auto heuristic = [&](int lane) { return glm::distance(lanes_[static_cast<size_t>(lane)].points.back(), to.position); };
    const auto push = [&](float f, int node) {
        sc.open.emplace_back(f, node);
        std::push_heap(sc.open.begin(), sc.open.end(), std::greater<>());
    };
    const RoadLane& start = lanes_[static_cast<size_t>(from.lane)];
    // Only the rest of the start lane is driven.
    sc.g[static_cast<size_t>(from.lane)] = start.length() - from.distance;
    push(sc.g[static_cast<size_t>(from.lane)] + heuristic(from.lane), from.lane);
    bool found = false;
    while (!sc.open.empty()) {
        std::pop_heap(sc.open.begin(), sc.open.end(), std::greater<>());
        const int x = sc.open.back().second;
        sc.open.pop_back();
        // Left over from before a shorter way to the same node was found and handled.
        if (sc.closed[static_cast<size_t>(x)]) continue;
        sc.closed[static_cast<size_t>(x)] = 1;
        // The goal counts as reached when it is popped, not when it is pushed: a shorter way to it
        // may still be waiting in the heap.
        if (x == goal) {
            found = true;
            break;
        }
        const RoadLane& lx = lanes_[static_cast<size_t>(x)];
        const float gx = sc.g[static_cast<size_t>(x)];
        for (int m : lx.next) {
            const RoadLane& lm = lanes_[static_cast<size_t>(m)];
            // Crossing a junction from one lane's end to the next lane's start is driven too.
            const float gap = glm::distance(lx.points.back(), lm.points.front());
            // Entering the goal's lane costs only the part up to the goal. With gx = 100, a gap of
            // 5, to.distance = 20 and a lane 80 long, the goal gets 125, while the lane's own node
            // below gets 185 for driving on to its end.
            if (m == to.lane) {
                const float total = gx + gap + to.distance;
                if (total < sc.g[static_cast<size_t>(goal)]) {
                    sc.g[static_cast<size_t>(goal)] = total;
                    sc.parent[static_cast<size_t>(goal)] = x;
                    push(total, goal);
                }
            }
            const float gm = gx + gap + lm.length();
            if (!sc.closed[static_cast<size_t>(m)] && gm < sc.g[static_cast<size_t>(m)]) {
                sc.g[static_cast<size_t>(m)] = gm;
                sc.parent[static_cast<size_t>(m)] = x;
                push(gm + heuristic(m), m);
            }
        }
    }
    if (!found) return false;
    sc.chain.clear();
    // The goal node is not a lane, so its lane is put in by hand before the parents are followed
    // back to the start, whose parent is -1.
    sc.chain.push_back(to.lane);
    for (int x = sc.parent[static_cast<size_t>(goal)]; x >= 0; x = sc.parent[static_cast<size_t>(x)]) {
        sc.chain.push_back(x);
        if (x == from.lane && sc.parent[static_cast<size_t>(x)] < 0) break;
    }
    route.lanes.assign(sc.chain.rbegin(), sc.chain.rend());
    route.startDistance = from.distance;
    route.endDistance = to.distance;
    // Includes the gaps between lanes, so it can exceed the sum of the lane parts driven.
    route.length = sc.g[static_cast<size_t>(goal)];
    return true;
}

}  // namespace engine
