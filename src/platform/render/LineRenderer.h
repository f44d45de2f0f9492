#pragma once
// A polyline drawn as a flat ribbon that faces the camera (the guide path, debug lines).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace engine {

class LineRenderer : public Component {
public:
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Points are world positions, else local to the object.
    bool useWorldSpace = true;
    std::shared_ptr<Material> material;

    void SetPositions(std::vector<Vector3> points) { points_ = std::move(points); }
    const std::vector<Vector3>& positions() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const { return i >= 0 && i < positionCount() ? points_[i] : Vector3(0.0f); }
    // Points in world space.
    std::vector<Vector3> WorldPositions() const;

    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
