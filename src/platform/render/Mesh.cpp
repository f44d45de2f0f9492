/*
 * Stores a mesh's vertex streams and triangle list and records how they changed. Replacing a list,
 * clearing the mesh or recomputing normals goes through Touch(), which raises version_ and forgets
 * any pending range. UpdateRange() instead raises rangeVersion_ and widens changed_, which
 * TakeChangedRange() hands over. Normals and bounds don't follow new vertices by themselves, so
 * recalculate them after the vertices and triangles are set.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::SetVertices(const std::vector<Vector3>& v) {
    vertices_ = v;
    Touch();
}
void Mesh::SetVertices(std::vector<Vector3>&& v) {
    vertices_ = std::move(v);
    Touch();
}
void Mesh::SetNormals(const std::vector<Vector3>& n) {
    normals_ = n;
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3>&& n) {
    normals_ = std::move(n);
    Touch();
}
void Mesh::SetColors(const std::vector<Color>& c) {
    colors_ = c;
    Touch();
}
void Mesh::SetColors(std::vector<Color>&& c) {
    colors_ = std::move(c);
    Touch();
}
void Mesh::SetUVs(const std::vector<Vector2>& uv) {
    uv_ = uv;
    Touch();
}
void Mesh::SetUVs(std::vector<Vector2>&& uv) {
    uv_ = std::move(uv);
    Touch();
}
void Mesh::SetTriangles(const std::vector<int>& t) {
    triangles_ = t;
    // Integer division drops an incomplete last triangle: 8 indices become 8 / 3 * 3 = 6.
    triangles_.resize(triangles_.size() / 3 * 3);
    Touch();
}
void Mesh::SetTriangles(std::vector<int>&& t) {
    triangles_ = std::move(t);
    triangles_.resize(triangles_.size() / 3 * 3);
    Touch();
}
void Mesh::UpdateRange(size_t first, size_t count, const Vector3* vertices, const Vector3* normals,
                       const Color* colors, const Vector2* uv, size_t firstIndex, size_t indexCount,
                       const int* triangles) {
    auto write = [&](auto& list, const auto* src) {
        // Each stream is checked on its own, so a null source or a list too short for the range
        // skips that stream and the others are still written.
        if (src && first + count <= list.size()) std::copy(src, src + count, list.begin() + static_cast<std::ptrdiff_t>(first));
    };
    write(vertices_, vertices);
    write(normals_, normals);
    write(colors_, colors);
    write(uv_, uv);
    if (triangles && firstIndex + indexCount <= triangles_.size())
        std::copy(triangles, triangles + indexCount, triangles_.begin() + static_cast<std::ptrdiff_t>(firstIndex));
    auto grow = [](size_t& b, size_t& e, size_t from, size_t n) {
        if (n == 0) return;
        // An equal begin and end means nothing is pending, so the first range is taken as it is;
        // later ones stretch it over any gap: [10, 20) then [50, 60) gives [10, 60).
        if (b == e) {
            b = from;
            e = from + n;
        } else {
            b = std::min(b, from);
            e = std::max(e, from + n);
        }
    };
    grow(changed_.vertexBegin, changed_.vertexEnd, first, count);
    grow(changed_.indexBegin, changed_.indexEnd, firstIndex, indexCount);
    ++rangeVersion_;
}

Mesh::Range Mesh::TakeChangedRange() const {
    const Range r = changed_;
    // Reading empties the range, so a second call without an update between gets nothing; changed_
    // is mutable to allow this on a const mesh.
    changed_ = {};
    return r;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    const int count = static_cast<int>(vertices_.size());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outwards.
        Vector3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in a shared vertex's normal.
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (auto& v : n) v = Vec3::Normalized(v);
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x from 2 to 6 gives centre 4
    // and extent 2.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
