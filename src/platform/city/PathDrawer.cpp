/*
 * Keeps a guide line drawn from the object's position to `destination`. DrawPath turns drawing on
 * and plans at once; Update then calls Refresh each time `refreshInterval` has passed, and stops
 * the path when the destination is gone. Refresh asks the RoadGraph for a route, turns its lanes
 * into points and hands them to the LineRenderer that Line creates on first use. drawing_ holds
 * the wanted state, while the line object's active flag only decides what shows.
 */
#include "platform/city/PathDrawer.h"

#include "platform/city/TrafficSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
const std::vector<Vector3> kNone;
}

LineRenderer* PathDrawer::Line() {
    if (GameObject* g = lineObject_.Get()) return g->GetComponent<LineRenderer>();
    // Its own root object, so the line stays flat on the ground whatever the bike does.
    GameObject* g = GameObject::Create("GuidePath");
    auto* line = g->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    // Refresh sets the width again on each plan, but `color` is read only here, when the object is
    // made.
    line->startWidth = line->endWidth = width;
    line->startColor = line->endColor = color;
    line->material = Material::Create("GuidePath", color);
    g->SetActive(false);
    lineObject_ = g;
    return line;
}

const std::vector<Vector3>& PathDrawer::points() const {
    GameObject* g = lineObject_.Get();
    if (!drawing_ || !g) return kNone;
    return g->GetComponent<LineRenderer>()->positions();
}

void PathDrawer::DrawPath(Transform* target) {
    destination = target ? target->gameObject() : nullptr;
    DrawPath();
}

void PathDrawer::DrawPath() {
    if (!destination) {
        StopPath();
        return;
    }
    drawing_ = true;
    Refresh();
}

void PathDrawer::StopPath() {
    drawing_ = false;
    if (GameObject* g = lineObject_.Get()) g->SetActive(false);
}

// Only hides the line: drawing_ stays set, so once updates run again the next Refresh shows it.
void PathDrawer::OnDisable() {
    if (GameObject* g = lineObject_.Get()) g->SetActive(false);
}

void PathDrawer::Update() {
    if (!drawing_) return;
    if (!destination) {
        StopPath();
        return;
    }
    sinceRefresh_ += Time::deltaTime();
    if (sinceRefresh_ >= refreshInterval) Refresh();
}

void PathDrawer::Refresh() {
    sinceRefresh_ = 0.0f;
    if (!graph_ && !searched_) {
        // Set even when nothing is found, so the world is searched only once; after that a graph
        // must come through SetRoadGraph.
        searched_ = true;
        if (auto* traffic = World::Get().FindObjectOfType<TrafficSystem>()) graph_ = traffic->roadGraph();
    }
    GameObject* dest = destination.Get();
    if (!dest) return;
    const Vector3 from = transform().position(), to = dest->transform().position();
    std::vector<Vector3> pts;
    const Vector3 lift(0.0f, height, 0.0f);
    pts.push_back(from + lift);
    bool routed = false;
    if (graph_ && !graph_->empty()) {
        const LanePoint a = graph_->NearestAligned(from, transform().forward(), 40.0f);
        const LanePoint b = graph_->Nearest(to, 40.0f);
        if (a.valid() && b.valid() && graph_->FindRoute(a, b, route_)) {
            routed = true;
            pts.front().y = a.position.y + height;  // on the road, not at the bike's seat
            for (size_t i = 0; i < route_.lanes.size(); ++i) {
                const RoadLane& l = graph_->lane(route_.lanes[i]);
                // Only the first and last lanes are cut. With lane distances 0, 5, 11, s0 = 2 and
                // s1 = 8, the points lie at 2, 5 and 8; the strict comparisons below keep a point
                // at a cut from being added twice.
                const float s0 = i == 0 ? route_.startDistance : 0.0f;
                const float s1 = i + 1 == route_.lanes.size() ? route_.endDistance : l.length();
                pts.push_back(graph_->PointAt(route_.lanes[i], s0) + lift);
                for (size_t k = 0; k < l.points.size(); ++k)
                    if (l.distances[k] > s0 && l.distances[k] < s1) pts.push_back(l.points[k] + lift);
                pts.push_back(graph_->PointAt(route_.lanes[i], s1) + lift);
            }
        }
    }
    pts.push_back((routed ? Vector3(to.x, pts.back().y, to.z) : to + lift));
    LineRenderer* line = Line();
    line->startWidth = line->endWidth = width;
    line->SetPositions(std::move(pts));
    line->gameObject()->SetActive(true);
}

}  // namespace engine
