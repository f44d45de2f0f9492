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

    // Rewrites `count` vertices of every stream from `first` on, and `indexCount` triangle
    // indices from `firstIndex` on, in place, without changing any list's length (streams
    // shorter than the range are left alone). The renderer sends only what changed.
    void UpdateRange(size_t first, size_t count, const Vector3* vertices, const Vector3* normals,
                     const Color* colors, const Vector2* uv, size_t firstIndex, size_t indexCount,
                     const int* triangles);
    // Vertices and indices rewritten in place since the last call; a change of a whole list
    // (a Set... call) shows as version() instead. [begin, end) pairs, empty when nothing.
    struct Range {
        size_t vertexBegin = 0, vertexEnd = 0, indexBegin = 0, indexEnd = 0;
    };
    uint64_t rangeVersion() const { return rangeVersion_; }
    Range TakeChangedRange() const;

    // A mesh rewritten often (skid marks): uploaded with a streaming hint.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    uint64_t version() const { return version_; }

private:
    void Touch() {
        ++version_;
        changed_ = {};
    }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t version_ = 1;
    uint64_t rangeVersion_ = 0;
    mutable Range changed_;
};

}  // namespace engine
