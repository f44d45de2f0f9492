#pragma once
// Triangle geometry in the engine's frame (left-handed, Y up, Z forward), with clockwise
// front faces. Shared by renderers through shared_ptr; the renderer uploads it again when
// version() changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }

    // A copy goes into the mesh's own storage, kept from one call to the next, so a mesh
    // rewritten every frame allocates only when it grows; a moved list is taken as it is.
    void SetVertices(const std::vector<Vector3>& v);
    void SetVertices(std::vector<Vector3>&& v);
    void SetNormals(const std::vector<Vector3>& n);
    void SetNormals(std::vector<Vector3>&& n);
    // Per-vertex colour; its alpha is the vertex's transparency. Missing colours read white.
    void SetColors(const std::vector<Color>& c);
    void SetColors(std::vector<Color>&& c);
    void SetUVs(const std::vector<Vector2>& uv);
    void SetUVs(std::vector<Vector2>&& uv);
    // Three indices per triangle; indices outside the vertex list are dropped when drawn.
    void SetTriangles(const std::vector<int>& t);
    void SetTriangles(std::vector<int>&& t);
    void Clear();

    // Smooth normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // A mesh rewritten often (skid marks): uploaded with a streaming hint.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    uint64_t version() const { return version_; }

private:
    void Touch() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t version_ = 1;
};

}  // namespace engine
