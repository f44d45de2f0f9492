/*
 * Builds seven simple meshes in code and hands them out cached or freshly made. Shape functions
 * append vertices and indices to a Builder, flat faces through Quad and Tri, round ones through
 * Lathe and Cap, and Finish turns the result into a Mesh. Get fills a cache through Make on first
 * use, and Create hangs the cached mesh on a new object, so objects of one shape share geometry.
 */
#include "platform/render/Primitives.h"

#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
namespace {

// v, n and uv run in parallel, one entry per vertex, and t indexes them in threes. A Builder
// serves one mesh, since Finish moves its arrays out.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;

    int Add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<int>(v.size()) - 1;
    }
    // Corners clockwise as seen from the side the face looks at.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        // With a, b, c clockwise the cross product points at the viewer: the cube's front has b -
        // a = (0, 1, 0) and c - a = (1, 1, 0), giving (0, 0, -1). d plays no part, so it must lie
        // in the same plane.
        Vector3 normal = Vec3::Normalized(glm::cross(b - a, c - a));
        // Faces never share vertices, so each keeps its own flat normal; the cube ends up with 24
        // vertices for 8 corners.
        int i = Add(a, normal, {0, 0});
        Add(b, normal, {0, 1});
        Add(c, normal, {1, 1});
        Add(d, normal, {1, 0});
        t.insert(t.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    void Tri(Vector3 a, Vector3 b, Vector3 c) {
        Vector3 normal = Vec3::Normalized(glm::cross(b - a, c - a));
        int i = Add(a, normal, {0, 0});
        Add(b, normal, {0, 1});
        Add(c, normal, {1, 1});
        t.insert(t.end(), {i, i + 1, i + 2});
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(t));
        m->RecalculateBounds();
        return m;
    }
};

std::shared_ptr<Mesh> Cube() {
    Builder b;
    const float h = 0.5f;
    // Each face as seen from outside: lower-left, upper-left, upper-right, lower-right.
    b.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // front (-Z)
    b.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // back (+Z)
    b.Quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // left (-X)
    b.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right (+X)
    b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top
    b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Wedge() {
    Builder b;
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // slope, facing up and -Z
    b.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // back wall (+Z)
    b.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
    b.Tri({-h, -h, -h}, {-h, -h, h}, {-h, h, h});                // left side
    b.Tri({h, -h, -h}, {h, h, h}, {h, -h, h});                   // right side
    return b.Finish("Wedge");
}

std::shared_ptr<Mesh> Plane(float size, bool facingUp) {
    Builder b;
    const float h = size * 0.5f;
    if (facingUp)
        b.Quad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
    else
        b.Quad({-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0});
    return b.Finish(facingUp ? "Plane" : "Quad");
}

// A surface of revolution about Y from a profile of (radius, height) points, bottom to top.
void Lathe(Builder& b, const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments) {
    const int rows = static_cast<int>(profile.size());
    const int base = static_cast<int>(b.v.size());
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            // s runs up to segments inclusive: the last column repeats the first position with u =
            // 1 instead of 0, so the texture does not run backwards across the seam.
            float a = Mathf::PI * 2.0f * s / segments;
            float c = std::cos(a), sn = std::sin(a);
            b.Add({profile[r].x * c, profile[r].y, profile[r].x * sn}, Vec3::Normalized(Vector3(normals[r].x * c, normals[r].y, normals[r].x * sn)),
                  {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // Row stride is segments + 1. With base 0 and 20 segments, r = 1 and s = 2 give i0 =
            // 23, i1 = 24, j0 = 44 and j1 = 45.
            int i0 = base + r * (segments + 1) + s, i1 = i0 + 1;
            int j0 = i0 + segments + 1, j1 = j0 + 1;
            // Angle grows from +X towards +Z, which is anticlockwise seen from above in a
            // left-handed frame; this order is clockwise seen from outside.
            b.t.insert(b.t.end(), {i0, j0, j1, i0, j1, i1});
        }
}

void Cap(Builder& b, float y, float radius, bool up, int segments) {
    Vector3 normal = up ? Vec3::up : Vec3::down;
    // The cap has its own rim vertices rather than the wall's, because they need a vertical normal
    // for the edge to stay sharp.
    int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = Mathf::PI * 2.0f * s / segments;
        b.Add({radius * std::cos(a), y, radius * std::sin(a)}, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        int a = centre + 1 + s, c = a + 1;
        // Rim angles grow anticlockwise seen from above, so the upward cap takes them in reverse
        // and the downward one as they come.
        if (up)
            b.t.insert(b.t.end(), {centre, c, a});
        else
            b.t.insert(b.t.end(), {centre, a, c});
    }
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    std::vector<Vector2> p, n;
    const int rings = 12;
    for (int r = 0; r <= rings; ++r) {
        // Thirteen rows from -90 to 90 degrees in steps of 15. The unit circle point serves as the
        // normal and, halved, as the position.
        float a = -Mathf::PI * 0.5f + Mathf::PI * r / rings;
        n.push_back({std::cos(a), std::sin(a)});
        p.push_back(n.back() * 0.5f);
    }
    Lathe(b, p, n, 20);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    Lathe(b, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, 20);
    Cap(b, 1.0f, 0.5f, true, 20);
    Cap(b, -1.0f, 0.5f, false, 20);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    std::vector<Vector2> p, n;
    const int half = 6;
    for (int r = 0; r <= half; ++r) {
        // Lower half ball, moved down by 0.5; the next loop adds the upper one, moved up by 0.5.
        // Both include angle 0, so rows 6 and 7 sit at heights -0.5 and 0.5 with level normals,
        // and the band between them is the straight wall.
        float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * r / half;
        n.push_back({std::cos(a), std::sin(a)});
        p.push_back(n.back() * 0.5f + Vector2(0, -0.5f));
    }
    for (int r = 0; r <= half; ++r) {
        float a = Mathf::PI * 0.5f * r / half;
        n.push_back({std::cos(a), std::sin(a)});
        p.push_back(n.back() * 0.5f + Vector2(0, 0.5f));
    }
    Lathe(b, p, n, 20);
    return b.Finish("Capsule");
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Make(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Plane: return Plane(10.0f, true);
        case PrimitiveType::Quad: return Plane(1.0f, false);
        case PrimitiveType::Wedge: return Wedge();
    }
    return Cube();
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
    // One slot per enumerator, indexed by its value, so a new shape needs a larger array. The
    // cache keeps its own reference to each mesh.
    static std::array<std::shared_ptr<Mesh>, 7> cache;
    auto& m = cache[static_cast<size_t>(type)];
    if (!m) m = Make(type);
    return m;
}

GameObject* Primitives::Create(PrimitiveType type, std::string name, GameObject* parent, Color color,
                               std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<MeshFilter>()->sharedMesh = Get(type);
    auto* r = go->AddComponent<MeshRenderer>();
    // name was moved from above, hence go->name(). color counts only when no material is passed.
    r->sharedMaterial = material ? std::move(material) : Material::Create(go->name(), color);
    return go;
}

}  // namespace engine
