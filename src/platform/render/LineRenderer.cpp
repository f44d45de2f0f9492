/*
 * Lists enabled line renderers in a shared registry and supplies their points in world space.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"

namespace engine {

// Returns a copy in either case; local points follow the object's transform as it is at the call.
std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return points_;
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (auto& p : points_) out.push_back(transform().TransformPoint(p));
    return out;
}

void LineRenderer::OnEnable() { Registry<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { Registry<LineRenderer>::Remove(this); }
LineRenderer::~LineRenderer() { Registry<LineRenderer>::Remove(this); }

}  // namespace engine
