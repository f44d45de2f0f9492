#pragma once
// Skid marks as one dynamic world-space mesh over a ring of 2048 sections: each mark adds a
// section at a wheel's ground point and, when it continues a strip, a quad from the previous
// section, black with the slip as alpha. The oldest sections are overwritten.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace TorquixBP_Pro {

class SkidmarkController : public engine::Component {
public:
    struct SkidMarkSection {
        engine::Vector3 Pos{0.0f};
        engine::Vector3 Normal{0.0f};
        engine::Vector4 Tangent{0.0f};
        engine::Vector3 Posl{0.0f};
        engine::Vector3 Posr{0.0f};
        engine::Color32 Colour{0, 0, 0, 0};
        int LastIndex = -1;
    };

    std::shared_ptr<engine::Material> SkidmarkMaterial;
    float SkidmarkWidth = 0.5f;
    static constexpr int MaxSkidMarks = 2048;
    static constexpr float contact_Offset = 0.02f;
    static constexpr float MinDistance = 0.25f;
    static constexpr float MinDistanceSquare = 0.0625f;
    static constexpr float MaxOpacity = 1.0f;

    // Returns the section to continue from next time, or -1 when nothing was laid.
    int AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float opacity, int lastIndex);
    int AddSkidMark(engine::Vector3 pos, const engine::Vector3& normal, engine::Color32 colour, int lastIndex);
    void UpdateSkidmarksMesh();

    int markIndex() const { return markIndex_; }
    const std::vector<SkidMarkSection>& skidmarks() const { return skidmarks_; }
    const std::vector<engine::Vector3>& vertices() const { return vertices_; }
    const std::vector<engine::Color32>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    std::shared_ptr<engine::Mesh> marksMesh() const { return marksMesh_; }
    int uploads() const { return uploads_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Allocate();
    int markIndex_ = 0;
    std::vector<SkidMarkSection> skidmarks_;
    std::shared_ptr<engine::Mesh> marksMesh_;
    std::vector<engine::Vector3> vertices_, normals_;
    std::vector<engine::Vector4> tangents_;
    std::vector<engine::Color32> colors_;
    std::vector<engine::Color> uploadColours_;  // the mesh's colour type, converted per upload
    std::vector<engine::Vector2> uvs_;
    std::vector<int> triangles_;
    bool meshUpdated_ = false;
    bool haveSetBounds_ = false;
    // Marks written since the last upload: [begin, end) of the ring.
    int changedBegin_ = 0, changedEnd_ = 0;
    int uploads_ = 0;
    engine::Color32 black_{0, 0, 0, 0};
};

}  // namespace TorquixBP_Pro
