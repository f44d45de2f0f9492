#pragma once
// The guide path: a route on the road graph from the object it sits on (the bike) to a
// destination, drawn as a line on the ground that follows the bike as it rides. The route is
// planned again as the bike moves; off the roads it is a straight line.
#include <vector>

#include "platform/city/RoadGraph.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace engine {

class GameObject;
class LineRenderer;
class Transform;

class PathDrawer : public Component {
public:
    Ref<GameObject> destination;
    float width = 1.2f;
    Color color{1.0f, 0.82f, 0.1f, 0.9f};
    float height = 0.15f;          // above the lanes
    float refreshInterval = 0.3f;  // seconds between re-plans while drawing

    // The graph to route on; when unset, the traffic system's.
    void SetRoadGraph(const RoadGraph* graph) { graph_ = graph; }
    // Sets the destination and draws the path to it.
    void DrawPath(Transform* target);
    // Draws the path to the current destination.
    void DrawPath();
    void StopPath();
    bool drawing() const { return drawing_; }
    // The drawn line's points, world space (empty when not drawing).
    const std::vector<Vector3>& points() const;

    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    LineRenderer* Line();

    const RoadGraph* graph_ = nullptr;
    bool searched_ = false;
    bool drawing_ = false;
    float sinceRefresh_ = 0.0f;
    Ref<GameObject> lineObject_;
    RoadRoute route_;
};

}  // namespace engine
